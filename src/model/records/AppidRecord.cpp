/*
 * Converts app-ID rows to and from the module's record text, and to and from the comma-joined
 * entry kept in a user's app-ID list. ReadAppidRecord takes already split parts by fixed position.
 * The builders write add, modify and delete records keyed by user name and app ID.
 * AppidListEntryParts undoes AppidListEntry and puts its values at the positions ReadAppidRecord
 * reads.
 */
#include "model/records/AppidRecord.h"

#include "model/records/RecordFields.h"

namespace {
const QChar c_EntrySeparator = QLatin1Char(',');

// Positions of the fields in a received record.
enum TAppidPart { apUserName = 1, apAppId, apName, apRing, apPushError };

// Values of a list entry: app ID, name, ring, push error.
constexpr int c_EntryValues = 4;
}  // namespace

bool ReadAppidRecord(const QStringList& _Parts, TAppidsFields& _Appid, QString* _Error) {
  if (_Parts.size() < c_AppidRecordParts) {
    if (_Error) *_Error = QStringLiteral("App ID record of %1 parts, %2 needed").arg(_Parts.size()).arg(c_AppidRecordParts);
    return false;
  }
  // The chain stops at the first field that refuses its part. Fields before it are already set,
  // later ones keep their values, and _Error names the refusing field.
  return SetRecordText(_Appid.USER_NAME, _Parts[apUserName], _Error) && SetRecordText(_Appid.APP_ID, _Parts[apAppId], _Error) &&
         SetRecordText(_Appid.NAME, _Parts[apName], _Error) && SetRecordFlag(_Appid.RING, _Parts[apRing], _Error) &&
         SetRecordFlag(_Appid.PUSH_ERROR, _Parts[apPushError], _Error);
}

TRecordBuilder BuildAppidRecord(const TAppidsFields& _Appid, TEditState _EditState) {
  const bool l_New = _EditState == StateInsert;
  TRecordBuilder l_Record(l_New ? QStringLiteral("APP.ADD:") : QStringLiteral("APP.MOD:"));
  l_Record.Group(QStringLiteral("uname"), _Appid.USER_NAME).Group(QStringLiteral("appid"), _Appid.APP_ID);
  // Only a modify record marks where its key groups (user name and app ID) end; an insert has no
  // key part.
  if (!l_New) l_Record.KeyEnd();
  l_Record.Group(QStringLiteral("hwname"), _Appid.NAME);
  AddFlagGroup(l_Record, QStringLiteral("ring"), _Appid.RING);
  AddFlagGroup(l_Record, QStringLiteral("pushe"), _Appid.PUSH_ERROR);
  return l_Record;
}

TRecordBuilder BuildAppidDeleteRecord(const TAppidsFields& _Appid) {
  TRecordBuilder l_Record(QStringLiteral("APP.DEL:"));
  l_Record.Group(QStringLiteral("uname"), _Appid.USER_NAME).Group(QStringLiteral("appid"), _Appid.APP_ID);
  return l_Record;
}

QString AppidListEntry(const TAppidsFields& _Appid) {
  // Flags are written as "1"/"0", the only forms SetRecordFlag reads back, and "1" is the only one
  // it reads as true.
  return QStringList{_Appid.APP_ID.AsString(), _Appid.NAME.AsString(), _Appid.RING.AsBoolean() ? QStringLiteral("1") : QStringLiteral("0"),
                     _Appid.PUSH_ERROR.AsBoolean() ? QStringLiteral("1") : QStringLiteral("0")}
      .join(c_EntrySeparator);
}

QStringList AppidListEntryParts(const QString& _UserName, const QString& _Entry) {
  QStringList l_Values = _Entry.split(c_EntrySeparator);
  if (l_Values.size() > c_EntryValues) {
    // The commas beyond the three separators belong to the name.
    const qsizetype l_NameParts = l_Values.size() - (c_EntryValues - 1);
    // Example: "A7,Gate, left,1,0" splits into 5 values. l_NameParts is 5 - 3 = 2, so mid(1, 2)
    // rejoins "Gate" and " left" into "Gate, left", giving {A7, "Gate, left", 1, 0}.
    const QString l_Name = l_Values.mid(1, l_NameParts).join(c_EntrySeparator);
    l_Values = QStringList{l_Values.first(), l_Name, l_Values[l_Values.size() - 2], l_Values.last()};
  }
  // The empty index and the user name fill positions 0 and 1, so a full entry gives the 6 parts
  // that c_AppidRecordParts requires. An empty entry splits into one empty value and gives only 3
  // parts.
  return QStringList{QString(), _UserName} + l_Values;
}
