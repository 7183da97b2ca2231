/*
 * Sets up two grid pages over weekly schema tables: timers over mdGlobalShemas and access schemas
 * over mdShemas. Each page gives TGridPage its grid name and texts; on connecting, it binds the
 * grid to its table with the name and day columns, sorted ascending by name, with the footer
 * shown.
 */
#include "ui/ShemaGridPages.h"

#include "model/MainDM.h"
#include "ui/DataGrid.h"

namespace {

// A section name, then seven command hints in the order of the page's commands.
const TGridPageTexts c_TimerTexts{
    "Timers",
    {"Az időzített vezérlések beolvasása a modulból", "Új időzített vezérlés",
     "A kijelölt időzített vezérlés módosítása", "A kijelölt időzített vezérlés törlése",
     "Az időzített vezérlések exportálása fájlba", "Időzített vezérlések importálása fájlból",
     "Az időzített vezérlések nyomtatása"}};

const TGridPageTexts c_ShemaTexts{
    "Shemas",
    {"A belépési sémák beolvasása a modulból", "Új belépési séma", "A kijelölt belépési séma módosítása",
     "A kijelölt belépési séma törlése", "A belépési sémák exportálása fájlba",
     "Belépési sémák importálása fájlból", "A belépési sémák nyomtatása"}};

// Both schema tables share the name and day fields.
template <class TFields>
std::vector<TGridColumn> WeekColumns(const TFields& _Fields) {
  // Column order: name, Monday to Sunday, then the holiday.
  return {{_Fields.NAME},     {_Fields.MON_TEXT}, {_Fields.TUE_TEXT}, {_Fields.WED_TEXT}, {_Fields.THU_TEXT},
          {_Fields.FRI_TEXT}, {_Fields.SAT_TEXT}, {_Fields.SUN_TEXT}, {_Fields.HOL_TEXT}};
}

}  // namespace

TTimersPage::TTimersPage(QWidget* _Page) : TGridPage(_Page, QStringLiteral("gtvGlobalShemas"), c_TimerTexts) {}

void TTimersPage::ConnectDataModule(TdmMain& _DataModule) {
  Grid()->Bind(_DataModule.mdGlobalShemas, WeekColumns(_DataModule.GlobalShemas), _DataModule.GlobalShemas.NAME,
               Qt::AscendingOrder);
  Grid()->SetFooterShown(true);
}

TShemasPage::TShemasPage(QWidget* _Page) : TGridPage(_Page, QStringLiteral("gtvShemas"), c_ShemaTexts) {
  // Of the two pages, only this one asks for USB before importing.
  SetImportNeedsUsb(true);
}

void TShemasPage::ConnectDataModule(TdmMain& _DataModule) {
  Grid()->Bind(_DataModule.mdShemas, WeekColumns(_DataModule.Shemas), _DataModule.Shemas.NAME, Qt::AscendingOrder);
  Grid()->SetFooterShown(true);
}
