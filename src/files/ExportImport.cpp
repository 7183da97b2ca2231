/*
 * Exports model tables to table files and imports table files into the module, each as an
 * operation shown in a progress view. An export builds its lines in TExportOperation, then saves
 * them, readable only by their owner when the table holds secrets. An import reads and parses the
 * file, asks before cutting it to the row limit, and checks every row it keeps with
 * CheckImportRows. Only then does TImportOperation lock the module and load the rows one by one.
 * On a refused line or a cancel it cancels the edit and, for tables other than the settings and
 * texts, empties the table. ImportDatasetOutcome adds the file question and the messages on top.
 */
#include "files/ExportImport.h"

#include <QDir>
#include <QFileInfo>

#include "base/Clock.h"
#include "base/Logger.h"
#include "base/RegularFile.h"
#include "base/SaveFile.h"
#include "base/UserInterface.h"
#include "files/CsvText.h"
#include "files/ImportCheck.h"
#include "files/ImportFile.h"
#include "files/TableCsv.h"
#include "link/DataTransfer.h"
#include "model/MainDM.h"
#include "model/TextBuffer.h"
#include "transfer/DataTransferDlg.h"
#include "transfer/Operation.h"
#include "transfer/OperationRunner.h"
#include "transfer/TransferViews.h"

namespace {
const QString c_ImportFailed = QStringLiteral("ImportDatasetFromCSV # Failed");
const QString c_Prop = QStringLiteral("Prop");

QString Text(const char* _Entry) { return TextBuffer().Text(QString::fromLatin1(_Entry)); }

QString FileFilter() {
  return Text("pnlCSVFileType") + QStringLiteral(" (*.csv);;") + Text("pnlAllFileTypes") + QStringLiteral(" (*.*)");
}

// An empty caption falls back to the text of the default entry; the question offers .csv files and
// all files.
QString AskFile(TFileDialogKind _Kind, const QString& _Caption, const char* _DefaultCaption) {
  return UserInterface().AskFileName(_Kind, _Caption.isEmpty() ? Text(_DefaultCaption) : _Caption, FileFilter(),
                                     QStringLiteral("csv"));
}

// The table file's lines, built as an operation so that a view shows it and may stop it.
class TExportOperation : public TOperation {
public:
  TExportOperation(TdmMain& _Model, TMemTable& _Table)
      : TOperation(Text("pnlExportInProgress"), TTRead), m_Model(_Model), m_Table(_Table) {}
  // Left public so that the caller can read the built lines after the runner returns.
  QStringList m_Lines;

protected:
  TOperationResult Execute() override {
    const TPartsScope l_Parts(*this);
    // The users' export needs the app IDs first; if they cannot be read, the export ends as bad
    // input before any line is built.
    if (&m_Table == &m_Model.mdUser && !m_Model.GettAppiddForExport())
      return TOperationResult::BadInput(QStringLiteral("the app IDs could not be read"));
    SetMaximum(m_Table.RecordCount());
    const bool l_Complete = BuildTableCsvLines(m_Model, m_Table,
                                               [this](int _Row) {
                                                 SetPosition(_Row);
                                                 return !IsCancelled();
                                               },
                                               &m_Lines);
    return l_Complete ? TOperationResult::Success() : TOperationResult::Cancelled();
  }

private:
  TdmMain& m_Model;
  TMemTable& m_Table;
};

// Hands each checked line to the data model, which writes it to the module.
class TImportOperation : public TOperation {
public:
  TImportOperation(TdmMain& _Model, const QString& _TableName, TMemTable& _Table, const TImportFile& _File, int _Rows,
                   bool _Restore)
      : TOperation(Text("pnlImportInProgress"), TTWrite),
        m_Model(_Model), m_TableName(_TableName), m_Table(_Table), m_File(_File), m_Rows(_Rows), m_Restore(_Restore) {}
  // The file line of the row being loaded, read by the caller after a failure to name the line.
  int m_ErrorPos = 0;
  // Tells a failed lock apart from a refused line, since the two lead to different messages.
  bool m_LockFailed = false;

protected:
  TOperationResult Execute() override {
    const TPartsScope l_Parts(*this);
    // A restore of the installer settings counts a fixed 85 steps rather than rows.
    SetMaximum(m_Restore && m_TableName == c_Prop ? MaxDeviceSettingsSteps : m_Rows);
    if (!SendLock()) {
      m_LockFailed = true;
      return TOperationResult::BadInput(QStringLiteral("lock failed"));
    }
    // After each row the lock is sent again once more than c_LockRenewalMs have passed since the
    // last send, so a long import keeps the module locked.
    qint64 l_LockedAt = TClock::Elapsed();
    const TUserImportScope l_Users(m_Model, m_TableName);
    for (int i = 0; i < m_Rows; ++i) {
      // LineNumbers maps each row to its line in the file, so errors name the line as it appears
      // there.
      m_ErrorPos = m_File.LineNumbers[i];
      if (IsCancelled() || !LoadRow(i)) return Fail();
      SetPosition(i + 1);
      if (IsCancelled()) return Fail();
      if (TClock::Elapsed() - l_LockedAt > c_LockRenewalMs) {
        SendLock();
        l_LockedAt = TClock::Elapsed();
      }
    }
    // The installer settings are edited in place across all rows and posted once at the end.
    if (m_TableName == c_Prop && m_Table.IsEditing()) m_Table.Post();
    // A restore leaves the module locked here; only a plain import unlocks it.
    if (!m_Restore) SendUnLock();
    return TOperationResult::Success();
  }

private:
  static constexpr int MaxDeviceSettingsSteps = 85;

