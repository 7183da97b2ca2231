#include "ui/AdminPage.h"
#include "ui/CustomizationPage.h"
#include "ui/DeviceSettingsPage.h"
#include "ui/EventLogPage.h"
#include "ui/HolidaysPage.h"
#include "ui/Main.h"
#include "ui/PageController.h"
#include "ui/ShemaGridPages.h"
#include "ui/UsersPage.h"

// Each page's controller is built into its sheet here, one line per page, in tab order.
// The connection and status pages belong to the frame (m_ConnectionPage, m_StatusPage).
void TfrmMain::BuildPageControllers() {
  m_PageControllers[mpEventLog] = new TEventLogPage(m_pgcMain->widget(mpEventLog));
  m_PageControllers[mpDeviceSettings] = new TDeviceSettingsPage(m_pgcMain->widget(mpDeviceSettings), *this);
  m_PageControllers[mpCustomization] = new TCustomizationPage(m_pgcMain->widget(mpCustomization));
  m_PageControllers[mpAdminFunctions] = new TAdminPage(m_pgcMain->widget(mpAdminFunctions), *this);
  m_PageControllers[mpTimers] = new TTimersPage(m_pgcMain->widget(mpTimers));
  m_PageControllers[mpShemas] = new TShemasPage(m_pgcMain->widget(mpShemas));
  m_PageControllers[mpUsers] = new TUsersPage(m_pgcMain->widget(mpUsers));
  m_PageControllers[mpHolidays] = new THolidaysPage(m_pgcMain->widget(mpHolidays));
}
