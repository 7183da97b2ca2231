/*
 * Turns a data-model table into CSV lines, and reads the date-time forms that files carry. Values
 * are read by row and field position, so the table's cursor and scroll handlers stay untouched.
 * The users table gets an extra APPIDS column, built in one pass over the app-ID table, whose
 * filter is lifted around that pass and then restored. For installer settings, the secret and zone
 * fields are dropped. The header and every row use the same VisibleFields list, so the columns
 * line up. ParseFileDateTime and NormalizeFileDateTimes turn foreign date forms into the module's
 * own text before the loaders see them.
 */
#include "files/TableCsv.h"

#include <QDateTime>
#include <QHash>
#include <QScopedValueRollback>

#include "files/CsvText.h"
#include "model/DateTimeValue.h"
#include "model/MainDM.h"
#include "model/records/RecordText.h"

namespace {
const QString c_True = QStringLiteral("1");
const QString c_False = QStringLiteral("0");
const QString c_AppidEntrySeparator = QStringLiteral(",");
const QString c_AppidListSeparator = QStringLiteral("|");

// A value read by position, without moving the cursor: no scroll handler runs per row.
QString ValueText(TMemTable& _Table, int _Row, int _Field) {
  // An invalid value, such as a null field, becomes an empty cell.
  const QVariant l_Value = _Table.ValueAt(_Row, _Field);
  if (!l_Value.isValid()) return {};
  switch (_Table.FieldDef(_Field).m_Type) {
    // Booleans are written as "1" or "0" and date-times in the module's text form; everything else
    // uses QVariant's string conversion.
    case ftBoolean: return l_Value.toBool() ? c_True : c_False;
    case ftDateTime: return ModuleDateTimeText(l_Value.toDouble());
    default: return l_Value.toString();
  }
}

// Each user's app-ID list text, by user name, from one pass over every app ID.
QHash<QString, QString> AppidListsByUser(TdmMain& _Model) {
  TMemTable& l_Appids = _Model.mdAppids;
  // The filter is lifted so that every app ID counts, not only the shown ones.
  const bool l_WasFiltered = l_Appids.Filtered();
  if (l_WasFiltered) l_Appids.SetFiltered(false);
  const TAppidsFields& l_Fields = _Model.Appids;
  QHash<QString, QStringList> l_Entries;
  for (int l_Row = 0; l_Row < l_Appids.RecordCount(); ++l_Row) {
    // Example: a user with two app IDs gets "id1,name1,ring1,err1|id2,name2,ring2,err2". The
    // fields of an entry are joined by ",", the entries by "|", and table order is kept.
    l_Entries[l_Appids.ValueAt(l_Row, l_Fields.USER_NAME.Index()).toString()]
        << QStringList{ValueText(l_Appids, l_Row, l_Fields.APP_ID.Index()), ValueText(l_Appids, l_Row, l_Fields.NAME.Index()),
                       ValueText(l_Appids, l_Row, l_Fields.RING.Index()),
                       ValueText(l_Appids, l_Row, l_Fields.PUSH_ERROR.Index())}
               .join(c_AppidEntrySeparator);
  }
  if (l_WasFiltered) l_Appids.SetFiltered(true);
  QHash<QString, QString> l_Lists;
  for (auto l_It = l_Entries.cbegin(); l_It != l_Entries.cend(); ++l_It) l_Lists.insert(l_It.key(), l_It.value().join(c_AppidListSeparator));
  return l_Lists;
}

// Installer settings that never go into a file: the plain password and the module's own
// time-zone and camera twins.
bool IsHiddenSetting(TdmMain& _Model, TMemTable& _Table, int _Field) {
  // Only the installer settings table has hidden fields.
  if (&_Table != &_Model.mdDeviceSettings) return false;
  const TDeviceSettingsFields& l_Fields = _Model.DeviceSettings;
  for (const TMemField l_Hidden : {l_Fields.SMTP_PASSWORD, l_Fields.CAM1_CODED, l_Fields.CAM2_CODED, l_Fields.TIME_ZONE_SHIFT,
                                   l_Fields.DAYLIGHT, l_Fields.DAYLIGHT_BEGIN, l_Fields.DAYLIGHT_END})
    if (l_Hidden.Index() == _Field) return true;
  return false;
}

std::vector<int> VisibleFields(TdmMain& _Model, TMemTable& _Table) {
  std::vector<int> l_Fields;
  for (int i = 0; i < _Table.FieldCount(); ++i)
    if (_Table.Field(i).Visible() && !IsHiddenSetting(_Model, _Table, i)) l_Fields.push_back(i);
  return l_Fields;
}
}  // namespace

