/*
 * Checks an import file line by line without changing the real data model or the module. A scratch
 * TdmMain gets a copy of the tables the loaders' rules read. The global record and user-interface
 * ports are swapped for a no-op transfer and a message collector for as long as TScratchPorts
 * lives. Each row is then run through the same loader the real import uses, and the refusal reason
 * is taken from the collected message, from the field rules, or a generic text. TStagedImportCheck
 * keeps one staged model across several files, so each file is checked against what the earlier
 * ones loaded.
 */
#include "files/ImportCheck.h"

#include <QFile>

#include "base/RegularFile.h"
#include "base/UserInterface.h"
#include "files/CsvText.h"
#include "files/TableCsv.h"
#include "link/ModuleText.h"
#include "model/ImportedValue.h"
#include "model/MainDM.h"
#include "model/RecordTransfer.h"

namespace {
// The scratch model's record port: every write is taken, nothing is sent.
class TScratchRecordTransfer : public TRecordTransfer {
public:
  // Every write reports success, so the loaders carry on as if the module had taken the row.
  bool AppendOrChangeRecord(const QString&, TEditState, bool, bool, bool) override { return true; }
  bool EmptyTable(const QString&, bool) override { return true; }
  bool ReadRecords(const QString&, const QString&, TTransferMode) override { return true; }
};

// Keeps what the loaders would show as the reason of a refused line; nothing reaches the screen.
class TReasonCollector : public THeadlessUserInterface {
public:
  // Returns the last collected message and clears them all; empty when nothing was shown.
  QString TakeLast() {
    const std::vector<TMessage> l_Messages = Messages();
    Clear();
    return l_Messages.empty() ? QString() : l_Messages.back().Text;
  }
};

// Installs the scratch ports for the check's lifetime.
class TScratchPorts {
public:
  // The current ports are saved before the scratch ones are installed, and the destructor puts
  // them back. Copying is deleted because a copy would restore the saved ports a second time.
  TScratchPorts() : m_Transfer(&RecordTransfer()), m_Ui(&UserInterface()) {
    SetRecordTransfer(&m_ScratchTransfer);
    SetUserInterface(&m_Collector);
  }
  ~TScratchPorts() {
    SetRecordTransfer(m_Transfer);
    SetUserInterface(m_Ui);
  }
  TScratchPorts(const TScratchPorts&) = delete;
  TScratchPorts& operator=(const TScratchPorts&) = delete;
  TReasonCollector& Collector() { return m_Collector; }

private:
  TRecordTransfer* m_Transfer;
  TUserInterface* m_Ui;
  TScratchRecordTransfer m_ScratchTransfer;
  TReasonCollector m_Collector;
};

// The table a code loads into, on either model.
TMemTable* TargetTable(TdmMain& _Model, const QString& _TableName) {
  if (_TableName == QLatin1String("SCH")) return &_Model.mdShemas;
  if (_TableName == QLatin1String("TCN")) return &_Model.mdGlobalShemas;
  if (_TableName == QLatin1String("USR")) return &_Model.mdUser;
  if (_TableName == QLatin1String("APP")) return &_Model.mdAppids;
  if (_TableName == QLatin1String("LOC")) return &_Model.mdLocalization;
  if (_TableName == QLatin1String("Prop")) return &_Model.mdDeviceSettings;
  return nullptr;
}

// A scratch model holding a copy of what the rules of _TableName look at in _Model.
void PrepareScratch(TdmMain& _Scratch, TdmMain& _Model, const QString& _TableName, bool _AddsToTable) {
  // Every scratch table is opened. The capacity level is copied into a settings row, so capacity
  // rules judge as on _Model.
  for (TMemTable* l_Table : _Scratch.Tables()) l_Table->Open();
  _Scratch.mdSettings.Append();
  _Scratch.Settings.LEVEL.SetAsInteger(_Model.Settings.LEVEL.AsInteger());
  _Scratch.mdSettings.Post();
  const bool l_ReplacesUsers = !_AddsToTable && _TableName == QLatin1String("USR");
  const TMemTable* l_Target = TargetTable(_Model, _TableName);
  for (TMemTable* l_Table : {&_Model.mdShemas, &_Model.mdGlobalShemas, &_Model.mdUser, &_Model.mdAppids,
                             &_Model.mdLocalization, &_Model.mdDeviceSettings}) {
    // A replaced table starts empty, as the import empties it first; the users' app IDs go with them.
    const bool l_Replaced = !_AddsToTable && l_Table == l_Target && _TableName != QLatin1String("LOC") &&
                            _TableName != QLatin1String("Prop");
    if (l_Replaced || (l_ReplacesUsers && l_Table == &_Model.mdAppids) || !l_Table->Active()) continue;
    _Scratch.TableByName(l_Table->Name())->LoadFromBytes(l_Table->SaveToBytes());
  }
  // The scratch app-ID table is left unfiltered.
  _Scratch.mdAppids.SetFiltered(false);
}

// The first value of the line its field's rule refuses, for a line refused without a message.
QString FieldRuleReason(TMemTable& _Table, const QStringList& _FieldList, const QStringList& _Values) {
  // The values are assigned to a temporary appended row in field order, stopping at the first
  // rejected one. Cancel discards the row, so the scratch table is left as before. Only
  // min(fields, values) pairs are tried; the result is empty if Append fails or nothing is
  // rejected.
  if (!_Table.Append()) return {};
  QString l_Reason;
  const qsizetype l_Count = std::min(_FieldList.size(), _Values.size());
  for (qsizetype i = 0; i < l_Count && l_Reason.isEmpty(); ++i)
    if (AssignImportedValue(_Table.FindField(_FieldList[i]), _Values[i]) == ivRejected)
      l_Reason = QStringLiteral("value refused: ") + ImportedValueText(_FieldList[i], _Values[i]);
  _Table.Cancel();
  return l_Reason;
}

QString UnsafeValueReason(const QStringList& _FieldList, const QStringList& _Values) {
  for (qsizetype i = 0; i < _Values.size(); ++i) {
    const TUnsafeCharacter l_Character = FindUnsafeCharacter(_Values[i]);
    if (l_Character == TUnsafeCharacter::ucNone) continue;
    // A value past the last field name is named by its 1-based position: with three names, index 4
    // is "#5".
    const QString l_Name = i < _FieldList.size() ? _FieldList[i] : QStringLiteral("#%1").arg(i + 1);
    return QStringLiteral("the value of %1 holds %2, which the module may not receive").arg(l_Name, UnsafeCharacterName(l_Character));
  }
  return {};
}

bool LoadRow(TdmMain& _Scratch, const QString& _TableName, const QStringList& _FieldList, const QStringList& _Values,
             bool _First) {
  if (_TableName == QLatin1String("SCH")) return _Scratch.AppendShema(_FieldList, _Values, _First);
  if (_TableName == QLatin1String("TCN")) return _Scratch.AppendGlobalShema(_FieldList, _Values, _First);
  if (_TableName == QLatin1String("USR")) return _Scratch.AppendUser(_FieldList, _Values, _First);
  if (_TableName == QLatin1String("APP")) return _Scratch.AppendAppid(_FieldList, _Values, _First);
  // A text line needs at least two values: the key, then the text.
  if (_TableName == QLatin1String("LOC"))
    return _Values.size() >= 2 && _Scratch.ModifyLocalization(_Values[0], _Values[1]);
  if (_TableName == QLatin1String("Prop")) {
    const bool l_Ok = _Scratch.UpdateDeviceSettings(_FieldList, _Values);
    // A half-finished edit is cancelled so the next row does not start inside it.
    if (_Scratch.mdDeviceSettings.IsEditing()) _Scratch.mdDeviceSettings.Cancel();
    return l_Ok;
  }
  return false;
}

// Loads every line of _File into _Scratch's table as the import would and reports the lines refused.
QList<TImportLineError> CheckRowsOn(TdmMain& _Scratch, TScratchPorts& _Ports, const QString& _TableName,
                                    const TImportFile& _File, int _RowLimit) {
  QList<TImportLineError> l_Errors;
  TMemTable& l_Target = *TargetTable(_Scratch, _TableName);
  const TUserImportScope l_Users(_Scratch, _TableName);
  for (qsizetype i = 0; i < _File.Rows.size(); ++i) {
    const int l_Line = _File.LineNumbers.value(i, static_cast<int>(i) + 2);
    // Rows beyond the limit are each reported and never loaded. With _RowLimit 20 and 22 rows,
    // indexes 20 and 21 fail.
    if (i >= _RowLimit) {
      l_Errors << TImportLineError{l_Line, QStringLiteral("more data lines than the module holds (%1)").arg(_RowLimit)};
      continue;
    }
    if (!_File.RowErrors.value(i).isEmpty()) {
      l_Errors << TImportLineError{l_Line, _File.RowErrors[i]};
      continue;
    }
    QStringList l_Values = _File.Rows[i];
    NormalizeFileDateTimes(l_Target, _File.FieldList, &l_Values);
    QString l_Reason = UnsafeValueReason(_File.FieldList, l_Values);
    // Rows that load stay in the scratch table, so later rows are checked against them, for
    // example for repeated names.
    if (l_Reason.isEmpty() && !LoadRow(_Scratch, _TableName, _File.FieldList, l_Values, i == 0)) {
      l_Reason = _Ports.Collector().TakeLast();
      if (l_Reason.isEmpty()) l_Reason = FieldRuleReason(l_Target, _File.FieldList, l_Values);
      if (l_Reason.isEmpty()) l_Reason = QStringLiteral("the line was refused (see the program log)");
    }
    // Cleared after every row so one row's message is never blamed on the next.
    _Ports.Collector().Clear();
    if (!l_Reason.isEmpty()) l_Errors << TImportLineError{l_Line, l_Reason};
  }
  return l_Errors;
}
}  // namespace