  bool LoadRow(int _Row) {
    QStringList l_Values = m_File.Rows[_Row];
    NormalizeFileDateTimes(m_Table, m_File.FieldList, &l_Values);
    const QStringList& l_Fields = m_File.FieldList;
    const bool l_First = _Row == 0;
    // The table code picks the loader, and l_First tells it whether this is the first row; any
    // code not named here, Prop included, goes to the installer settings.
    if (m_TableName == QLatin1String("SCH")) return m_Model.AppendShema(l_Fields, l_Values, l_First);
    if (m_TableName == QLatin1String("TCN")) return m_Model.AppendGlobalShema(l_Fields, l_Values, l_First);
    if (m_TableName == QLatin1String("USR")) return m_Model.AppendUser(l_Fields, l_Values, l_First);
    if (m_TableName == QLatin1String("APP")) return m_Model.AppendAppid(l_Fields, l_Values, l_First);
    // A text row needs at least its key and its text; a shorter row is refused.
    if (m_TableName == QLatin1String("LOC")) return l_Values.size() >= 2 && m_Model.ModifyLocalization(l_Values[0], l_Values[1]);
    return m_Model.UpdateDeviceSettings(l_Fields, l_Values);
  }

  // A line the module refused, or a cancel: nothing half-imported stays.
  TOperationResult Fail() {
    // An open edit is thrown away first so that it is not posted later.
    if (m_Table.IsEditing()) m_Table.Cancel();
    // The installer settings and the texts are set, not added: there is nothing to empty.
    if (m_TableName != c_Prop && m_TableName != QLatin1String("LOC")) {
      uint32_t l_ErrorCode = 0;
      EmptyTable(m_TableName, false, &m_Table, l_ErrorCode);
    }
    if (!m_Restore) SendUnLock();
    // The result follows the cancel state at this moment: Cancelled when a cancel stopped the run,
    // otherwise a refused line.
    return IsCancelled() ? TOperationResult::Cancelled() : TOperationResult::BadInput(QStringLiteral("line refused"));
  }

  TdmMain& m_Model;
  const QString m_TableName;
  TMemTable& m_Table;
  const TImportFile& m_File;
  const int m_Rows;
  const bool m_Restore;
};

void LogLine(const QString& _TableName, const QString& _FileName, int _Line, const QString& _Reason) {
  // Logs for example "TableName=USR FileName=users.csv Line=4", with the reason added after a
  // space when there is one.
  Log(ltError, c_ImportFailed,
      QStringLiteral("TableName=") + _TableName + QStringLiteral(" FileName=") + _FileName + QStringLiteral(" Line=") +
          QString::number(_Line) + (_Reason.isEmpty() ? QString() : QStringLiteral(" ") + _Reason));
}

bool ReadImportFile(const QString& _FileName, QByteArray* _Data, QString* _Error) {
  return ReadRegularFile(_FileName, c_MaxCsvFileBytes, *_Data, _Error);
}
}  // namespace

