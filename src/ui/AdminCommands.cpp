// The administrator page's commands: the global rule read and written, whole module
// tables emptied.
#include <QPushButton>

#include "base/CommonTypes.h"
#include "base/UserInterface.h"
#include "model/MainDM.h"
#include "model/TextBuffer.h"
#include "transfer/DataTransferDlg.h"
#include "transfer/DeviceParameters.h"
#include "transfer/RecordTables.h"
#include "ui/AdminPage.h"
#include "ui/CommandKeys.h"
#include "ui/Main.h"
#include "ui/MainPages.h"
#include "ui/OperationBracket.h"
#include "ui/PageCommands.h"

namespace {
// The module's code of the table read as _Table, which a delete-all names.
QString Code(const QString& _Table) { return RecordTableInfo(_Table)->m_Code; }

QString Text(const char* _Key) { return TextBuffer().Text(QString::fromLatin1(_Key)); }

// Empties the module table _Code (and _Table with it); a failure shows the delete-all text
// with the module's reason.
bool EmptyModuleTable(const QString& _Code, TMemTable* _Table) {
  uint32_t l_ErrorCode = 0;
  if (EmptyTable(_Code, true, _Table, l_ErrorCode)) return true;
  UserInterface().ShowMessage(mtError, TextBuffer().GetErrorMessage(l_ErrorCode, Text("pnlResetFailed")));
  return false;
}

// A date of the global rule counts as missing when empty or 0.
bool MissingMoment(const TMemField& _Field) { return _Field.IsNull() || _Field.AsDateTime() == 0; }

// The period of a global rule: both ends given, the end not before the begin. No rule
// passes. False after showing the error.
bool GlobalRulePeriodValid(const TdmMain& _Model) {
  const auto& l_Settings = _Model.DeviceSettings;
  if (l_Settings.OVR_TYPE.AsString().isEmpty()) return true;
  if (MissingMoment(l_Settings.OVR_BEGIN) || MissingMoment(l_Settings.OVR_END)) {
    UserInterface().ShowMessage(mtError, Text("pnlInvalidPeriod1"));
    return false;
  }
  if (l_Settings.OVR_BEGIN.AsDateTime() > l_Settings.OVR_END.AsDateTime()) {
    UserInterface().ShowMessage(mtError, Text("pnlInvalidPeriod2"));
    return false;
  }
  return true;
}
}  // namespace

void ConnectAdminCommands(TfrmMain& _Main) {
  auto* l_Page = static_cast<TAdminPage*>(_Main.PageController(mpAdminFunctions));
  SetCommandKey(l_Page->Button(TAdminPage::abRead), ckRead);
  SetCommandKey(l_Page->Button(TAdminPage::abWrite), ckWrite);
  ConnectBracketed(l_Page->Button(TAdminPage::abRead), _Main, [] { TranferDeviceParameters(TTRead, tmUserAdmin); });
  // The period is checked before the window is disabled; on an error nothing is written.
  QObject::connect(l_Page->Button(TAdminPage::abWrite), &QPushButton::clicked, &_Main, [&_Main] {
    TdmMain* l_Model = _Main.DataModule();
    if (l_Model == nullptr || !GlobalRulePeriodValid(*l_Model)) return;
    const TOperationBracket l_Bracket(_Main);
    TranferDeviceParameters(TTWrite, tmUserAdmin);
  });
  ConnectBracketed(l_Page->Button(TAdminPage::abDeleteTimers), _Main, [&_Main] {
    if (AskQuery("pnlResetGlobalShemas")) EmptyModuleTable(Code(g_GlobalShema), &_Main.DataModule()->mdGlobalShemas);
  });
  ConnectBracketed(l_Page->Button(TAdminPage::abDeleteShemas), _Main, [&_Main] {
    // Users refer to the schemas: those go first.
    if (GetCountOfRecords(g_User) != 0) return Inform("pnlUsersTableNotEmpty");
    if (AskQuery("pnlResetShemas")) EmptyModuleTable(Code(g_Shema), &_Main.DataModule()->mdShemas);
  });
  ConnectBracketed(l_Page->Button(TAdminPage::abDeleteUsers), _Main, [&_Main] {
    if (!AskQuery("pnlResetUsers")) return;
    TdmMain& l_Model = *_Main.DataModule();
    // The app IDs belong to the users: when they cannot go, the users stay.
    if (EmptyModuleTable(Code(g_Appids), &l_Model.mdAppids)) EmptyModuleTable(Code(g_User), &l_Model.mdUser);
  });
  ConnectBracketed(l_Page->Button(TAdminPage::abDeleteHolidays), _Main, [] {
    if (AskQuery("pnlResetHolidays")) EmptyModuleTable(Code(g_Holiday), nullptr);
  });
  ConnectBracketed(l_Page->Button(TAdminPage::abDeleteAppIds), _Main, [&_Main] {
    if (AskQuery("pnlResetAppids")) EmptyModuleTable(Code(g_Appids), &_Main.DataModule()->mdAppids);
  });
}
