#pragma once
#include <QDate>
#include <QString>

#include "model/records/RecordText.h"

// The holiday records ("THL"): a holiday travels as its date "yyyy.MM.dd".

// "yyyy.MM.dd".
QString HolidayDateText(const QDate& _Date);
// Year.month.day with "." separators, a trailing "." allowed, digits only (a four-digit
// year, one or two for month and day); false (reason in _Error) on anything else.
bool ParseHolidayDate(const QString& _Text, QDate* _Date, QString* _Error);
// The date of a holiday record from the module ("<index><date>") or of an imported line
// (the date alone, or a comma-separated line whose first value is the date).
bool ReadHolidayRecord(const QString& _Definition, QDate* _Date, QString* _Error);

// "THL.ADD:<date=...>" and "THL.DEL:<date=...>"; empty for an invalid date.
QString BuildHolidayAddRecord(const QDate& _Date);
QString BuildHolidayDeleteRecord(const QDate& _Date);