bool ExprotDatasetToCSV(TMemTable& _MemData, const QString& _FileName, bool _Backup) {
  TdmMain& l_Model = *dmMain();
  // The tables are recognised by address, comparing them with the model's own members.
  const bool l_Settings = &_MemData == &l_Model.mdDeviceSettings;
  // The installer settings hold the coded secrets, the users and app-ID files the app IDs
  // (digests of remote-programming passwords): their files are their owner's alone.
  const bool l_Secret = l_Settings || &_MemData == &l_Model.mdUser || &_MemData == &l_Model.mdAppids;
  TExportOperation l_Operation(l_Model, _MemData);
  // Backup exports report to the backup view, the installer settings quietly, and every other
  // table to the normal view.
  TProgressSink& l_View = _Backup ? ProgressFor(tmBackup) : l_Settings ? ProgressFor(tmSilent) : ProgressFor(tmNormal);
  const TOperationResult l_Result = OperationRunner().Run(l_Operation, l_View);
  // A cancelled export writes no file and still returns true, so no error is shown.
  if (l_Result.Status == TOperationStatus::osCancelled) return true;
  QString l_Error = l_Result.Succeeded() ? QString() : l_Result.Text();
  // The file is written only after every line has been built.
  if (l_Result.Succeeded() &&
      SaveFileAtomically(_FileName, CsvFileBytes(l_Operation.m_Lines), l_Secret ? faOwnerOnly : faDefault, &l_Error))
    return true;
  Log(ltError, QStringLiteral("ExprotDatasetToCSV # Failed"), l_Error);
  return false;
}

bool ExportDataset(TMemTable& _MemData, const QString& _Caption, const QString& _FileName) {
  QString l_FileName = _FileName;
  if (l_FileName.isEmpty()) {
    // Only when the name must be asked for: an empty table has nothing to export, and a refused
    // question is not a failure.
    if (_MemData.RecordCount() == 0) return true;
    l_FileName = AskFile(fdSave, _Caption, "pnlExportCaption");
    if (l_FileName.isEmpty()) return true;
  }
  // A given file name means a backup export, shown in the backup view; a name asked from the user
  // means a normal one.
  if (ExprotDatasetToCSV(_MemData, l_FileName, !_FileName.isEmpty())) return true;
  Log(ltError, QStringLiteral("ExportDataset #") + _MemData.Name(), QStringLiteral("The file was not written: ") + l_FileName);
  const bool l_Settings = &_MemData == &dmMain()->mdDeviceSettings;
  // A failure with the installer settings is shown as information; any other as an error.
  UserInterface().ShowMessage(l_Settings ? mtInfo : mtError, Text(l_Settings ? "pnlSaveToFileFailed" : "pnlExportError"));
  return false;
}

