/*
 * Sets up the event-log grid page and binds its grid to the data module's event log.
 */
#include "ui/EventLogPage.h"

#include "model/MainDM.h"
#include "ui/DataGrid.h"

namespace {
const TGridPageTexts c_Texts{
    "EventList",
    {"Az eseménynapló beolvasása a modulból", nullptr, nullptr, nullptr, "Az eseménynapló exportálása fájlba",
     nullptr, "Az eseménynapló nyomtatása"}};
}  // namespace

TEventLogPage::TEventLogPage(QWidget* _Page) : TGridPage(_Page, QStringLiteral("gtvEventList"), c_Texts) {}

void TEventLogPage::ConnectDataModule(TdmMain& _DataModule) {
  const TEventLogFields& l_Log = _DataModule.EventLog;
  const TEventTypeFields& l_Types = _DataModule.EventType;
  // The columns are time, the type shown as the CAPTION matched by CODE in the event types, user
  // name, EID and description. Rows are sorted by TIME in descending order.
  Grid()->Bind(_DataModule.mdEventLog,
               {{l_Log.TIME},
                {l_Log.TYPE, gcLookup, l_Types.CODE, l_Types.CAPTION},
                {l_Log.UNAME},
                {l_Log.EID},
                {l_Log.DESCRIPTION}},
               l_Log.TIME, Qt::DescendingOrder);
  // The footer is where the grid shows its row count.
  Grid()->SetFooterShown(true);
}
