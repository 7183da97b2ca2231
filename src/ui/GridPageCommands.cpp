// The commands of the event-log, timed-control, schema and user pages that need no record
// dialog: read, delete, export, import and print.
#include <QPushButton>

#include "base/CommonTypes.h"
#include "files/ExportImport.h"
#include "model/MainDM.h"
#include "transfer/DataTransferDlg.h"
#include "transfer/RecordTables.h"
#include "ui/Dialogs.h"
#include "ui/EventListParametersDlg.h"
#include "ui/EventLogPage.h"
#include "ui/ExportImportDlg.h"
#include "ui/Main.h"
#include "ui/MainPages.h"
#include "ui/PageCommands.h"
#include "ui/Report.h"
#include "ui/ShemaGridPages.h"
#include "ui/UserParametersDlg.h"
#include "ui/UsersPage.h"

namespace {
// Import file kinds.
const QString c_TimersFile = QStringLiteral("TCN");
const QString c_ShemasFile = QStringLiteral("SCH");
const QString c_UsersFile = QStringLiteral("USR");

TGridPage& GridPage(TfrmMain& _Main, TMainPage _Page) {
  return *static_cast<TGridPage*>(_Main.PageController(_Page));
}

// Exports _Table when it has rows; an empty grid has nothing to export.
void ExportRows(TMemTable& _Table) {
  if (!_Table.IsEmpty()) ExportDataset(_Table, QString(), QString());
}

// Deletes the current row of _Table in the module after the question _Query, then here.
void DeleteRow(TMemTable& _Table, const QString& _TableName, const char* _Query, void (TdmMain::*_RemoveRow)(),
               TdmMain& _Model) {
  if (_Table.IsEmpty() || !AskQuery(_Query)) return;
  if (DeleteRecord(_TableName, true)) (_Model.*_RemoveRow)();
}

// An import empties the module's table first: connected, the user confirms that.
bool ImportConfirmed(const TdmMain& _Model) {
  return !_Model.Settings.CONNECTED.AsBoolean() || AskQuery("pnlDoImportQuery");
}

void ConnectEventLog(TfrmMain& _Main, const TDialogs& _Dialogs) {
  TGridPage& l_Page = GridPage(_Main, mpEventLog);
  TfrmEventListParametersDlg* l_Query = _Dialogs.EventListParameters;
  ConnectBracketed(l_Page.Button(gcmRead), _Main, [l_Query] {
    QString l_Filter;
    if (l_Query->GetEventLogParameters(l_Filter)) ReadRecords(g_EventLog, l_Filter, tmNormal);
  });
  ConnectBracketed(l_Page.Button(gcmExport), _Main,
                   [&_Main] { ExportDataset(_Main.DataModule()->mdEventLog, QString(), QString()); });
  ConnectBracketed(l_Page.Button(gcmPrint), _Main, [] { CreateReport(rtEventLog); });
}

void ConnectTimers(TfrmMain& _Main) {
  TGridPage& l_Page = GridPage(_Main, mpTimers);
  ConnectBracketed(l_Page.Button(gcmRead), _Main, [] { ReadRecords(g_GlobalShema, QString(), tmNormal); });
  ConnectBracketed(l_Page.Button(gcmDelete), _Main, [&_Main] {
    TdmMain& l_Model = *_Main.DataModule();
    DeleteRow(l_Model.mdGlobalShemas, g_GlobalShema, "pnlDeleteGlobalShemaQuery", &TdmMain::DeleteGlobalShema, l_Model);
  });
  ConnectBracketed(l_Page.Button(gcmExport), _Main, [&_Main] { ExportRows(_Main.DataModule()->mdGlobalShemas); });
  ConnectBracketed(l_Page.Button(gcmImport), _Main, [&_Main] {
    TdmMain& l_Model = *_Main.DataModule();
    if (ImportConfirmed(l_Model))
      ImportDataset(c_TimersFile, l_Model.mdGlobalShemas, QString(), QString(), QString(), false, QString(), false);
  });
  ConnectBracketed(l_Page.Button(gcmPrint), _Main, [] { CreateReport(rtGlobalShema); });
}

void ConnectShemas(TfrmMain& _Main) {
  TGridPage& l_Page = GridPage(_Main, mpShemas);
  ConnectBracketed(l_Page.Button(gcmRead), _Main, [] { ReadRecords(g_Shema, QString(), tmNormal); });
  ConnectBracketed(l_Page.Button(gcmDelete), _Main, [&_Main] {
    TdmMain& l_Model = *_Main.DataModule();
    DeleteRow(l_Model.mdShemas, g_Shema, "pnlDeleteShemaQuery", &TdmMain::DeleteShema, l_Model);
  });
  ConnectBracketed(l_Page.Button(gcmExport), _Main, [&_Main] { ExportRows(_Main.DataModule()->mdShemas); });
  ConnectBracketed(l_Page.Button(gcmImport), _Main, [&_Main] {
    // The module's users refer to its schemas: those go first.
    if (GetCountOfRecords(g_User) != 0) return Inform("pnlUsersTableNotEmptyImport");
    TdmMain& l_Model = *_Main.DataModule();
    if (ImportConfirmed(l_Model))
      ImportDataset(c_ShemasFile, l_Model.mdShemas, QString(), QString(), QString(), false, QString(), false);
  });
  ConnectBracketed(l_Page.Button(gcmPrint), _Main, [] { CreateReport(rtShema); });
}

void ConnectUsers(TfrmMain& _Main, const TDialogs& _Dialogs) {
  TGridPage& l_Page = GridPage(_Main, mpUsers);
  TfrmUserParametersDlg* l_Query = _Dialogs.UserParameters;
  ConnectBracketed(l_Page.Button(gcmRead), _Main, [l_Query] {
    QString l_Filter;
    if (!l_Query->GetUserParameters(l_Filter)) return;
    // The user rows show their schemas' names.
    if (ReadRecords(g_Shema, QString(), tmNormal)) ReadRecords(g_User, l_Filter, tmNormal);
  });
  ConnectBracketed(l_Page.Button(gcmDelete), _Main, [&_Main] {
    TdmMain& l_Model = *_Main.DataModule();
    DeleteRow(l_Model.mdUser, g_User, "pnlDeleteUSerQuery", &TdmMain::DeleteUser, l_Model);
  });
  ConnectBracketed(l_Page.Button(gcmExport), _Main, [&_Main] { ExportRows(_Main.DataModule()->mdUser); });
  TfrmExportImportDlg* l_Import = _Dialogs.ExportImport;
  ConnectBracketed(l_Page.Button(gcmImport), _Main, [&_Main, l_Import] {
    TdmMain& l_Model = *_Main.DataModule();
    if (l_Model.mdShemas.IsEmpty()) Inform("pnlNeedShemas");
    if (!ImportConfirmed(l_Model)) return;
    QString l_Default, l_NonStop, l_FileName;
    bool l_Migration = false;
    if (l_Import->GetUserImportParmeters(l_Default, l_NonStop, l_FileName, l_Migration))
      ImportDataset(c_UsersFile, l_Model.mdUser, l_Default, l_NonStop, l_FileName, l_Migration, QString(), false);
  });
  ConnectBracketed(l_Page.Button(gcmPrint), _Main, [] { CreateReport(rtUser); });
}
}  // namespace

void ConnectGridPageCommands(TfrmMain& _Main, const TDialogs& _Dialogs) {
  ConnectEventLog(_Main, _Dialogs);
  ConnectTimers(_Main);
  ConnectShemas(_Main);
  ConnectUsers(_Main, _Dialogs);
}