TImportResult ImportDatasetFromCSV(const QString& _TableName, TMemTable& _MemData, const QString& _FileName,
                                   const QString& _DefaultShema, const QString& _NonStopShema, bool _Migration,
                                   int& _ErrorPos, bool _Restore) {
  TdmMain& l_Model = *dmMain();
  _ErrorPos = 0;
  // A missing file imports nothing and counts as success, as with a backup member left out for an
  // empty table.
  if (!QFileInfo::exists(_FileName)) return irSuccess;
  QByteArray l_Data;
  QString l_Error;
  if (!ReadImportFile(_FileName, &l_Data, &l_Error)) {
    _ErrorPos = 1;
    LogLine(_TableName, _FileName, 1, l_Error);
    return irFailure;
  }
  const TImportFile l_File =
      _Migration ? ReadMigrationImport(l_Data, {_DefaultShema, _NonStopShema}) : ReadTableImport(l_Data);
  // A file that is not UTF-8 is logged and skipped as a success; only an import outside a restore
  // tells the user.
  if (l_File.Status == TImportFile::ifEncoding) {
    if (!_Restore) UserInterface().ShowMessage(mtInfo, Text("pnlFileEncodingError"));
    Log(ltError, c_ImportFailed,
        QStringLiteral("TableName=") + _TableName + QStringLiteral(" FileName=") + _FileName +
            QStringLiteral(" It isn't UTF8 encoded file."));
    return irSuccess;
  }
  if (l_File.Status == TImportFile::ifUnreadable) {
    _ErrorPos = l_File.ErrorLine;
    LogLine(_TableName, _FileName, _ErrorPos, l_File.Reason);
    return irFailure;
  }

  const TImportKind l_Kind = ImportKindOf(_TableName, l_Model.Settings.LEVEL.AsInteger());
  // The rows taken are the file's rows or the limit, whichever is smaller: 1500 rows with a limit
  // of 1000 import 1000, once the user agrees.
  const int l_Rows = static_cast<int>(std::min<qsizetype>(l_File.Rows.size(), l_Kind.RowLimit));
  if (l_File.Rows.size() > l_Kind.RowLimit) {
    const QString l_Limit = QString::number(l_Kind.RowLimit);
    const QString l_Label = l_Kind.KindLabel.isEmpty() ? QString() : TextBuffer().Text(l_Kind.KindLabel);
    // pnlManyData is filled with the limit, the kind's label and the limit again; any answer but
    // Yes declines the whole import.
    if (UserInterface().ShowMessage(mtQuery, FillPlaceholders(Text("pnlManyData"), {l_Limit, l_Label, l_Limit})) != mrYes)
      return irDeclined;
  }

  // Nothing is erased or sent before every line to be imported has passed the loaders' rules.
  TImportFile l_Checked = l_File;
  l_Checked.Rows = l_File.Rows.mid(0, l_Rows);
  // Only the first error found is returned to the caller and logged.
  const QList<TImportLineError> l_Errors = CheckImportRows(_TableName, l_Checked, l_Model, !l_Model.IsConnected(), l_Rows);
  if (!l_Errors.isEmpty()) {
    _ErrorPos = l_Errors.first().Line;
    LogLine(_TableName, _FileName, _ErrorPos, l_Errors.first().Reason);
    return irFailure;
  }

  TImportOperation l_Operation(l_Model, _TableName, _MemData, l_Checked, l_Rows, _Restore);
  TProgressSink& l_View = _Restore ? ProgressFor(tmBackup) : _TableName == c_Prop ? ProgressFor(tmSilent) : ProgressFor(tmNormal);
  // Controls are turned off around the run and back on whatever its result.
  _MemData.DisableControls();
  const TOperationResult l_Result = OperationRunner().Run(l_Operation, l_View);
  _MemData.EnableControls();
  if (l_Result.Succeeded()) return irSuccess;
  if (l_Operation.m_LockFailed) {
    // -1 marks a lock failure: ImportDatasetOutcome shows no line error for a negative position,
    // and only a plain import shows the lock message.
    _ErrorPos = -1;
    if (!_Restore) UserInterface().ShowMessage(mtInfo, Text("pnlLockError"));
    return irFailure;
  }
  _ErrorPos = l_Operation.m_ErrorPos > 0 ? l_Operation.m_ErrorPos : 1;
  LogLine(_TableName, _FileName, _ErrorPos, l_Result.Text());
  return irFailure;
}

TImportResult ImportDatasetOutcome(const QString& _TableName, TMemTable& _MemData, const QString& _DefaultShema,
                                   const QString& _NonStopShema, const QString& _FileName, bool _Migration,
                                   const QString& _Caption, bool _Restore) {
  QString l_FileName = _FileName;
  if (l_FileName.isEmpty()) {
    l_FileName = AskFile(fdOpen, _Caption, "pnlImportCaption");
    // Refusing the file question declines the import; it is not a failure.
    if (l_FileName.isEmpty()) return irDeclined;
  }
  int l_ErrorPos = 0;
  const TImportResult l_Result =
      ImportDatasetFromCSV(_TableName, _MemData, l_FileName, _DefaultShema, _NonStopShema, _Migration, l_ErrorPos, _Restore);
  if (l_Result != irFailure) return l_Result;
  // A restore shows no message here, and neither does a lock failure, whose message was already
  // shown.
  if (!_Restore && l_ErrorPos >= 0) {
    if (_TableName == c_Prop)
      UserInterface().ShowMessage(mtInfo, Text("pnlImportPropFailed"));
    else
      UserInterface().ShowMessage(mtError, FillPlaceholders(Text("pnlImportError"), {QString::number(l_ErrorPos)}), true);
  }
  return irFailure;
}

bool ImportDataset(const QString& _TableName, TMemTable& _MemData, const QString& _DefaultShema,
                   const QString& _NonStopShema, const QString& _FileName, bool _Migration, const QString& _Caption,
                   bool _Restore) {
  // Success and a declined import both return true; only a failure returns false.
  return ImportDatasetOutcome(_TableName, _MemData, _DefaultShema, _NonStopShema, _FileName, _Migration, _Caption,
                              _Restore) != irFailure;
}
