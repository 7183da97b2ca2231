/*
 * Loads members of a backup zip into a TdmMain without sending anything. LoadArchiveTables
 * extracts the archive, keeps the record transfer installed while loading, and hands each
 * requested kind's file to LoadMember. LoadMember sends events to LoadEvents and holidays to the
 * scheduler-store import. It sends the kinds listed in c_Members to the CSV import under their
 * table code. The first refused member stops the load, and its file name prefixes the error.
 */
#include "ctl/ArchiveTables.h"

#include <QFileInfo>

#include "base/RegularFile.h"
#include "files/CsvText.h"
#include "files/ExportImport.h"
#include "files/ImportFile.h"
#include "files/TableCsv.h"
#include "files/Zip.h"
#include "model/MainDM.h"
#include "model/RecordTransfer.h"
#include "transfer/ModuleRecordTransfer.h"

namespace {
// The table code an import reads a member kind as, and the table it fills.
struct TArchiveMember {
  TBackupKind Kind;
  const char* Code;
  TMemTable TdmMain::*Table;
};

const TArchiveMember c_Members[] = {
    {bkSettings, "Prop", &TdmMain::mdDeviceSettings}, {bkCustomization, "LOC", &TdmMain::mdLocalization},
    {bkTimings, "TCN", &TdmMain::mdGlobalShemas},     {bkShemas, "SCH", &TdmMain::mdShemas},
    {bkUsers, "USR", &TdmMain::mdUser},               {bkAppids, "APP", &TdmMain::mdAppids},
};

// The event log has no import: its rows are taken as they stand, each field by the
// header's name, date-times in any form files carry.
bool LoadEvents(TdmMain& _Model, const QString& _FileName, QString* _Error) {
  QByteArray l_Data;
  if (!ReadRegularFile(_FileName, c_MaxCsvFileBytes, l_Data, _Error)) return false;
  const TImportFile l_File = ReadTableImport(l_Data);
  if (l_File.Status != TImportFile::ifOk) {
    *_Error = QStringLiteral("line %1: %2").arg(l_File.ErrorLine).arg(l_File.Reason);
    return false;
  }
  TMemTable& l_Table = _Model.mdEventLog;
  for (qsizetype i = 0; i < l_File.Rows.size(); ++i) {
    const int l_Line = l_File.LineNumbers.value(i, static_cast<int>(i) + 2);
    if (!l_File.RowErrors.value(i).isEmpty()) {
      *_Error = QStringLiteral("line %1: %2").arg(l_Line).arg(l_File.RowErrors[i]);
      return false;
    }
    l_Table.Append();
    for (qsizetype f = 0; f < l_File.FieldList.size(); ++f) {
      TMemField l_Field = l_Table.FindField(l_File.FieldList[f]);
      const QString l_Value = l_File.Rows[i].value(f);
      // Columns the table lacks and empty cells are skipped, leaving the field as Append left it.
      if (!l_Field.Exists() || l_Value.isEmpty()) continue;
      double l_Moment = 0;
      // Date-time fields go through ParseFileDateTime into a double; every other type is set from
      // the text.
      const bool l_Set = l_Field.Type() == ftDateTime ? ParseFileDateTime(l_Value, &l_Moment) && l_Field.SetAsDateTime(l_Moment)
                                                      : l_Field.SetAsString(l_Value);
      if (!l_Set) {
        // Drops the half-filled appended row; rows posted before it stay in the table.
        l_Table.Cancel();
        *_Error = QStringLiteral("line %1: %2 is no value of %3").arg(l_Line).arg(l_Value, l_File.FieldList[f]);
        return false;
      }
    }
    if (!l_Table.Post()) {
      *_Error = QStringLiteral("line %1 cannot be stored").arg(l_Line);
      return false;
    }
  }
  return true;
}

bool LoadMember(TdmMain& _Model, TBackupKind _Kind, const QString& _FileName, QString* _Error) {
  if (_Kind == bkEvents) return LoadEvents(_Model, _FileName, _Error);
  if (_Kind == bkHolidays) {
    // Only success or failure comes back from this import, so the error names no line.
    if (ImportSchedulerStorageFromCSV(_FileName, true)) return true;
    *_Error = QStringLiteral("the holidays cannot be read");
    return false;
  }
  for (const TArchiveMember& l_Member : c_Members) {
    if (l_Member.Kind != _Kind) continue;
    int l_ErrorPos = 0;
    const TImportResult l_Result = ImportDatasetFromCSV(QString::fromLatin1(l_Member.Code), _Model.*l_Member.Table,
                                                        _FileName, QString(), QString(), false, l_ErrorPos, true);
    if (l_Result == irSuccess) return true;
    *_Error = QStringLiteral("line %1 is refused").arg(l_ErrorPos);
    return false;
  }
  // A kind that is neither events, holidays nor in c_Members is accepted with nothing loaded.
  return true;
}
}  // namespace

// _Error is written without a null check on failure, so it must point to a string.
bool LoadArchiveTables(TdmMain& _Model, const QString& _ZipFileName, const std::vector<TBackupKind>& _Kinds,
                       QString* _Error) {
  TExtractedFiles l_Files;
  QString l_Error;
  if (!ExtractZipFile(_ZipFileName, l_Files, &l_Error)) {
    *_Error = _ZipFileName + QStringLiteral(": ") + l_Error;
    return false;
  }
  // The program's record transfers, which do nothing while no module is connected: the
  // loaders add the rows to the tables only.
  InstallRecordTransfer();
  // Runs on every return path, including the early failure return inside the loop, so the record
  // transfer never outlives the load.
  struct TUninstall {
    ~TUninstall() { SetRecordTransfer(nullptr); }
  } l_Uninstall;
  for (const TBackupKind l_Kind : _Kinds) {
    const QString l_Path = BackupMemberFile(l_Files, l_Kind);
    // A kind the archive does not hold is skipped, leaving its table untouched.
    if (l_Path.isEmpty()) continue;
    if (!LoadMember(_Model, l_Kind, l_Path, &l_Error)) {
      *_Error = QFileInfo(l_Path).fileName() + QStringLiteral(": ") + l_Error;
      return false;
    }
  }
  return true;
}