// Only a USR import pauses the app-ID filter and counts user keys. The destructor undoes these in
// reverse order, and does nothing for other codes.
TUserImportScope::TUserImportScope(TdmMain& _Model, const QString& _TableName)
    : m_Model(_TableName == QLatin1String("USR") ? &_Model : nullptr) {
  if (!m_Model) return;
  m_Model->PauseAppidFilter();
  m_Model->BeginUserKeyCounts();
}

TUserImportScope::~TUserImportScope() {
  if (!m_Model) return;
  m_Model->EndUserKeyCounts();
  m_Model->ResumeAppidFilter();
}

QList<TImportLineError> CheckImportRows(const QString& _TableName, const TImportFile& _File, TdmMain& _Model,
                                        bool _AddsToTable, int _RowLimit) {
  if (!TargetTable(_Model, _TableName)) return {{1, QStringLiteral("unknown table code ") + _TableName}};
  // The ports are made before the scratch model, so the model is destroyed first, while the
  // scratch ports are still installed.
  TScratchPorts l_Ports;
  TdmMain l_Scratch;
  PrepareScratch(l_Scratch, _Model, _TableName, _AddsToTable);
  return CheckRowsOn(l_Scratch, l_Ports, _TableName, _File, _RowLimit);
}

// Only texts and installer settings are copied from _Model. The other tables start empty, as in a
// restore that empties them.
TStagedImportCheck::TStagedImportCheck(TdmMain& _Model) : m_Staged(std::make_unique<TdmMain>()) {
  for (TMemTable* l_Table : m_Staged->Tables()) l_Table->Open();
  m_Staged->mdSettings.Append();
  m_Staged->Settings.LEVEL.SetAsInteger(_Model.Settings.LEVEL.AsInteger());
  m_Staged->mdSettings.Post();
  // Texts and installer settings are overwritten, not emptied, by a restore.
  for (TMemTable* l_Table : {&_Model.mdLocalization, &_Model.mdDeviceSettings})
    if (l_Table->Active()) m_Staged->TableByName(l_Table->Name())->LoadFromBytes(l_Table->SaveToBytes());
}

