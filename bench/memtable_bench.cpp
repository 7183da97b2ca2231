/*
 * Times the in-memory table on 10 000 user-like rows: appending with and without a sort field,
 * locating rows by one or two fields, saving to and loading from a file, reading a settings field
 * by name or by handle, and the heap a 1000-row table holds. DefineUsers and FillUsers build every
 * table the same way. FillUsers writes fields by position, so its order must follow DefineUsers.
 * Each benchmark builds its own table, and no benchmark shares state with another.
 */
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QFileInfo>
#include <QTemporaryDir>
#include <random>

#include "model/DateTimeValue.h"
#include "model/MainDM.h"
#include "model/MemTable.h"

namespace {

constexpr int c_Rows = 10000;

// Fields like those of the user table: four texts, integers, booleans, a date-time.
void DefineUsers(TMemTable& _Table) {
  // Field positions 0 to 13 follow this order. FillUsers writes fields by these positions, so
  // adding or moving a field here means changing FillUsers as well.
  _Table.AddField("NAME", ftString, 40);
  _Table.AddField("PHONE_NUMBER", ftString, 20);
  _Table.AddField("SHEMA_CAPTION", ftString, 60);
  _Table.AddField("USER_ROLE", ftString, 2);
  _Table.AddField("CALLBACK", ftInteger);
  _Table.AddField("CONTROL_SMS_REPLY", ftInteger);
  _Table.AddField("OUT1", ftInteger);
  _Table.AddField("OUT2", ftInteger);
  _Table.AddField("LEVEL", ftSmallInt);
  _Table.AddField("RING", ftBoolean);
  _Table.AddField("CAM1", ftBoolean);
  _Table.AddField("CAM2", ftBoolean);
  _Table.AddField("PUSH_ERROR", ftBoolean);
  _Table.AddField("OVR_BEGIN", ftDateTime);
}

// Padded to five digits, so all rows numbered 0 to 9999 keep the same width: 42 gives 00042.
QString UserName(int _Index) { return QStringLiteral("Felhasználó Kovács %1").arg(_Index, 5, 10, QLatin1Char('0')); }

void FillUsers(TMemTable& _Table, int _Count) {
  // The first row's OVR_BEGIN; row n gets this value plus n, so no two rows share a date-time.
  const double l_Begin = EncodeDateTimeValue(QDate(2024, 1, 1), QTime(8, 0));
  const QString l_Shemas = QStringLiteral("Általános,Nappali,Hétvégi,Karbantartás,Éjszakai műszak,");
  for (int l_Index = 0; l_Index < _Count; ++l_Index) {
    _Table.Append();
    _Table.Field(0).SetAsString(UserName(l_Index));
    _Table.Field(1).SetAsString(QStringLiteral("+3630%1").arg(1000000 + l_Index));
    // Each row its own text, as rows read from the module have: no shared buffers.
    _Table.Field(2).SetAsString(l_Shemas + QString::number(l_Index));
    _Table.Field(3).SetAsString(QStringLiteral("U"));
    _Table.Field(4).SetAsInteger(l_Index % 2);
    _Table.Field(5).SetAsInteger(0);
    _Table.Field(6).SetAsInteger(1);
    _Table.Field(7).SetAsInteger(0);
    // LEVEL cycles from 0 to 6, so row 10 gets 3.
    _Table.Field(8).SetAsInteger(l_Index % 7);
    _Table.Field(9).SetAsBoolean(true);
    _Table.Field(10).SetAsBoolean(false);
    _Table.Field(11).SetAsBoolean(l_Index % 3 == 0);
    _Table.Field(12).SetAsBoolean(true);
    _Table.Field(13).SetAsDateTime(l_Begin + l_Index);
    _Table.Post();
  }
}

void BM_AppendPost(benchmark::State& _State) {
  const bool l_Sorted = _State.range(0) != 0;
  for (auto _ : _State) {
    // A new table is made in each iteration, so each pass times defining, opening and appending 10
    // 000 rows into an empty table.
    TMemTable l_Table(QStringLiteral("mdUser"));
    DefineUsers(l_Table);
    // With argument 1, a sort field is set before Open, so every Post runs against a sorted table.
    if (l_Sorted) l_Table.SetSortByField(QStringLiteral("PHONE_NUMBER"));
    l_Table.Open();
    FillUsers(l_Table, c_Rows);
    benchmark::DoNotOptimize(l_Table.RecordCount());
  }
  _State.SetItemsProcessed(_State.iterations() * c_Rows);
  _State.SetLabel(l_Sorted ? "10000 rows, sorted" : "10000 rows");
}
BENCHMARK(BM_AppendPost)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// range(0): 0 unsorted text key, 1 text key on the sorted field, 2 two fields.
void BM_Locate(benchmark::State& _State) {
  TMemTable l_Table(QStringLiteral("mdUser"));
  DefineUsers(l_Table);
  if (_State.range(0) == 1) l_Table.SetSortByField(QStringLiteral("NAME"));
  l_Table.Open();
  FillUsers(l_Table, c_Rows);
  // The seed is fixed at 7, so every run looks up the same sequence of rows.
  std::mt19937 l_Random(7);
  std::uniform_int_distribution<int> l_Pick(0, c_Rows - 1);
  for (auto _ : _State) {
    const int l_Index = l_Pick(l_Random);
    bool l_Found = false;
    if (_State.range(0) == 2)
      l_Found = l_Table.Locate(QStringLiteral("CALLBACK;NAME"), {l_Index % 2, UserName(l_Index)});
    else
      l_Found = l_Table.Locate(QStringLiteral("NAME"), UserName(l_Index));
    // A miss marks the run as failed; every picked index lies in 0 to 9999, so every lookup has a
    // row to find.
    if (!l_Found) _State.SkipWithError("row not found");
  }
  // Indexed by range(0), which the registration limits to 0, 1 and 2.
  static const char* const s_Labels[] = {"10000 rows, linear", "10000 rows, sorted field", "10000 rows, two fields"};
  _State.SetLabel(s_Labels[_State.range(0)]);
}
BENCHMARK(BM_Locate)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_SaveToFile(benchmark::State& _State) {
  QTemporaryDir l_Dir;
  TMemTable l_Table(QStringLiteral("mdUser"));
  DefineUsers(l_Table);
  l_Table.Open();
  FillUsers(l_Table, c_Rows);
  const QString l_Path = l_Dir.filePath(QStringLiteral("users.dat"));
  for (auto _ : _State)
    if (l_Table.SaveToFile(l_Path) != mfOk) _State.SkipWithError("save failed");
  _State.SetItemsProcessed(_State.iterations() * c_Rows);
  // Uses the size of the last file written; the table does not change between saves, so each
  // iteration writes the same rows.
  _State.SetBytesProcessed(_State.iterations() * QFileInfo(l_Path).size());
}
BENCHMARK(BM_SaveToFile)->Unit(benchmark::kMillisecond);

void BM_LoadFromFile(benchmark::State& _State) {
  QTemporaryDir l_Dir;
  const QString l_Path = l_Dir.filePath(QStringLiteral("users.dat"));
  {
    TMemTable l_Source(QStringLiteral("mdUser"));
    DefineUsers(l_Source);
    l_Source.Open();
    FillUsers(l_Source, c_Rows);
    l_Source.SaveToFile(l_Path);
  }
  TMemTable l_Table(QStringLiteral("mdUser"));
  DefineUsers(l_Table);
  l_Table.Open();
  for (auto _ : _State)
    if (l_Table.LoadFromFile(l_Path) != mfOk || l_Table.RecordCount() != c_Rows) _State.SkipWithError("load failed");
  _State.SetItemsProcessed(_State.iterations() * c_Rows);
  _State.SetBytesProcessed(_State.iterations() * QFileInfo(l_Path).size());
}
BENCHMARK(BM_LoadFromFile)->Unit(benchmark::kMillisecond);

// One field of the settings row read the way the program reads it; range(0): 0 by name
// (the name turned into a text and looked up on every read), 1 by the data module's handle.
void BM_SettingsFieldRead(benchmark::State& _State) {
  TdmMain l_Dm;
  l_Dm.mdSettings.Open();
  l_Dm.mdSettings.Append();
  // Set in an appended row that is never posted; both read variants read this same current row.
  l_Dm.Settings.CONNECTION_MODE.SetAsInteger(2);
  const bool l_ByName = _State.range(0) == 0;
  for (auto _ : _State) {
    const int l_Mode = l_ByName ? l_Dm.mdSettings.FieldByName(QString::fromLatin1("CONNECTION_MODE")).AsInteger()
                                : l_Dm.Settings.CONNECTION_MODE.AsInteger();
    benchmark::DoNotOptimize(l_Mode);
  }
  _State.SetLabel(l_ByName ? "by name" : "by handle");
}
BENCHMARK(BM_SettingsFieldRead)->Arg(0)->Arg(1);

// Heap bytes held by a 1000-row user-like table, measured by the allocator itself.
void BM_MemoryOf1000Users(benchmark::State& _State) {
  size_t l_Bytes = 0;
  for (auto _ : _State) {
    // malloc_trim runs first, then uordblks (the bytes in allocated chunks) is read; the
    // difference after filling is what the table and its rows took.
    malloc_trim(0);
    const size_t l_Before = mallinfo2().uordblks;
    auto l_Table = std::make_unique<TMemTable>(QStringLiteral("mdUser"));
    DefineUsers(*l_Table);
    l_Table->Open();
    FillUsers(*l_Table, 1000);
    // The unique_ptr still holds the table here, so its memory is counted; the table is freed only
    // at the end of the iteration, before the next one measures.
    l_Bytes = mallinfo2().uordblks - l_Before;
    benchmark::DoNotOptimize(l_Table.get());
  }
  _State.counters["bytes"] = static_cast<double>(l_Bytes);
  // Divided over 1000 rows: 2 000 000 bytes would give 2000 per row.
  _State.counters["bytes_per_row"] = static_cast<double>(l_Bytes) / 1000.0;
  _State.SetLabel("1000 rows, 14 fields");
}
BENCHMARK(BM_MemoryOf1000Users)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
