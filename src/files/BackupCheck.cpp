/*
 * Runs a restore's checks on an extracted backup without changing the model. It takes the imported
 * members in load order, reads each one that is present within the size cap, and parses it as a
 * table import. Each member's rows are cut to the row limit for the model's level and checked by a
 * single TStagedImportCheck, which keeps what it learns from one member for the next. The holidays
 * are checked last, on their own. Every error is collected; none stops the walk.
 */
#include "files/BackupCheck.h"

#include <QDir>

#include "base/RegularFile.h"
#include "files/BackupArchive.h"
#include "files/CsvText.h"
#include "files/ImportCheck.h"
#include "files/ImportFile.h"
#include "files/Zip.h"
#include "model/MainDM.h"

namespace {
// The members a restore imports, in the order it loads them, with their table codes.
struct TImportedMember {
  TBackupKind Kind;
  const char* TableName;
};
// The order matters because the staged check must see the schemas before the users. The events and
// app IDs are not listed, so they are not checked here.
constexpr TImportedMember c_ImportedMembers[] = {
    {bkSettings, "Prop"}, {bkCustomization, "LOC"}, {bkTimings, "TCN"}, {bkShemas, "SCH"}, {bkUsers, "USR"}};
}  // namespace

QList<TBackupLineError> CheckBackupMembers(TdmMain& _Model, const TExtractedFiles& _Files) {
  QList<TBackupLineError> l_Errors;
  const QDir l_Folder(_Files.Folder());
  TStagedImportCheck l_Check(_Model);
  for (const TImportedMember& l_Member : c_ImportedMembers) {
    const QString l_Path = BackupMemberFile(_Files, l_Member.Kind);
    // A member missing from the backup is skipped; it is not an error.
    if (l_Path.isEmpty()) continue;
    // Errors name the member by its path relative to the extraction folder.
    const QString l_Name = l_Folder.relativeFilePath(l_Path);
    const QString l_TableName = QString::fromLatin1(l_Member.TableName);
    QByteArray l_Data;
    QString l_Error;
    if (!ReadRegularFile(l_Path, c_MaxCsvFileBytes, l_Data, &l_Error)) {
      l_Errors << TBackupLineError{l_Name, 1, l_Error};
      continue;
    }
    TImportFile l_File = ReadTableImport(l_Data);
    // The import skips such a file, as it does outside a restore.
    if (l_File.Status == TImportFile::ifEncoding) continue;
    if (l_File.Status == TImportFile::ifUnreadable) {
      l_Errors << TBackupLineError{l_Name, l_File.ErrorLine, l_File.Reason};
      continue;
    }
    const int l_Limit = ImportKindOf(l_TableName, _Model.Settings.LEVEL.AsInteger()).RowLimit;
    // mid cuts the rows to the limit: 1200 rows with a limit of 1000 keep the first 1000, and the
    // rest are not checked.
    l_File.Rows = l_File.Rows.mid(0, l_Limit);
    for (const TImportLineError& l_Line : l_Check.Check(l_TableName, l_File, l_Limit))
      l_Errors << TBackupLineError{l_Name, l_Line.Line, l_Line.Reason};
  }
  // The holidays are outside the staged check and are read and checked on their own, after the
  // tables.
  if (const QString l_Path = BackupMemberFile(_Files, bkHolidays); !l_Path.isEmpty()) {
    QList<QDate> l_Dates;
    TImportLineError l_Error;
    if (!ReadHolidayFile(l_Path, &l_Dates, &l_Error))
      l_Errors << TBackupLineError{l_Folder.relativeFilePath(l_Path), l_Error.Line, l_Error.Reason};
  }
  return l_Errors;
}
