#pragma once
#include <QString>
#include <QStringList>

#include "base/CommonTypes.h"
#include "model/MainDMFields.h"
#include "model/records/RecordText.h"

// The app-ID records exchanged with the module, and the app-ID list text of a user that
// exports and backups carry in the user's row.

// Parts of a received app-ID record: the index (empty in the comma form) and 5 fields.
constexpr int c_AppidRecordParts = 6;

// Fills the row being edited from the parts of a record (SplitRecordOrCommaList). False,
// with the reason in _Error, when a part is missing.
bool ReadAppidRecord(const QStringList& _Parts, TAppidsFields& _Appid, QString* _Error);

// "APP.ADD:" for StateInsert, "APP.MOD:" keyed by user and app ID for any other state.
TRecordBuilder BuildAppidRecord(const TAppidsFields& _Appid, TEditState _EditState);
TRecordBuilder BuildAppidDeleteRecord(const TAppidsFields& _Appid);

// One entry of a user's app-ID list: app ID, name, ring and push error ("1"/"0"),
// joined by ",". Entries are joined by c_AppidListSeparator.
QString AppidListEntry(const TAppidsFields& _Appid);
inline const QChar c_AppidListSeparator = QLatin1Char('|');
// The record parts of one list entry of user _UserName, as ReadAppidRecord takes them.
// The user comes from the row and a name may hold commas, so only the app ID (first)
// and the two flags (last) are found by position. An entry of fewer than four values
// gives fewer parts than a record needs.
QStringList AppidListEntryParts(const QString& _UserName, const QString& _Entry);
