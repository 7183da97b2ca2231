// The import of a table file into each table (users, app IDs, both schema kinds, texts,
// installer settings) and of the old version's user file, through the tables' own loaders
// on a scratch data model whose module takes every record. The first byte picks the
// table; the rest is the file.
//
// Properties: a line the loader takes was sent as a record the module may receive (the
// import never takes what the record builder would refuse); each line adds at most one row.
#include "FuzzCheck.h"
#include "ScratchModel.h"
#include "files/ImportCheck.h"
#include "files/TableCsv.h"
#include "link/ModuleText.h"
#include "model/RecordTransfer.h"

namespace {
struct TTable {
  const char* Code;
  bool Migration;
};
constexpr TTable c_Tables[] = {{"USR", false}, {"APP", false}, {"SCH", false}, {"TCN", false},
                               {"LOC", false}, {"Prop", false}, {"USR", true}};
// Far below any module's capacity: a run stays fast.
constexpr qsizetype c_RowLimit = 8;

// The module: builds each record as the real transfer does and takes it unless refused.
class TTakingTransfer : public TRecordTransfer {
public:
  explicit TTakingTransfer(TdmMain& _Model) : m_Model(_Model) {}

  bool AppendOrChangeRecord(const QString& _Table, TEditState _EditState, bool, bool, bool _FastMethod) override {
    QString l_Record;
    if (_Table == QLatin1String("USER")) l_Record = m_Model.GetUserRecord(_EditState, _FastMethod);
    else if (_Table == QLatin1String("APPIDS")) l_Record = m_Model.GetAppidsRecord(_EditState);
    else if (_Table == QLatin1String("SCHEMAS")) l_Record = m_Model.GetShemaRecord(_EditState, _FastMethod);
    else if (_Table == QLatin1String("FSCH")) l_Record = m_Model.GetGlobalShemaRecord(_EditState, _FastMethod);
    else if (_Table == QLatin1String("TRANSL")) l_Record = m_Model.GetLocalizationRecord();
    if (l_Record.isEmpty()) return false;
    FUZZ_CHECK(FindLineBreak(l_Record) == TUnsafeCharacter::ucNone);
    ++m_Sent;
    return true;
  }
  bool EmptyTable(const QString&, bool) override { return true; }
  bool ReadRecords(const QString&, const QString&, TTransferMode) override { return true; }

  int m_Sent = 0;

private:
  TdmMain& m_Model;
};

TMemTable& TargetTable(TdmMain& _Model, const QString& _Code) {
  if (_Code == QLatin1String("APP")) return _Model.mdAppids;
  if (_Code == QLatin1String("SCH")) return _Model.mdShemas;
  if (_Code == QLatin1String("TCN")) return _Model.mdGlobalShemas;
  if (_Code == QLatin1String("LOC")) return _Model.mdLocalization;
  if (_Code == QLatin1String("Prop")) return _Model.mdDeviceSettings;
  return _Model.mdUser;
}

bool LoadRow(TdmMain& _Model, const QString& _Code, const QStringList& _Fields, const QStringList& _Values, bool _First) {
  if (_Code == QLatin1String("USR")) return _Model.AppendUser(_Fields, _Values, _First);
  if (_Code == QLatin1String("APP")) return _Model.AppendAppid(_Fields, _Values, _First);
  if (_Code == QLatin1String("SCH")) return _Model.AppendShema(_Fields, _Values, _First);
  if (_Code == QLatin1String("TCN")) return _Model.AppendGlobalShema(_Fields, _Values, _First);
  if (_Code == QLatin1String("LOC")) return _Values.size() >= 2 && _Model.ModifyLocalization(_Values[0], _Values[1]);
  const bool l_Ok = _Model.UpdateDeviceSettings(_Fields, _Values);
  if (_Model.mdDeviceSettings.IsEditing()) _Model.mdDeviceSettings.Cancel();
  return l_Ok;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _Data, size_t _Size) {
  if (_Size == 0) return 0;
  TdmMain& l_Model = fuzzmodel::Model();
  static TTakingTransfer* l_Transfer = new TTakingTransfer(l_Model);  // lives to the end of the process
  SetRecordTransfer(l_Transfer);
  const TTable& l_Table = c_Tables[_Data[0] % std::size(c_Tables)];
  const QString l_Code = QString::fromLatin1(l_Table.Code);
  const QByteArray l_Bytes(reinterpret_cast<const char*>(_Data + 1), static_cast<qsizetype>(_Size - 1));
  const TImportFile l_File = l_Table.Migration
                                 ? ReadMigrationImport(l_Bytes, {QStringLiteral("Munkaidő"), QStringLiteral("NonStop")})
                                 : ReadTableImport(l_Bytes);
  if (l_File.Status != TImportFile::ifOk) return 0;

  TMemTable& l_Target = TargetTable(l_Model, l_Code);
  // Each input starts from the same tables: what earlier inputs loaded is gone.
  l_Model.mdAppids.SetFiltered(false);
  for (TMemTable* l_Table : {&l_Model.mdUser, &l_Model.mdAppids, &l_Model.mdShemas, &l_Model.mdGlobalShemas})
    l_Table->EmptyTable();
  const TUserImportScope l_Users(l_Model, l_Code);
  const bool l_AddsRows = l_Code != QLatin1String("LOC") && l_Code != QLatin1String("Prop");
  for (qsizetype i = 0; i < std::min(l_File.Rows.size(), c_RowLimit); ++i) {
    if (!l_File.RowErrors[i].isEmpty()) continue;
    QStringList l_Values = l_File.Rows[i];
    NormalizeFileDateTimes(l_Target, l_File.FieldList, &l_Values);
    const int l_RowsBefore = l_Target.RecordCount();
    const int l_SentBefore = l_Transfer->m_Sent;
    const bool l_Taken = LoadRow(l_Model, l_Code, l_File.FieldList, l_Values, i == 0);
    FUZZ_CHECK(!l_Target.IsEditing() || l_Code == QLatin1String("Prop"));
    if (l_AddsRows) FUZZ_CHECK(l_Target.RecordCount() - l_RowsBefore <= 1);
    // A row taken by a table the module keeps went to the module as a record it may receive.
    if (l_Taken && l_AddsRows) FUZZ_CHECK(l_Transfer->m_Sent > l_SentBefore);
  }
  return 0;
}
