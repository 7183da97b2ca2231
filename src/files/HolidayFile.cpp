// The holiday file: "EVENT", then one date per holiday in store order, CR LF after each
// line, in the system's code page (the content is ASCII).
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringConverter>

#include "base/Logger.h"
#include "base/RegularFile.h"
#include "base/SaveFile.h"
#include "base/UserInterface.h"
#include "files/CsvText.h"
#include "files/ExportImport.h"
#include "files/ImportCheck.h"
#include "link/DataTransfer.h"
#include "model/MainDM.h"
#include "model/TextBuffer.h"
#include "transfer/DataTransferDlg.h"

namespace {
const QString c_HolidayHeader = QStringLiteral("EVENT");
const QString c_HolidayDateFormat = QStringLiteral("yyyy.MM.dd");

QString Text(const char* _Entry) { return TextBuffer().Text(QString::fromLatin1(_Entry)); }

// Decodes by byte-order mark (UTF-8 or UTF-16), else in the system's code page, and splits at CR
// LF, LF or CR. A final line end leaves an empty last piece, which is dropped: header plus one
// date plus CR LF splits into three pieces and returns two lines.
QStringList HolidayFileLines(const QByteArray& _Data) {
  const std::optional<QStringConverter::Encoding> l_Encoding = QStringConverter::encodingForData(_Data);
  QStringDecoder l_Decoder(l_Encoding.value_or(QStringConverter::System));
  // CR LF comes first in the pattern so it counts as one break; otherwise its CR and LF would each
  // split and add an empty line.
  static const QRegularExpression s_LineEnd(QStringLiteral("\r\n|\n|\r"));
  QStringList l_Lines = QString(l_Decoder.decode(_Data)).split(s_LineEnd);
  if (!l_Lines.isEmpty() && l_Lines.last().isEmpty()) l_Lines.removeLast();
  return l_Lines;
}
}  // namespace

bool ReadHolidayFile(const QString& _FileName, QList<QDate>* _Dates, TImportLineError* _Error) {
  QByteArray l_Data;
  QString l_ReadError;
  if (!ReadRegularFile(_FileName, c_MaxCsvFileBytes, l_Data, &l_ReadError)) {
    *_Error = {1, l_ReadError};
    return false;
  }
  const QStringList l_Lines = HolidayFileLines(l_Data);
  for (qsizetype i = 1; i < l_Lines.size(); ++i) {
    const QDate l_Date = QDate::fromString(l_Lines[i].trimmed().left(c_HolidayDateFormat.size()), c_HolidayDateFormat);
    if (!l_Date.isValid()) {
      *_Error = {static_cast<int>(i) + 1, QStringLiteral("not a date")};
      return false;
    }
    *_Dates << l_Date;
  }
  return true;
}

// The whole text is built in memory and then encoded in the system's code page before the one
// write. The second parameter is not used. A failure is only logged; the caller shows the message.
bool ExportSchedulerStorageToCSV(const QString& _FileName, bool) {
  const THolidayStore& l_Store = dmMain()->Holidays();
  QString l_Text = c_HolidayHeader + QStringLiteral("\r\n");
  for (int i = 0; i < l_Store.Count(); ++i)
    l_Text += l_Store.Entry(i).m_Date.toString(c_HolidayDateFormat) + QStringLiteral("\r\n");
  QStringEncoder l_Encoder(QStringConverter::System);
  QString l_Error;
  if (SaveFileAtomically(_FileName, l_Encoder.encode(l_Text), &l_Error)) return true;
  Log(ltError, QStringLiteral("ExportSchedulerStorageToCSV # Failed"), l_Error);
  return false;
}

bool ExportSchedulerStorage(const QString& _FileName) {
  QString l_FileName = _FileName;
  if (l_FileName.isEmpty()) {
    // With no name given, the user is asked. A cancelled dialog returns true: nothing was written,
    // and that is not a failure.
    l_FileName = UserInterface().AskFileName(fdSave, Text("pnlExportCaption"),
                                             Text("pnlCSVFileType") + QStringLiteral(" (*.csv);;") + Text("pnlAllFileTypes") +
                                                 QStringLiteral(" (*.*)"),
                                             QStringLiteral("csv"));
    if (l_FileName.isEmpty()) return true;
  }
  if (ExportSchedulerStorageToCSV(l_FileName, !_FileName.isEmpty())) return true;
  UserInterface().ShowMessage(mtError, Text("pnlExportError"));
  return false;
}

bool ImportSchedulerStorageFromCSV(const QString& _FileName, bool _Restore) {
  // A missing file counts as nothing to import and succeeds.
  if (!QFileInfo::exists(_FileName)) return true;
  // Every date is read before the module's holidays go.
  QList<QDate> l_Dates;
  TImportLineError l_Error;
  // The dates are read and checked before the lock is taken, so a bad file never empties the
  // module's holiday table.
  if (!ReadHolidayFile(_FileName, &l_Dates, &l_Error)) {
    Log(ltError, QStringLiteral("ImportSchedulerStorageFromCSV # Failed"),
        QStringLiteral("FileName=%1 Line=%2 %3").arg(_FileName).arg(l_Error.Line).arg(l_Error.Reason));
    return false;
  }
  if (!SendLock()) {
    if (!_Restore) UserInterface().ShowMessage(mtInfo, Text("pnlLockError"));
    return false;
  }
  // Order: empty the module's table, clear the local holidays, recreate each date without sending,
  // then send all of them at once. The result is that of the send.
  uint32_t l_ErrorCode = 0;
  EmptyTable(QStringLiteral("THL"), false, nullptr, l_ErrorCode);
  TdmMain& l_Model = *dmMain();
  l_Model.ClearHolidays();
  for (const QDate& l_Date : l_Dates) l_Model.CreateHoliday(l_Date, false);
  const bool l_Sent = ApppendHolidays(false);
  // With _Restore the lock is left held after the import.
  if (!_Restore) SendUnLock();
  return l_Sent;
}

bool ImportSchedulerStorage() {
  const QString l_FileName = UserInterface().AskFileName(
      fdOpen, Text("pnlImportCaption"),
      Text("pnlCSVFileType") + QStringLiteral(" (*.csv);;") + Text("pnlAllFileTypes") + QStringLiteral(" (*.*)"),
      QStringLiteral("csv"));
  // A cancelled dialog does nothing and returns true.
  if (l_FileName.isEmpty()) return true;
  if (ImportSchedulerStorageFromCSV(l_FileName, false)) return true;
  UserInterface().ShowMessage(mtError, FillPlaceholders(Text("pnlImportError"), {QString()}));
  return false;
}
