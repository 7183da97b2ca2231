#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class TMemTable;
class TdmMain;

// The lines of a table file, from a table of the data model.

// The extra last column of the users' file: each user's app-ID list.
inline const QString c_AppidsColumn = QStringLiteral("APPIDS");

// The names of the header line: the table's visible fields in field order (for mdUser
// followed by "APPIDS").
QStringList CsvHeaderNames(TdmMain& _Model, TMemTable& _Table);

// Every line of the file, header first, rows in table order; the current row, the filter
// and the contents of the tables stay as they are. _Progress is told the number of each row
// written and returns false to stop; the lines are then incomplete and the caller drops them.
bool BuildTableCsvLines(TdmMain& _Model, TMemTable& _Table, const std::function<bool(int)>& _Progress,
                        QStringList* _Lines);

// A date and time as files carry it: the program's own form "yyyy.MM.dd. HH:mm:ss", with or
// without the "." after the day, ISO 8601, "yyyy-MM-dd HH:mm:ss", or a date alone; the
// same whatever the system's locale. An ISO time with an offset is taken to local time.
bool ParseFileDateTime(const QString& _Text, double* _Value);

// The values of a file line whose field (by the header's names) is a date and time, put
// into the form the data model's loaders read; a value no form reads stays as it is.
void NormalizeFileDateTimes(TMemTable& _Table, const QStringList& _FieldList, QStringList* _Values);
