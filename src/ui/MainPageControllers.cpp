#include "ui/AdminPage.h"
#include "ui/DeviceSettingsPage.h"
#include "ui/Main.h"
#include "ui/PageController.h"

// Each page's controller is built into its sheet here, one line per page, in tab order.
// The connection and status pages belong to the frame (m_ConnectionPage, m_StatusPage).
void TfrmMain::BuildPageControllers() {
  m_PageControllers[mpDeviceSettings] = new TDeviceSettingsPage(m_pgcMain->widget(mpDeviceSettings), *this);
  m_PageControllers[mpAdminFunctions] = new TAdminPage(m_pgcMain->widget(mpAdminFunctions), *this);
}
