// The commands of the customisation and holidays pages.
#include <QPushButton>

#include "base/CommonTypes.h"
#include "files/ExportImport.h"
#include "model/MainDM.h"
#include "transfer/DataTransferDlg.h"
#include "transfer/RecordTables.h"
#include "ui/CommandKeys.h"
#include "ui/CustomizationPage.h"
#include "ui/Dialogs.h"
#include "ui/LocalizationEditDlg.h"
#include "ui/HolidaysPage.h"
#include "ui/LocalizationGrid.h"
#include "ui/Main.h"
#include "ui/MainPages.h"
#include "ui/PageCommands.h"
#include "ui/Report.h"

namespace {
const QString c_LocalizationFile = QStringLiteral("LOC");
const QString c_LocalizationFilter = QStringLiteral("${key}&c$''");
const QString c_HolidayFilter = QStringLiteral("${date}&c$''");

// Without a connection an import proceeds without asking; while connected the user must confirm
// the query first.
bool ImportConfirmed(const TdmMain& _Model) {
  return !_Model.Settings.CONNECTED.AsBoolean() || AskQuery("pnlDoImportQuery");
}

// Runs _Command on the customisation page; its groups are all open afterwards.
void ConnectCustomization(QPushButton* _Button, TfrmMain& _Main, TCustomizationPage* _Page,
                          std::function<void()> _Command) {
  // The command runs inside ConnectBracketed, and the grid is expanded after it returns, whichever
  // way it ended.
  ConnectBracketed(_Button, _Main, [_Page, l_Command = std::move(_Command)] {
    l_Command();
    _Page->Grid()->ExpandAll();
  });
}
}  // namespace

void ConnectCustomizationCommands(TfrmMain& _Main, const TDialogs& _Dialogs) {
  // The controller registered for mpCustomization is cast without a check; it must be a
  // TCustomizationPage.
  auto* l_Page = static_cast<TCustomizationPage*>(_Main.PageController(mpCustomization));
  SetCommandKey(l_Page->ReadButton(), ckRead);
  SetCommandKey(l_Page->ModifyButton(), ckModify);
  SetCommandKey(l_Page->ExportButton(), ckExport);
  SetCommandKey(l_Page->PrintButton(), ckPrint);
  // The event types are the texts of the first group: they follow every change.
  ConnectCustomization(l_Page->ReadButton(), _Main, l_Page, [&_Main] {
    // The event types are rebuilt only when the read succeeds.
    if (ReadRecords(g_Localization, c_LocalizationFilter, tmNormal)) _Main.DataModule()->InitEventType();
  });
  // The editor pointer is captured by value, so the lambda does not keep a reference to _Dialogs.
  TfrmLocalizationEditDlg* l_Editor = _Dialogs.LocalizationEdit;
  ConnectCustomization(l_Page->ModifyButton(), _Main, l_Page, [&_Main, l_Editor] {
    TdmMain& l_Model = *_Main.DataModule();
    // With no rows, there is nothing to edit and nothing is written.
    if (l_Model.mdLocalization.IsEmpty()) return;
    // When the edit is not accepted, the row's changes are cancelled and nothing is written to the
    // module.
    if (!l_Editor->EditRow(l_Model.Localization)) return l_Model.CancelLoclaization(false);
    l_Model.WriteLocalization();
    l_Model.InitEventType();
  });
  ConnectCustomization(l_Page->ExportButton(), _Main, l_Page, [&_Main] {
    TMemTable& l_Table = _Main.DataModule()->mdLocalization;
    // An empty table is not exported.
    if (!l_Table.IsEmpty()) ExportDataset(l_Table, QString(), QString());
  });
  ConnectCustomization(l_Page->ImportButton(), _Main, l_Page, [&_Main] {
    TdmMain& l_Model = *_Main.DataModule();
    if (!ImportConfirmed(l_Model)) return;
    ImportDataset(c_LocalizationFile, l_Model.mdLocalization, QString(), QString(), QString(), false, QString(), false);
    // Runs after every confirmed import, so the event types follow whatever the import loaded.
    l_Model.InitEventType();
  });
  ConnectCustomization(l_Page->PrintButton(), _Main, l_Page, [] { CreateReport(rtLocalization); });
}

void ConnectHolidaysCommands(TfrmMain& _Main) {
  auto* l_Page = static_cast<THolidaysPage*>(_Main.PageController(mpHolidays));
  SetCommandKey(l_Page->ReadButton(), ckRead);
  SetCommandKey(l_Page->WriteButton(), ckWrite);
  SetCommandKey(l_Page->ExportButton(), ckExport);
  SetCommandKey(l_Page->PrintButton(), ckPrint);
  // Unlike the customisation read, a holiday read has no follow-up step.
  ConnectBracketed(l_Page->ReadButton(), _Main, [] { ReadRecords(g_Holiday, c_HolidayFilter, tmNormal); });
  ConnectBracketed(l_Page->WriteButton(), _Main, [] { ApppendHolidays(false); });
  ConnectBracketed(l_Page->ExportButton(), _Main, [] { ExportSchedulerStorage(QString()); });
  // Here too, the import starts only when ImportConfirmed allows it.
  ConnectBracketed(l_Page->ImportButton(), _Main, [&_Main] {
    if (ImportConfirmed(*_Main.DataModule())) ImportSchedulerStorage();
  });
  ConnectBracketed(l_Page->PrintButton(), _Main, [] { CreateReport(rtHoliday); });
}
