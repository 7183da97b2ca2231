// Reading a full module's users and app IDs into the tables and building their add
// records: 1000 users (the large module) with 10 app IDs each.
#include <benchmark/benchmark.h>

#include <QStringList>

#include "model/MainDM.h"

namespace {

constexpr int c_Users = 1000;
constexpr int c_AppidsPerUser = 10;
constexpr int c_Appids = c_Users * c_AppidsPerUser;

QString UserName(int _Index) { return QStringLiteral("Felhasználó Kovács %1").arg(_Index, 4, 10, QLatin1Char('0')); }

// Record lines as the module lists them.
QStringList UserLines() {
  QStringList l_Lines;
  // User i's line carries i, its name, and the phone digits 1000000 + i, so user 5 gets
  // +36301000005.
  for (int i = 0; i < c_Users; ++i)
    l_Lines << QStringLiteral("<%1><%2><+3630%3><Szoftver><;Nappali;Hétvégi;><U><1><0><1><0><Szoftver><A>"
                              "<2024.03.01. 08:00:00><2024.12.31. 18:00:00><1><0><1><0>")
                   .arg(i)
                   .arg(UserName(i))
                   .arg(1000000 + i);
  return l_Lines;
}

QStringList AppidLines() {
  QStringList l_Lines;
  // App ID i points to user i / 10 by name; i = 23 gives user 2, a hex field ending in 0017, and
  // label number 3.
  for (int i = 0; i < c_Appids; ++i)
    l_Lines << QStringLiteral("<%1><%2><5F4DCC3B5AA765D61D8327DEB882%3><Telefon %4><1><0>")
                   .arg(i)
                   .arg(UserName(i / c_AppidsPerUser))
                   .arg(i, 4, 16, QLatin1Char('0'))
                   .arg(i % c_AppidsPerUser);
  return l_Lines;
}

// The data module's user tables, without the rest of the program.
class TUserTables {
public:
  TUserTables() {
    // Only these five of the data module's tables are opened; the appended settings row then
    // receives the level.
    for (TMemTable* l_Table : {&m_Dm.mdSettings, &m_Dm.mdUser, &m_Dm.mdAppids, &m_Dm.mdUserRole, &m_Dm.mdOVRTypes}) l_Table->Open();
    m_Dm.mdSettings.Append();
    m_Dm.Settings.LEVEL.SetAsInteger(ml1000Users);
  }
  TdmMain& Dm() { return m_Dm; }

  void ReadUsers(const QStringList& _Lines, benchmark::State& _State) {
    // Emptied first so that each call reads into an empty table. A refused line marks the run as
    // failed, but the remaining lines are still appended.
    m_Dm.mdUser.EmptyTable();
    for (const QString& l_Line : _Lines)
      if (!m_Dm.AppendUser(l_Line)) _State.SkipWithError("user record refused");
  }
  void ReadAppids(const QStringList& _Lines, benchmark::State& _State) {
    m_Dm.mdAppids.EmptyTable();
    for (const QString& l_Line : _Lines)
      if (!m_Dm.AppendAppid(l_Line, false)) _State.SkipWithError("app-ID record refused");
  }
  qsizetype BuildUserRecords() {
    qsizetype l_Length = 0;
    // Walks every user with First, Eof and Next and sums the lengths of the built records, which
    // gives DoNotOptimize a value that depends on every record.
    for (m_Dm.mdUser.First(); !m_Dm.mdUser.Eof(); m_Dm.mdUser.Next()) l_Length += m_Dm.GetUserRecord(StateInsert, true).size();
    return l_Length;
  }
  qsizetype BuildAppidRecords() {
    // Unfiltered so the walk visits every app ID, not only those the filter shows for the current
    // user.
    m_Dm.mdAppids.SetFiltered(false);
    qsizetype l_Length = 0;
    for (m_Dm.mdAppids.First(); !m_Dm.mdAppids.Eof(); m_Dm.mdAppids.Next()) l_Length += m_Dm.GetAppidsRecord(StateInsert).size();
    return l_Length;
  }

private:
  TdmMain m_Dm;
};

void BM_ReadUserRecords(benchmark::State& _State) {
  TUserTables l_Tables;
  // The lines are built once outside the timed loop, so only the reads are timed.
  const QStringList l_Lines = UserLines();
  for (auto _ : _State) l_Tables.ReadUsers(l_Lines, _State);
  _State.SetItemsProcessed(_State.iterations() * c_Users);
}
BENCHMARK(BM_ReadUserRecords)->Unit(benchmark::kMillisecond);

void BM_ReadAppidRecords(benchmark::State& _State) {
  TUserTables l_Tables;
  const QStringList l_Lines = AppidLines();
  for (auto _ : _State) l_Tables.ReadAppids(l_Lines, _State);
  _State.SetItemsProcessed(_State.iterations() * c_Appids);
}
BENCHMARK(BM_ReadAppidRecords)->Unit(benchmark::kMillisecond);

void BM_BuildUserAddRecords(benchmark::State& _State) {
  TUserTables l_Tables;
  // The table is filled once; the loop times only the building of records from the rows already
  // read.
  l_Tables.ReadUsers(UserLines(), _State);
  for (auto _ : _State) benchmark::DoNotOptimize(l_Tables.BuildUserRecords());
  _State.SetItemsProcessed(_State.iterations() * c_Users);
}
BENCHMARK(BM_BuildUserAddRecords)->Unit(benchmark::kMillisecond);

void BM_BuildAppidAddRecords(benchmark::State& _State) {
  TUserTables l_Tables;
  l_Tables.ReadAppids(AppidLines(), _State);
  for (auto _ : _State) benchmark::DoNotOptimize(l_Tables.BuildAppidRecords());
  _State.SetItemsProcessed(_State.iterations() * c_Appids);
}
BENCHMARK(BM_BuildAppidAddRecords)->Unit(benchmark::kMillisecond);

// All of it: the users read and their records built, then the app IDs read and theirs.
void BM_AllUserAndAppidRecords(benchmark::State& _State) {
  TUserTables l_Tables;
  const QStringList l_Users = UserLines();
  const QStringList l_Appids = AppidLines();
  for (auto _ : _State) {
    // The app IDs are cleared first, so users are read and walked with no app IDs loaded, which
    // leaves out the per-step filter cost that BM_UserWalkWithAppids measures.
    l_Tables.Dm().mdAppids.EmptyTable();
    l_Tables.ReadUsers(l_Users, _State);
    benchmark::DoNotOptimize(l_Tables.BuildUserRecords());
    l_Tables.ReadAppids(l_Appids, _State);
    benchmark::DoNotOptimize(l_Tables.BuildAppidRecords());
  }
}
BENCHMARK(BM_AllUserAndAppidRecords)->Unit(benchmark::kMillisecond);

// Walking the users while the app IDs are loaded: every step judges the app-ID filter
// afresh for the new user, so this grows with users times app IDs.
void BM_UserWalkWithAppids(benchmark::State& _State) {
  TUserTables l_Tables;
  l_Tables.ReadUsers(UserLines(), _State);
  // The app IDs are loaded after the users, so the timed walk steps through 1000 users with all 10
  // 000 app IDs present.
  l_Tables.ReadAppids(AppidLines(), _State);
  for (auto _ : _State) benchmark::DoNotOptimize(l_Tables.BuildUserRecords());
  _State.SetItemsProcessed(_State.iterations() * c_Users);
}
BENCHMARK(BM_UserWalkWithAppids)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
