#include "ui/EventLogPage.h"
#include "ui/Main.h"
#include "ui/PageController.h"
#include "ui/ShemaGridPages.h"
#include "ui/UsersPage.h"

// Each page's controller is built into its sheet here, one line per page, in tab order.
// The connection and status pages belong to the frame (m_ConnectionPage, m_StatusPage).
void TfrmMain::BuildPageControllers() {
  m_PageControllers[mpEventLog] = new TEventLogPage(m_pgcMain->widget(mpEventLog));
  m_PageControllers[mpTimers] = new TTimersPage(m_pgcMain->widget(mpTimers));
  m_PageControllers[mpShemas] = new TShemasPage(m_pgcMain->widget(mpShemas));
  m_PageControllers[mpUsers] = new TUsersPage(m_pgcMain->widget(mpUsers));
}
