#pragma once
#include <QString>
#include <QStringList>

#include "base/CommonTypes.h"
#include "model/MainDMFields.h"
#include "model/records/RecordText.h"

// The user records exchanged with the module.

// Parts of a received user record: the index and the 17 fields (a trailing empty part
// may follow). A record of at most c_UserRecordIgnoredParts parts is no user at all.
constexpr int c_UserRecordParts = 18;
constexpr int c_UserRecordIgnoredParts = 11;

// The schema list as the module writes it (";A;B;") as the user table keeps it ("A,B,").
QString ShemaCaptionFromModule(const QString& _List);
// The user table's schema list ("A,B," or "A") as the module expects it (";A;B;", ";A;").
QString ShemaListForModule(const QString& _Caption);

// Fills the row being edited from the parts of a received record (SplitRecord). False,
// with the reason in _Error, when a part is missing or does not convert. The rule
// period is set only when both its dates are present.
bool ReadUserRecord(const QStringList& _Parts, TUserFields& _User, QString* _Error);

// "USR.ADD:" (with _FastMethod "USR.ADDR:") for StateInsert, "USR.MOD:" keyed by the
// name for any other state.
TRecordBuilder BuildUserRecord(const TUserFields& _User, TEditState _EditState, bool _FastMethod);
TRecordBuilder BuildUserDeleteRecord(const TUserFields& _User);