QStringList CsvHeaderNames(TdmMain& _Model, TMemTable& _Table) {
  QStringList l_Names;
  for (const int l_Field : VisibleFields(_Model, _Table)) l_Names << _Table.FieldDef(l_Field).m_Name;
  // Added last, matching the value appended after each row in BuildTableCsvLines.
  if (&_Table == &_Model.mdUser) l_Names << c_AppidsColumn;
  return l_Names;
}

bool BuildTableCsvLines(TdmMain& _Model, TMemTable& _Table, const std::function<bool(int)>& _Progress,
                        QStringList* _Lines) {
  const bool l_Users = &_Table == &_Model.mdUser;
  const QHash<QString, QString> l_Appids = l_Users ? AppidListsByUser(_Model) : QHash<QString, QString>();
  const std::vector<int> l_Fields = VisibleFields(_Model, _Table);
  // Read for every table but used only for users.
  const int l_NameField = _Model.User.NAME.Index();
  _Lines->clear();
  // One header line plus one line per row.
  _Lines->reserve(_Table.RecordCount() + 1);
  *_Lines << CsvLineText(CsvHeaderNames(_Model, _Table));
  QStringList l_Values;
  for (int l_Row = 0; l_Row < _Table.RecordCount(); ++l_Row) {
    l_Values.clear();
    for (const int l_Field : l_Fields) l_Values << ValueText(_Table, l_Row, l_Field);
    // A user with no app ID gets an empty last cell, because QHash::value returns an empty string
    // for a missing key.
    if (l_Users) l_Values << l_Appids.value(_Table.ValueAt(l_Row, l_NameField).toString());
    *_Lines << CsvLineText(l_Values);
    // Progress gets the 1-based row count. On false, _Lines holds the header and the rows written
    // so far.
    if (_Progress && !_Progress(l_Row + 1)) return false;
  }
  return true;
}

bool ParseFileDateTime(const QString& _Text, double* _Value) {
  // The module's own form is tried first; the other forms only if it fails.
  if (ParseModuleDateTime(_Text, _Value)) return true;
  const QString l_Text = _Text.trimmed();
  // Forms are tried in order: ISO with milliseconds, a space with seconds, a space without
  // seconds, then a date alone at midnight. For example, "yyyy-MM-dd HH:mm" text fails the first
  // two and matches the third.
  QDateTime l_Moment = QDateTime::fromString(l_Text, Qt::ISODateWithMs);
  if (!l_Moment.isValid()) l_Moment = QDateTime::fromString(l_Text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  if (!l_Moment.isValid()) l_Moment = QDateTime::fromString(l_Text, QStringLiteral("yyyy-MM-dd HH:mm"));
  if (!l_Moment.isValid()) {
    const QDate l_Date = QDate::fromString(l_Text, Qt::ISODate);
    if (l_Date.isValid()) l_Moment = QDateTime(l_Date, QTime(0, 0));
  }
  if (!l_Moment.isValid()) return false;
  // An ISO time carrying UTC or an offset is moved to local time, so the stored value is always
  // local.
  if (l_Moment.timeSpec() != Qt::LocalTime) l_Moment = l_Moment.toLocalTime();
  const double l_Result = QDateTimeToDateTimeValue(l_Moment);
  // A moment that IsDateTimeSet rejects counts as unreadable.
  if (!IsDateTimeSet(l_Result)) return false;
  *_Value = l_Result;
  return true;
}

void NormalizeFileDateTimes(TMemTable& _Table, const QStringList& _FieldList, QStringList* _Values) {
  // Only as many pairs as both lists hold; surplus names or values are left alone.
  const qsizetype l_Count = std::min(_FieldList.size(), _Values->size());
  for (qsizetype i = 0; i < l_Count; ++i) {
    const int l_Field = _Table.FieldIndex(_FieldList[i]);
    // Unknown field names, fields that are not date-times and empty values are left as they are.
    if (l_Field < 0 || _Table.FieldDef(l_Field).m_Type != ftDateTime || (*_Values)[i].isEmpty()) continue;
    double l_Moment = 0;
    // A value no form reads keeps its text for the loader to judge.
    if (ParseFileDateTime((*_Values)[i], &l_Moment)) (*_Values)[i] = ModuleDateTimeText(l_Moment);
  }
}
