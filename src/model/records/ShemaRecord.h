#pragma once
#include <QString>
#include <QStringList>
#include <QTime>
#include <array>

#include "base/CommonTypes.h"
#include "model/MainDMFields.h"
#include "model/records/RecordText.h"

// The records of both kinds of weekly schema: access schemas ("SCH", table mdShemas) and
// timed-control schemas ("TCN", table mdGlobalShemas, which also switch the outputs).

enum TShemaKind { skAccess, skTimedControl };

// Monday to Sunday, then the holiday window.
inline constexpr int ShemaDayCount = 8;
// The most schemas of each kind a module holds.
inline constexpr int MaxShemaCount = 50;
inline constexpr int MaxGlobalShemaCount = 10;

// The fields of one day: its window as two times of day and the window's display text.
struct TShemaDayFields {
  TMemField m_Begin;
  TMemField m_End;
  TMemField m_Text;
};

// The fields both schema tables share; the outputs exist only for timed-control schemas.
// Handles are light, so functions that assign take the set by value.
struct TShemaFieldSet {
  TShemaKind m_Kind = skAccess;
  TMemField m_Name;
  std::array<TShemaDayFields, ShemaDayCount> m_Days;
  TMemField m_Out1;
  TMemField m_Out2;
};
TShemaFieldSet ShemaFieldSet(TShemasFields& _Fields);
TShemaFieldSet ShemaFieldSet(TGlobalShemasFields& _Fields);

// A timed control's output: "1" switched during the windows, "0" not.
bool ParseShemaOutput(const QString& _Text, qint32* _Value);

// "SCH" or "TCN".
QString ShemaRecordPrefix(TShemaKind _Kind);

// One day's window "HH:MM-HH:MM": hours and minutes from characters 1-2, 4-5, 7-8 and 10-11.
struct TShemaWindow {
  QTime m_Begin;
  QTime m_End;
};
// False (with the reason in _Error) for a text that is too short or whose four numbers are
// not two decimal digits each, an hour of 0 to 23 and a minute of 0 to 59.
bool ParseShemaWindow(const QString& _Text, TShemaWindow* _Window, QString* _Error);
// "HH:MM-HH:MM" of two times of day held as day counts.
QString ShemaWindowText(double _Begin, double _End);

// Every day the same window (new rows).
void SetShemaWindows(TShemaFieldSet _Fields, const QTime& _Begin, const QTime& _End);
// Every day's display text from its two times.
void CalcShemaDayTexts(TShemaFieldSet _Fields);
// Every day's two times from its display text; stops at the first malformed one.
bool SetShemaWindowsFromTexts(TShemaFieldSet _Fields, QString* _Error);

// Fills the row being edited from a record read from the module (already split): the name
// (part 1), the eight windows (parts 2 to 9) and, for a timed-control record that carries
// them, the outputs (parts 10 and 11, each 0 or 1). False with the reason on a malformed
// record; the row may then be partly filled.
bool ReadShemaRecord(const QStringList& _Parts, TShemaFieldSet _Fields, QString* _Error);

// The add ("R" after ADD for the fast method) or modify record of the current row. Empty
// when refused; _Refusal tells why.
QString BuildShemaRecord(const TShemaFieldSet& _Fields, TEditState _EditState, bool _FastMethod,
                         TRecordRefusal* _Refusal);
// The delete record of the schema named _Name.
QString BuildShemaDeleteRecord(TShemaKind _Kind, const QString& _Name, TRecordRefusal* _Refusal);
