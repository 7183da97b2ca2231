/*
 * Turns an import file's bytes into a TImportFile: a field list, the data rows, the file line
 * number of each row, and a per-row error. Ordinary table files go through the CSV reader, with
 * their header as the field list. Old-version user lists are split on commas and mapped onto a
 * fixed list of current user fields, with the schemas chosen from TMigrationShemas. ImportKindOf
 * supplies, per table code, the row limit and a text entry used with it.
 */
#include "files/ImportFile.h"

#include <QRegularExpression>
#include <QStringConverter>

#include "files/CsvText.h"
#include "model/TextBuffer.h"

namespace {
// The user limit depends on the capacity level: level 0 allows 20 users and level 1 allows 1000.
constexpr int c_SmallModuleLevel = 0;
constexpr int c_LargeModuleLevel = 1;
constexpr int c_SmallModuleUsers = 20;
constexpr int c_LargeModuleUsers = 1000;
// The highest part index used is 5, so a line needs six parts.
constexpr qsizetype c_MigrationMinParts = 6;
enum TMigrationPart { mpPhone = 1, mpName = 2, mpOutputs = 3, mpRole = 4, mpNonStop = 5 };
// Split on ';', the trailing separator gives eight names, the last one empty, matching the eight
// values MapMigrationLine builds.
const QString c_MigrationFields = QStringLiteral("PHONE_NUMBER;NAME;OUT1;OUT2;USER_ROLE;SHEMA_CAPTION;RECORDER_PHONENUMBER;");

QString OneZero(bool _Value) { return _Value ? QStringLiteral("1") : QStringLiteral("0"); }

// Byte-order-mark detection (UTF-8, UTF-16), else the system's code page.
QString DecodeWithBom(const QByteArray& _Data) {
  const std::optional<QStringConverter::Encoding> l_Encoding = QStringConverter::encodingForData(_Data);
  QStringDecoder l_Decoder(l_Encoding.value_or(QStringConverter::System));
  return l_Decoder.decode(_Data);
}
}  // namespace

TImportKind ImportKindOf(const QString& _TableName, int _Level) {
  if (_TableName == QLatin1String("SCH")) return {50, QStringLiteral("pnlShema")};
  if (_TableName == QLatin1String("TCN")) return {20, QStringLiteral("pnlGlobalShema")};
  if (_TableName == QLatin1String("LOC")) return {1000, QStringLiteral("pnlLocalization")};
  if (_TableName == QLatin1String("APP")) return {10000, {}};
  // A USR code with any other level, and any unknown code, falls through to the last entry with a
  // limit of 1.
  if (_TableName == QLatin1String("USR")) {
    if (_Level == c_SmallModuleLevel) return {c_SmallModuleUsers, QStringLiteral("pnlUser")};
    if (_Level == c_LargeModuleLevel) return {c_LargeModuleUsers, QStringLiteral("pnlUser")};
  }
  return {1, QStringLiteral("pnlDeviceSettings")};
}

TImportFile ReadTableImport(const QByteArray& _Data) {
  TImportFile l_File;
  const TCsvReadResult l_Read = ReadCsvBytes(_Data);
  if (l_Read.Status == TCsvReadResult::crNotUtf8 || (l_Read.Status == TCsvReadResult::crOk && l_Read.Lines.size() < 2)) {
    l_File.Status = TImportFile::ifEncoding;
    return l_File;
  }
  if (l_Read.Status != TCsvReadResult::crOk) {
    l_File.Status = TImportFile::ifUnreadable;
    l_File.ErrorLine = std::max(1, l_Read.ErrorLine);
    l_File.Reason = l_Read.Reason;
    return l_File;
  }
  l_File.FieldList = l_Read.Lines.first();
  l_File.Rows = l_Read.Lines.mid(1);
  for (int i = 0; i < l_File.Rows.size(); ++i) {
    l_File.LineNumbers << i + 2;
    l_File.RowErrors << QString();
  }
  return l_File;
}

QStringList MigrationFieldList() { return c_MigrationFields.split(QLatin1Char(c_CsvSeparator)); }

bool MapMigrationLine(const QString& _Line, const TMigrationShemas& _Shemas, QStringList* _Values) {
  const QStringList l_Parts = _Line.split(QLatin1Char(','));
  // Fewer than six parts returns false with *_Values untouched. Part 0 is never read.
  if (l_Parts.size() < c_MigrationMinParts) return false;
  const QString& l_Outputs = l_Parts[mpOutputs];
  // For example, the parts "0,P,N,A,,X" give phone P, name N, OUT1 1, OUT2 0, role U, the non-stop
  // schema plus a trailing comma, and the pnlRemoter text as recorder.
  const QString l_Shema = l_Parts[mpNonStop].contains(QLatin1Char('X')) ? _Shemas.NonStopShema : _Shemas.DefaultShema;
  *_Values = QStringList{l_Parts[mpPhone],
                         l_Parts[mpName],
                         OneZero(l_Outputs.contains(QLatin1Char('A'))),
                         OneZero(l_Outputs.contains(QLatin1Char('B'))),
                         l_Parts[mpRole].contains(QLatin1Char('X')) ? QStringLiteral("M") : QStringLiteral("U"),
                         l_Shema + QLatin1Char(','),
                         TextBuffer().Text(QStringLiteral("pnlRemoter")),
                         QString()};
  return true;
}

TImportFile ReadMigrationImport(const QByteArray& _Data, const TMigrationShemas& _Shemas) {
  TImportFile l_File;
  l_File.FieldList = MigrationFieldList();
  if (_Data.size() > c_MaxCsvFileBytes) {
    l_File.Status = TImportFile::ifUnreadable;
    l_File.ErrorLine = 1;
    l_File.Reason = QStringLiteral("file larger than %1 bytes").arg(c_MaxCsvFileBytes);
    return l_File;
  }
  static const QRegularExpression s_LineEnd(QStringLiteral("\r\n|\n|\r"));
  QStringList l_Lines = DecodeWithBom(_Data).split(s_LineEnd);
  if (!l_Lines.isEmpty() && l_Lines.last().isEmpty()) l_Lines.removeLast();
  if (l_Lines.size() < 2) {
    l_File.Status = TImportFile::ifEncoding;
    return l_File;
  }
  for (int i = 1; i < l_Lines.size(); ++i) {
    QStringList l_Values;
    const bool l_Mapped = MapMigrationLine(l_Lines[i], _Shemas, &l_Values);
    l_File.Rows << l_Values;
    l_File.RowErrors << (l_Mapped ? QString() : QStringLiteral("fewer than six comma-separated parts"));
    l_File.LineNumbers << i + 1;
  }
  return l_File;
}
