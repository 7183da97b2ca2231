#include "base/Clock.h"
#include "model/DateTimeValue.h"
#include "model/MainDM.h"
#include "model/TextBuffer.h"

// The behaviour of the user and app-ID tables.

namespace {
// Who recorded a user or set a rule in this program.
QString ProgramAsRecorder() { return TextBuffer().Text(QStringLiteral("pnlRemoter")); }
}  // namespace

void TdmMain::mdUserNewRecord(TMemTable&) {
  User.OVR_TYPE.SetAsString(QString());
  User.USER_ROLE.SetAsString(QStringLiteral("U"));
  User.RECORDER_PHONENUMBER.SetAsString(ProgramAsRecorder());
  for (TMemField l_Field : {User.CALLBACK, User.CONTROL_SMS_REPLY, User.OUT1, User.OUT2}) l_Field.SetAsInteger(0);
}

void TdmMain::mdUserOVR_TYPEChange(TMemField _Sender) {
  if (m_LoadingUser) return;
  if (_Sender.AsString().isEmpty()) {
    User.OVR_ID.Clear();
    User.OVR_BEGIN.Clear();
    User.OVR_END.Clear();
    return;
  }
  // A rule set here runs from today to tomorrow until the user gives its period.
  const QDate l_Today = TClock::Now().date();
  User.OVR_ID.SetAsString(ProgramAsRecorder());
  User.OVR_BEGIN.SetAsDateTime(EncodeDateTimeValue(l_Today));
  User.OVR_END.SetAsDateTime(EncodeDateTimeValue(l_Today.addDays(1)));
}

void TdmMain::mdUserAfterScroll(TMemTable&) {
  if (m_UserCanScroll) {
    mdUserRole.Locate(UserRole.CODE.Name(), User.USER_ROLE.AsString());
    mdOVRTypes.Locate(OVRTypes.CODE.Name(), User.OVR_TYPE.AsString());
  }
  // Judged afresh, so that mdAppids shows the app IDs of the user now current.
  if (m_AppidFilterPauses > 0) return;
  mdAppids.SetFiltered(false);
  mdAppids.SetFiltered(true);
}

void TdmMain::PauseAppidFilter() {
  if (m_AppidFilterPauses++ == 0) mdAppids.SetFiltered(false);
}

void TdmMain::ResumeAppidFilter() {
  if (m_AppidFilterPauses == 0 || --m_AppidFilterPauses > 0) return;
  mdAppids.SetFiltered(true);
}

void TdmMain::mdAppidsNewRecord(TMemTable&) { Appids.USER_NAME.SetAsString(User.NAME.AsString()); }

bool TdmMain::mdAppidsFilterRecord(TMemTable&) { return Appids.USER_NAME.AsString() == User.NAME.AsString(); }
