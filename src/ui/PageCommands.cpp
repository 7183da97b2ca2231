/*
 * Wires the main window's page buttons to their work once the dialogs exist. ConnectPageCommands
 * hands each page to its own Connect function and adds the grids' context menus last. Commands
 * connected through ConnectBracketed run with the window disabled around each click. AskQuery and
 * Inform show message texts looked up by key.
 */
#include "ui/PageCommands.h"

#include <QAbstractButton>
#include <QPushButton>

#include "base/CommonTypes.h"
#include "base/UserInterface.h"
#include "model/MainDM.h"
#include "model/TextBuffer.h"
#include "ui/CommandKeys.h"
#include "ui/ConnectionPage.h"
#include "ui/CustomizationPage.h"
#include "ui/Dialogs.h"
#include "ui/DataGrid.h"
#include "ui/GridContextMenu.h"
#include "ui/GridPage.h"
#include "ui/LocalizationGrid.h"
#include "ui/Main.h"
#include "ui/OperationBracket.h"
#include "ui/SimIdentifiersDlg.h"
#include "ui/StatusPage.h"
#include "ui/SystemLogGrid.h"

namespace {
// The grids' context menus, and a double-click on a row meaning "Módosítás".
void ConnectGridMenus(TfrmMain& _Main) {
  // The controllers of these four pages are taken to be grid pages; the static_cast does not check
  // it.
  for (const TMainPage l_Page : {mpEventLog, mpTimers, mpShemas, mpUsers}) {
    auto* l_Grid = static_cast<TGridPage*>(_Main.PageController(l_Page));
    std::vector<QAbstractButton*> l_Commands;
    // Every grid command's button goes into the menu, in command order, so the menu offers the
    // page's own commands.
    for (int l_Command = 0; l_Command < gcmCount; ++l_Command)
      l_Commands.push_back(l_Grid->Button(static_cast<TGridCommand>(l_Command)));
    new TGridContextMenu(l_Grid->Grid(), l_Commands);
    // QAbstractButton::click does nothing on a disabled button, so a double-click modifies only
    // when the button itself would.
    if (QPushButton* l_Modify = l_Grid->Button(gcmModify))
      QObject::connect(l_Grid->Grid(), &QAbstractItemView::doubleClicked, l_Modify, &QPushButton::click);
  }
  auto* l_Texts = static_cast<TCustomizationPage*>(_Main.PageController(mpCustomization));
  new TGridContextMenu(l_Texts->Grid()->View(), {l_Texts->ReadButton(), l_Texts->ModifyButton(), l_Texts->ExportButton(),
                                                 l_Texts->ImportButton(), l_Texts->PrintButton()});
  QObject::connect(l_Texts->Grid()->View(), &QAbstractItemView::doubleClicked, l_Texts->ModifyButton(),
                   &QPushButton::click);
  auto* l_SystemLog = new TGridContextMenu(_Main.StatusPage()->SystemLogGrid(), {});
  // The menu's log-to-file choice reads and writes the LOG_SYSTEM_EVENT setting. With no data
  // module it shows as off, and a change is dropped.
  l_SystemLog->OfferLogToFile(
      [&_Main] { return _Main.DataModule() != nullptr && _Main.DataModule()->Settings.LOG_SYSTEM_EVENT.AsBoolean(); },
      [&_Main](bool _On) {
        TdmMain* l_Model = _Main.DataModule();
        if (l_Model == nullptr) return;
        // The settings table must be in edit state before the field is set; Post then stores the
        // change.
        l_Model->mdSettings.Edit();
        l_Model->Settings.LOG_SYSTEM_EVENT.SetAsBoolean(_On);
        l_Model->mdSettings.Post();
      });
}
}  // namespace

void ConnectPageCommands(TfrmMain& _Main, const TDialogs& _Dialogs) {
  SetCommandKey(_Main.StatusPage()->ReadButton(), ckRead);
  // The identifier book disables the window itself; the drop-down shows its names after.
  if (TfrmSimIdentifiersDlg* l_Book = _Dialogs.SimIdentifiers) {
    TConnectionPage* l_Connection = _Main.ConnectionPage();
    QObject::connect(l_Connection->SimIdentifiersButton(), &QPushButton::clicked, l_Book, [l_Book, l_Connection] {
      l_Book->ShowModal();
      l_Connection->FillSimIdentifiers();
    });
  }
  ConnectDeviceSettingsCommands(_Main, _Dialogs);
  ConnectAdminCommands(_Main);
  ConnectGridPageCommands(_Main, _Dialogs);
  ConnectCustomizationCommands(_Main, _Dialogs);
  ConnectHolidaysCommands(_Main);
  ConnectGridMenus(_Main);
}

void ConnectBracketed(QAbstractButton* _Button, TfrmMain& _Main, std::function<void()> _Command) {
  if (_Button == nullptr) return;
  // The main window is the connection's context, so the connection ends with it. The command is
  // moved into the lambda.
  QObject::connect(_Button, &QAbstractButton::clicked, &_Main, [&_Main, l_Command = std::move(_Command)] {
    // The bracket lives until the command returns or throws, so the window is re-enabled on either
    // path.
    const TOperationBracket l_Bracket(_Main);
    l_Command();
  });
}

// Only the Yes answer counts; any other result, such as No or closing the message, gives false.
bool AskQuery(const char* _Key) {
  return UserInterface().ShowMessage(mtQuery, TextBuffer().Text(QString::fromLatin1(_Key))) == mrYes;
}

void Inform(const char* _Key) { UserInterface().ShowMessage(mtInfo, TextBuffer().Text(QString::fromLatin1(_Key))); }
