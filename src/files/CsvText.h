#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The table file: UTF-8 with a byte-order mark, ";" between values, CR LF after every
// line. A value holding ";", CR or LF, or starting with a double quote, is written in
// double quotes with its quotes doubled, so every value comes back as it went out; any
// other value is written as it is, so a file without such values has no quotes at all.

inline constexpr char c_CsvSeparator = ';';
// Files and lines beyond these are refused unread: no table of the module comes near.
inline constexpr qsizetype c_MaxCsvFileBytes = 64 * 1024 * 1024;
inline constexpr qsizetype c_MaxCsvLineChars = 64 * 1024;

// One value as it is written.
QString CsvValueText(const QString& _Value);
// One line of values, without its line end.
QString CsvLineText(const QStringList& _Values);
// The whole file from its lines: byte-order mark, CR LF after each line.
QByteArray CsvFileBytes(const QStringList& _Lines);

// A file read back: its lines (header first), each split into its values.
struct TCsvReadResult {
  enum TStatus { crOk, crNotUtf8, crTooLarge, crMalformed };
  TStatus Status = crOk;
  QList<QStringList> Lines;
  int ErrorLine = 0;  // the line of a malformed or too long line (the first is 1)
  QString Reason;
};

// Reads a table file strictly as UTF-8 (a byte-order mark is skipped). Linear in the
// size; a line ends at CR LF, LF or CR outside quotes; a last line without a line end
// counts. A quote inside an unquoted value is taken as it is; a quoted value must end
// with its quote followed by ";" or the line end.
TCsvReadResult ReadCsvBytes(const QByteArray& _Data);

// Strict UTF-8 decoding: false for any invalid sequence. A byte-order mark is skipped.
bool DecodeStrictUtf8(const QByteArray& _Data, QString* _Text);
