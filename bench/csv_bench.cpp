// The table files of a full large module, file work only (no module connected): 1000 users
// carrying 10 000 app IDs written out, and the file read back through the import, every
// line checked before it is loaded.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "BenchSupport.h"
#include "files/ExportImport.h"
#include "model/MainDM.h"
#include "transfer/ModuleRecordTransfer.h"

namespace {

constexpr int c_Users = 1000;
constexpr int c_AppidsPerUser = 10;
// Ten app IDs per user, 10 000 in all; app ID i belongs to user i / 10, so app ID 23 goes to user
// 2.
constexpr int c_Appids = c_Users * c_AppidsPerUser;

// The index is padded to four decimal digits, so 7 gives 0007. Fill uses the same name in a user's
// line and in each of its app IDs' lines, so an app ID's line carries its user's name exactly as
// the user line has it.
QString UserName(int _Index) { return QStringLiteral("Felhasználó Kovács %1").arg(_Index, 4, 10, QLatin1Char('0')); }

// The data module of the program, not connected, its user tables filled as a read from
// the module fills them.
class TFullModule {
public:
  // Opens only the tables not yet active, so a table opened elsewhere is not opened twice. It then
  // posts one settings row with the level and installs the record transfer.
  TFullModule() {
    for (TMemTable* l_Table : m_Dm.Tables())
      if (!l_Table->Active()) l_Table->Open();
    m_Dm.mdSettings.Append();
    m_Dm.Settings.LEVEL.SetAsInteger(ml1000Users);
    m_Dm.mdSettings.Post();
    InstallRecordTransfer();
  }
  TdmMain& Dm() { return m_Dm; }

  // Empties both tables first, so a second call starts from nothing. It returns false at the first
  // line AppendUser or AppendAppid refuses, which leaves the tables partly filled.
  bool Fill() {
    EmptyUsers();
    for (int i = 0; i < c_Users; ++i)
      if (!m_Dm.AppendUser(QStringLiteral("<%1><%2><+3630%3><Szoftver><><U><1><0><1><0><Szoftver><A>"
                                          "<2024.03.01. 08:00:00><2024.12.31. 18:00:00><1><0><1><0>")
                               .arg(i)
                               .arg(UserName(i))
                               .arg(1000000 + i)))
        return false;
    // For i = 23: user 2's name, a hex column ending 0017 (23 in four hex digits), and label
    // number 3.
    for (int i = 0; i < c_Appids; ++i)
      if (!m_Dm.AppendAppid(QStringLiteral("<%1><%2><5F4DCC3B5AA765D61D8327DEB882%3><Telefon %4><1><0>")
                                .arg(i)
                                .arg(UserName(i / c_AppidsPerUser))
                                .arg(i, 4, 16, QLatin1Char('0'))
                                .arg(i % c_AppidsPerUser),
                            false))
        return false;
    return true;
  }
  void EmptyUsers() {
    m_Dm.mdAppids.EmptyTable();
    m_Dm.mdUser.EmptyTable();
  }
  // The app-ID filter is switched off first so that RecordCount counts every app-ID row, not only
  // those the filter lets through; it stays off afterwards.
  bool Holds(int _Users, int _Appids) {
    m_Dm.mdAppids.SetFiltered(false);
    const bool l_Holds = m_Dm.mdUser.RecordCount() == _Users && m_Dm.mdAppids.RecordCount() == _Appids;
    return l_Holds;
  }

private:
  TdmMain m_Dm;
};

// Imports the file into the user table under the code USR. The error position it reports is
// dropped, and only irSuccess counts as success.
bool ImportUsers(TFullModule& _Module, const QString& _Path) {
  int l_ErrorPos = 0;
  return ImportDatasetFromCSV(QStringLiteral("USR"), _Module.Dm().mdUser, _Path, {}, {}, false, l_ErrorPos, true) ==
         irSuccess;
}

// The tables are filled once, and every iteration writes over the same file; items count 1000
// users per iteration.
void BM_ExportUsers(benchmark::State& _State) {
  TFullModule l_Module;
  QTemporaryDir l_Dir;
  if (!l_Module.Fill()) _State.SkipWithError("the tables were not filled");
  const QString l_Path = l_Dir.filePath(QStringLiteral("users.csv"));
  for (auto _ : _State)
    if (!ExprotDatasetToCSV(l_Module.Dm().mdUser, l_Path, true)) _State.SkipWithError("export failed");
  _State.SetItemsProcessed(_State.iterations() * c_Users);
}
BENCHMARK(BM_ExportUsers)->Unit(benchmark::kMillisecond);

void BM_ImportUsers(benchmark::State& _State) {
  TFullModule l_Module;
  QTemporaryDir l_Dir;
  const QString l_Path = l_Dir.filePath(QStringLiteral("users.csv"));
  // The file is written once before timing starts, and every iteration imports that same file.
  if (!l_Module.Fill() || !ExprotDatasetToCSV(l_Module.Dm().mdUser, l_Path, true)) _State.SkipWithError("no file");
  for (auto _ : _State) {
    // Emptying is left out of the timing, so each timed import loads into empty tables and only
    // the import itself is measured.
    _State.PauseTiming();
    l_Module.EmptyUsers();
    _State.ResumeTiming();
    if (!ImportUsers(l_Module, l_Path)) _State.SkipWithError("import failed");
  }
  // Checked once after the loop, on what the last import left behind.
  if (!l_Module.Holds(c_Users, c_Appids)) _State.SkipWithError("the import did not bring every row back");
  _State.SetItemsProcessed(_State.iterations() * c_Users);
}
BENCHMARK(BM_ImportUsers)->Unit(benchmark::kMillisecond);

// The whole round: the file written, the tables emptied, the file imported.
void BM_ExportAndImportUsers(benchmark::State& _State) {
  TFullModule l_Module;
  QTemporaryDir l_Dir;
  if (!l_Module.Fill()) _State.SkipWithError("the tables were not filled");
  const QString l_Path = l_Dir.filePath(QStringLiteral("users.csv"));
  // Unlike BM_ImportUsers, nothing is paused here, so the export and the emptying count toward the
  // time too.
  for (auto _ : _State) {
    if (!ExprotDatasetToCSV(l_Module.Dm().mdUser, l_Path, true)) _State.SkipWithError("export failed");
    l_Module.EmptyUsers();
    if (!ImportUsers(l_Module, l_Path)) _State.SkipWithError("import failed");
  }
  if (!l_Module.Holds(c_Users, c_Appids)) _State.SkipWithError("the round did not bring every row back");
}
BENCHMARK(BM_ExportAndImportUsers)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int _Argc, char** _Argv) {
  return RunBenchmarks<QCoreApplication>(_Argc, _Argv);
}
