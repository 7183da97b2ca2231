// The commands of the event-log, timed-control, schema and user pages: read, new and modify
// through their dialogs, delete, export, import and print.
#include <QPushButton>
#include <utility>

#include "base/CommonTypes.h"
#include "files/ExportImport.h"
#include "model/MainDM.h"
#include "model/TextBuffer.h"
#include "transfer/DataTransferDlg.h"
#include "transfer/RecordTables.h"
#include "ui/CommandKeys.h"
#include "ui/Dialogs.h"
#include "ui/EventListParametersDlg.h"
#include "ui/EventLogPage.h"
#include "ui/ExportImportDlg.h"
#include "ui/Main.h"
#include "ui/MainPages.h"
#include "ui/PageCommands.h"
#include "ui/Report.h"
#include "ui/ShemaOperationDlg.h"
#include "ui/ShemaGridPages.h"
#include "ui/UserOperationDlg.h"
#include "ui/UserParametersDlg.h"
#include "ui/UsersPage.h"

namespace {
// Import file kinds.
const QString c_TimersFile = QStringLiteral("TCN");
const QString c_ShemasFile = QStringLiteral("SCH");
const QString c_UsersFile = QStringLiteral("USR");

// Cast without a check; it is called only for the event-log, timer, schema and user pages.
TGridPage& GridPage(TfrmMain& _Main, TMainPage _Page) {
  return *static_cast<TGridPage*>(_Main.PageController(_Page));
}

// Offline the program keeps the module's limits itself: the user limit of its level.
// Connected, the module answers for its own.
bool UserLimitReached(const TdmMain& _Model) {
  if (_Model.Settings.CONNECTED.AsBoolean()) return false;
  // Level ml1000Users allows 1000 users and any other level 20. Reaching the count is enough to
  // refuse: offline with 20 users on a small module, adding one more is refused with
  // pnlMaxCountOfUser20.
  constexpr int c_SmallModuleUsers = 20, c_LargeModuleUsers = 1000;
  const int l_Count = _Model.mdUser.RecordCount();
  if (_Model.Settings.LEVEL.AsInteger() == ml1000Users) {
    if (l_Count < c_LargeModuleUsers) return false;
    Inform("pnlMaxCountOfUser1000");
  } else {
    if (l_Count < c_SmallModuleUsers) return false;
    Inform("pnlMaxCountOfUser20");
  }
  return true;
}

// One kind of weekly schema: its table, the data module's operations on it, the dialog's
// caption, and how many the program keeps offline.
struct TShemaKind {
  TMemTable& Table;
  TShemaFieldSet Fields;
  const QString& TableName;
  const char* Caption;
  const char* LimitMessage;
  int OfflineLimit;
  // Member functions called on the same data module the kind was built from.
  void (TdmMain::*Append)();
  void (TdmMain::*Write)();
  // Receives whether the table grew while the dialog was open, that is, whether a row was
  // appended.
  void (TdmMain::*Cancel)(bool);
};

// Built afresh on each command and holding references into _Model, so it must not outlive it.
TShemaKind TimerKind(TdmMain& _Model) {
  constexpr int c_Timers = 10;
  return {_Model.mdGlobalShemas, ShemaFieldSet(_Model.GlobalShemas), g_GlobalShema, "pnlGlobalShema",
          "pnlMaxCountOfTiming", c_Timers, &TdmMain::AppendGlobalShema, &TdmMain::WriteGlobalShema,
          &TdmMain::CancelGlobalShemaOperation};
}

TShemaKind AccessKind(TdmMain& _Model) {
  constexpr int c_Shemas = 50;
  return {_Model.mdShemas, ShemaFieldSet(_Model.Shemas), g_Shema, "pnlShema", "pnlMaxCountOfShema", c_Shemas,
          &TdmMain::AppendShema, &TdmMain::WriteShema, &TdmMain::CancelShemaOperation};
}

// "Új" (StateInsert) and "Módosítás" (StateEdit) of a schema page through the schema dialog;
// the row is kept when the module took it, else dropped or given back.
void EditShema(TdmMain& _Model, TfrmShemaOperationDlg& _Dialog, const TShemaKind& _Kind, TEditState _State) {
  // The count before any Append; compared after the dialog, it tells Cancel whether a row was
  // added.
  const int l_Rows = _Kind.Table.RecordCount();
  // Modify on an empty table does nothing.
  if (_State == StateEdit && l_Rows == 0) return;
  // Offline, a new row at the limit is refused before anything is appended: the 11th timer (limit
  // 10) gets pnlMaxCountOfTiming.
  if (_State == StateInsert) {
    // Offline the program keeps the module's limit; connected, the module answers for it.
    if (!_Model.Settings.CONNECTED.AsBoolean() && l_Rows >= _Kind.OfflineLimit) return Inform(_Kind.LimitMessage);
    (_Model.*_Kind.Append)();
  }
  // One dialog serves both schema pages, so its fields, table, mode and title are set anew on
  // every use.
  _Dialog.SetDataSource(_Kind.Fields, _Kind.TableName);
  _Dialog.SetEditState(_State);
  _Dialog.setWindowTitle(TextBuffer().Text(QString::fromLatin1(_Kind.Caption)));
  // Accepting writes the row to the module; any other outcome cancels.
  if (_Dialog.ShowModal())
    (_Model.*_Kind.Write)();
  else
    (_Model.*_Kind.Cancel)(_Kind.Table.RecordCount() != l_Rows);
}

// Exports _Table when it has rows; an empty grid has nothing to export.
void ExportRows(TMemTable& _Table) {
  if (!_Table.IsEmpty()) ExportDataset(_Table, QString(), QString());
}

// Deletes the current row of _Table in the module after the question _Query, then here.
void DeleteRow(TMemTable& _Table, const QString& _TableName, const char* _Query, void (TdmMain::*_RemoveRow)(),
               TdmMain& _Model) {
  // An empty table or a declined question stops before anything is deleted.
  if (_Table.IsEmpty() || !AskQuery(_Query)) return;
  // The local row is removed only when DeleteRecord reports success, so a failed delete leaves it
  // in the grid.
  if (DeleteRecord(_TableName, true)) (_Model.*_RemoveRow)();
}

// An import empties the module's table first: connected, the user confirms that.
bool ImportConfirmed(const TdmMain& _Model) {
  // Offline, no question is asked.
  return !_Model.Settings.CONNECTED.AsBoolean() || AskQuery("pnlDoImportQuery");
}

// The keys of the commands the page offers.
void SetGridKeys(TGridPage& _Page) {
  // Import is given no key on any page.
  constexpr std::pair<TGridCommand, TCommandKey> c_Keys[] = {{gcmRead, ckRead},     {gcmNew, ckNew},
                                                             {gcmModify, ckModify}, {gcmDelete, ckDelete},
                                                             {gcmExport, ckExport}, {gcmPrint, ckPrint}};
  for (const auto& [l_Command, l_Key] : c_Keys) SetCommandKey(_Page.Button(l_Command), l_Key);
}

void ConnectEventLog(TfrmMain& _Main, const TDialogs& _Dialogs) {
  TGridPage& l_Page = GridPage(_Main, mpEventLog);
  TfrmEventListParametersDlg* l_Query = _Dialogs.EventListParameters;
  ConnectBracketed(l_Page.Button(gcmRead), _Main, [l_Query] {
    QString l_Filter;
    // Reading starts only when the parameter dialog returns true, using the filter text it filled
    // in.
    if (l_Query->GetEventLogParameters(l_Filter)) ReadRecords(g_EventLog, l_Filter, tmNormal);
  });
  ConnectBracketed(l_Page.Button(gcmExport), _Main,
                   [&_Main] { ExportDataset(_Main.DataModule()->mdEventLog, QString(), QString()); });
  ConnectBracketed(l_Page.Button(gcmPrint), _Main, [] { CreateReport(rtEventLog); });
}

void ConnectTimers(TfrmMain& _Main, TfrmShemaOperationDlg* _Dialog) {
  TGridPage& l_Page = GridPage(_Main, mpTimers);
  // One loop connects new and modify; they differ only in the edit state passed on.
  for (const auto& [l_Command, l_State] : {std::pair{gcmNew, StateInsert}, std::pair{gcmModify, StateEdit}})
    ConnectBracketed(l_Page.Button(l_Command), _Main, [&_Main, _Dialog, l_State] {
      // The data module is fetched when the command runs, not when it is connected.
      TdmMain& l_Model = *_Main.DataModule();
      EditShema(l_Model, *_Dialog, TimerKind(l_Model), l_State);
    });
  ConnectBracketed(l_Page.Button(gcmRead), _Main, [] { ReadRecords(g_GlobalShema, QString(), tmNormal); });
  ConnectBracketed(l_Page.Button(gcmDelete), _Main, [&_Main] {
    TdmMain& l_Model = *_Main.DataModule();
    DeleteRow(l_Model.mdGlobalShemas, g_GlobalShema, "pnlDeleteGlobalShemaQuery", &TdmMain::DeleteGlobalShema, l_Model);
  });
  ConnectBracketed(l_Page.Button(gcmExport), _Main, [&_Main] { ExportRows(_Main.DataModule()->mdGlobalShemas); });
  ConnectBracketed(l_Page.Button(gcmImport), _Main, [&_Main] {
    TdmMain& l_Model = *_Main.DataModule();
    // When offline, or once confirmed, the timer file kind is imported into the global schema
    // table.
    if (ImportConfirmed(l_Model))
      ImportDataset(c_TimersFile, l_Model.mdGlobalShemas, QString(), QString(), QString(), false, QString(), false);
  });
  ConnectBracketed(l_Page.Button(gcmPrint), _Main, [] { CreateReport(rtGlobalShema); });
}

void ConnectShemas(TfrmMain& _Main, TfrmShemaOperationDlg* _Dialog) {
  TGridPage& l_Page = GridPage(_Main, mpShemas);
  for (const auto& [l_Command, l_State] : {std::pair{gcmNew, StateInsert}, std::pair{gcmModify, StateEdit}})
    ConnectBracketed(l_Page.Button(l_Command), _Main, [&_Main, _Dialog, l_State] {
      TdmMain& l_Model = *_Main.DataModule();
      EditShema(l_Model, *_Dialog, AccessKind(l_Model), l_State);
    });
  ConnectBracketed(l_Page.Button(gcmRead), _Main, [] { ReadRecords(g_Shema, QString(), tmNormal); });
  ConnectBracketed(l_Page.Button(gcmDelete), _Main, [&_Main] {
    TdmMain& l_Model = *_Main.DataModule();
    DeleteRow(l_Model.mdShemas, g_Shema, "pnlDeleteShemaQuery", &TdmMain::DeleteShema, l_Model);
  });
  ConnectBracketed(l_Page.Button(gcmExport), _Main, [&_Main] { ExportRows(_Main.DataModule()->mdShemas); });
  // Any user in the module blocks the import before the confirmation is asked for.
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
  // Schemas are read first, and users are read only when that succeeds.
  ConnectBracketed(l_Page.Button(gcmRead), _Main, [l_Query] {
    QString l_Filter;
    // A cancelled parameter dialog reads nothing.
    if (!l_Query->GetUserParameters(l_Filter)) return;
    // The user rows show their schemas' names.
    if (ReadRecords(g_Shema, QString(), tmNormal)) ReadRecords(g_User, l_Filter, tmNormal);
  });
  TfrmUserOperationDlg* l_UserDialog = _Dialogs.UserOperation;
  ConnectBracketed(l_Page.Button(gcmNew), _Main, [&_Main, l_UserDialog] {
    // Offline the count is checked before the dialog opens; connected, the check never refuses.
    if (!UserLimitReached(*_Main.DataModule())) l_UserDialog->Execute(StateInsert);
  });
  ConnectBracketed(l_Page.Button(gcmModify), _Main, [&_Main, l_UserDialog] {
    // Modify needs a row to work on.
    if (!_Main.DataModule()->mdUser.IsEmpty()) l_UserDialog->Execute(StateEdit);
  });
  ConnectBracketed(l_Page.Button(gcmDelete), _Main, [&_Main] {
    TdmMain& l_Model = *_Main.DataModule();
    DeleteRow(l_Model.mdUser, g_User, "pnlDeleteUSerQuery", &TdmMain::DeleteUser, l_Model);
  });
  ConnectBracketed(l_Page.Button(gcmExport), _Main, [&_Main] { ExportRows(_Main.DataModule()->mdUser); });
  TfrmExportImportDlg* l_Import = _Dialogs.ExportImport;
  ConnectBracketed(l_Page.Button(gcmImport), _Main, [&_Main, l_Import] {
    TdmMain& l_Model = *_Main.DataModule();
    // An empty schema table only informs; the import still goes on to the confirmation.
    if (l_Model.mdShemas.IsEmpty()) Inform("pnlNeedShemas");
    if (!ImportConfirmed(l_Model)) return;
    QString l_Default, l_NonStop, l_FileName;
    bool l_Migration = false;
    // Defaults, the non-stop setting, the file name and the migration flag come from the import
    // dialog; if it returns false, nothing is imported.
    if (l_Import->GetUserImportParmeters(l_Default, l_NonStop, l_FileName, l_Migration))
      ImportDataset(c_UsersFile, l_Model.mdUser, l_Default, l_NonStop, l_FileName, l_Migration, QString(), false);
  });
  ConnectBracketed(l_Page.Button(gcmPrint), _Main, [] { CreateReport(rtUser); });
}
}  // namespace

void ConnectGridPageCommands(TfrmMain& _Main, const TDialogs& _Dialogs) {
  // Keys are set on all four pages first, then each page's commands are connected.
  for (const TMainPage l_Page : {mpEventLog, mpTimers, mpShemas, mpUsers}) SetGridKeys(GridPage(_Main, l_Page));
  ConnectEventLog(_Main, _Dialogs);
  // Both schema pages share the one schema dialog.
  ConnectTimers(_Main, _Dialogs.ShemaOperation);
  ConnectShemas(_Main, _Dialogs.ShemaOperation);
  ConnectUsers(_Main, _Dialogs);
}
