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
