#include "ui/AdminPage.h"
#include "ui/DeviceSettingsPage.h"
#include "ui/Main.h"
#include "ui/CustomizationPage.h"
#include "ui/HolidaysPage.h"
#include "ui/PageController.h"

// Each page's controller is built into its sheet here, one line per page, in tab order.
// The connection and status pages belong to the frame (m_ConnectionPage, m_StatusPage).
void TfrmMain::BuildPageControllers() {
  m_PageControllers[mpCustomization] = new TCustomizationPage(m_pgcMain->widget(mpCustomization));
  m_PageControllers[mpHolidays] = new THolidaysPage(m_pgcMain->widget(mpHolidays));
  m_PageControllers[mpDeviceSettings] = new TDeviceSettingsPage(m_pgcMain->widget(mpDeviceSettings), *this);
  m_PageControllers[mpAdminFunctions] = new TAdminPage(m_pgcMain->widget(mpAdminFunctions), *this);
}
