#pragma once
#include <QDate>
#include <QDateTime>
#include <QTime>

// Moments as the tables and the module records hold them: a day count with the time
// of day as fraction, zero at 1899-12-30 00:00. A value of 0 or less means unset.
// Values are wall-clock time without a zone; conversions keep date and time of day
// as they are and round to the millisecond.

bool IsDateTimeSet(double _Value);

// The local QDateTime of a day count; invalid when the value is unset.
QDateTime DateTimeValueToQDateTime(double _Value);
// The day count of a moment's date and time of day; 0 for an invalid moment.
double QDateTimeToDateTimeValue(const QDateTime& _Value);

double EncodeDateTimeValue(const QDate& _Date, const QTime& _Time = QTime(0, 0));
QDate DateTimeValueToDate(double _Value);
QTime DateTimeValueToTime(double _Value);

// Times of day alone are stored on 2000-01-01.
double TimeOfDayToDateTimeValue(const QTime& _Time);

// "yyyy.MM.dd. HH:mm:ss", without the time at exactly midnight; empty when unset.
QString DateTimeValueToText(double _Value);
// Reads year.month.day with "." separators (a trailing "." allowed), optionally
// followed by a blank and hours:minutes[:seconds]. Returns false on anything else.
bool TextToDateTimeValue(const QString& _Text, double* _Value);

// The date part of a date-time pattern such as "YYYY.MM.DD. hh:mm:ss" or "DD/MM/YYYY
// hh:mm:ss": the text up to the first blank.
QString DatePartOfPattern(const QString& _Pattern);
// _Date written by such a date part: runs of Y, M and D (either case) are the year
// (two letters: its last two digits), month and day, zero-filled to the run's length;
// "/" is _Separator; anything else is copied.
QString FormatDateByPattern(const QDate& _Date, const QString& _Pattern, QChar _Separator);
// The separator of the system's short date format ("/" when it shows none).
QChar SystemDateSeparator();