TStagedImportCheck::~TStagedImportCheck() = default;

QList<TImportLineError> TStagedImportCheck::Check(const QString& _TableName, const TImportFile& _File, int _RowLimit) {
  if (!TargetTable(*m_Staged, _TableName)) return {{1, QStringLiteral("unknown table code ") + _TableName}};
  TScratchPorts l_Ports;
  TdmMain l_Scratch;
  // A fresh scratch is prepared from the staged model for each file, always in replace mode.
  PrepareScratch(l_Scratch, *m_Staged, _TableName, false);
  const QList<TImportLineError> l_Errors = CheckRowsOn(l_Scratch, l_Ports, _TableName, _File, _RowLimit);
  // What this file loads is there for the files after it (users refer to the schemas).
  for (TMemTable* l_Table : {TargetTable(l_Scratch, _TableName), &l_Scratch.mdAppids})
    m_Staged->TableByName(l_Table->Name())->LoadFromBytes(l_Table->SaveToBytes());
  return l_Errors;
}

QList<TImportLineError> CheckImportFile(const QString& _TableName, const QString& _FileName, TdmMain& _Model,
                                        bool _Migration, const TMigrationShemas& _Shemas) {
  QByteArray l_Data;
  QString l_Error;
  if (!ReadRegularFile(_FileName, c_MaxCsvFileBytes, l_Data, &l_Error)) return {{1, QStringLiteral("cannot read the file: ") + l_Error}};
  const TImportFile l_File = _Migration ? ReadMigrationImport(l_Data, _Shemas) : ReadTableImport(l_Data);
  if (l_File.Status == TImportFile::ifEncoding) return {{1, QStringLiteral("not UTF-8 encoded, or no data line")}};
  if (l_File.Status == TImportFile::ifUnreadable) return {{l_File.ErrorLine, l_File.Reason}};
  // Checked in adding mode, so the rows already in _Model count; the row limit depends on the
  // table code and _Model's level.
  return CheckImportRows(_TableName, l_File, _Model, true,
                         ImportKindOf(_TableName, _Model.Settings.LEVEL.AsInteger()).RowLimit);
}
