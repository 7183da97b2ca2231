// The pages' commands against a module emulated on the USB link, as a user clicks them.
#include <QFile>
#include <QHelpEvent>
#include <QToolTip>

#include "CommandsFixture.h"
#include "transfer/DataTransferDlg.h"
#include "transfer/RecordTables.h"
#include "ui/GlobalRuleCheck.h"
#include "ui/DataGrid.h"
#include "ui/CommandKeys.h"
#include "ui/GridContextMenu.h"
#include "ui/StatusPage.h"
#include "ui/SystemLogGrid.h"
#include "ui/UserOperationDlg.h"
#include <QMenu>
#include <QComboBox>
#include "ui/HolidaysPage.h"

namespace {
constexpr int c_ModuleError = 5;
}  // namespace

// Nothing read yet: "Írás" cannot be clicked, a cancelled load leaves it so; settings
// loaded from a file may be written, as after a read.
TEST_F(TPageCommandsTest, InstallerSettingsAreWrittenOnlyAfterAReadOrALoad) {
  QPushButton* l_Write = SettingsButton(TDeviceSettingsPage::dbWrite);
  EXPECT_FALSE(Click(mpDeviceSettings, l_Write));
  ASSERT_TRUE(Click(mpDeviceSettings, SettingsButton(TDeviceSettingsPage::dbRead)));
  ASSERT_TRUE(CanWrite()) << NewMessages().join('\n').toStdString();
  const QString l_File = m_Home.File(QStringLiteral("settings.csv"));
  m_Ui.SetFileNameAnswer(l_File);
  ASSERT_TRUE(Click(mpDeviceSettings, SettingsButton(TDeviceSettingsPage::dbSaveToFile)));
  ASSERT_TRUE(QFile::exists(l_File)) << NewMessages().join('\n').toStdString();

  SetCanWrite(false);
  m_Main->SetBaseMode();
  ASSERT_FALSE(l_Write->isEnabled());
  m_Ui.SetFileNameAnswer(QString());
  ASSERT_TRUE(Click(mpDeviceSettings, SettingsButton(TDeviceSettingsPage::dbLoadFromFile)));
  EXPECT_FALSE(CanWrite()) << "a cancelled load brings nothing to write";
  EXPECT_FALSE(l_Write->isEnabled());
  m_Ui.SetFileNameAnswer(l_File);
  ASSERT_TRUE(Click(mpDeviceSettings, SettingsButton(TDeviceSettingsPage::dbLoadFromFile)));
  EXPECT_TRUE(CanWrite()) << NewMessages().join('\n').toStdString();

  NewMessages();
  const uint64_t l_Since = m_Module->RequestCount();
  ASSERT_TRUE(Click(mpDeviceSettings, l_Write));
  EXPECT_EQ(NewMessages(), QStringList());
  EXPECT_GT(SettingWrites(l_Since), 0);
}

// The global rule's period is checked before anything is written: both ends, the end not
// before the begin; without a rule there is nothing to check.
TEST_F(TPageCommandsTest, GlobalRuleWriteChecksThePeriodFirst) {
  constexpr double c_Day = 46000;  // a day count, as the date fields hold them
  struct TCase {
    const char* Name;
    QString Rule;
    double Begin, End;
    const char* Error;  // nullptr: written
  };
  const TCase c_Cases[] = {{"no rule", QString(), 0, 0, nullptr},
                           {"no begin", GlobalRuleAnyone, 0, c_Day, "pnlInvalidPeriod1"},
                           {"no end", GlobalRuleAnyone, c_Day, 0, "pnlInvalidPeriod1"},
                           {"end before begin", GlobalRuleAnyone, c_Day + 1, c_Day, "pnlInvalidPeriod2"},
                           {"one day", GlobalRuleAnyone, c_Day, c_Day, nullptr}};
  for (const TCase& l_Case : c_Cases) {
    SCOPED_TRACE(l_Case.Name);
    TMemTable& l_Table = m_DataModule->mdDeviceSettings;
    l_Table.Edit();
    m_DataModule->DeviceSettings.OVR_TYPE.SetAsString(l_Case.Rule);
    m_DataModule->DeviceSettings.OVR_BEGIN.SetAsDateTime(l_Case.Begin);
    m_DataModule->DeviceSettings.OVR_END.SetAsDateTime(l_Case.End);
    l_Table.Post();
    NewMessages();
    const uint64_t l_Since = m_Module->RequestCount();
    ASSERT_TRUE(Click(mpAdminFunctions, AdminButton(TAdminPage::abWrite)));
    if (l_Case.Error != nullptr) {
      EXPECT_EQ(NewMessages(), QStringList{Text(l_Case.Error)});
      EXPECT_EQ(SettingWrites(l_Since), 0);
    } else {
      EXPECT_GT(SettingWrites(l_Since), 0) << NewMessages().join('\n').toStdString();
    }
  }
}

// "Nem" does nothing; a failing app-ID step leaves the users and shows why; then both go.
TEST_F(TPageCommandsTest, DeletingAllUsersGoesThroughTheirAppIdsFirst) {
  m_Ui.SetQueryAnswer(mrNo);
  ASSERT_TRUE(Click(mpAdminFunctions, AdminButton(TAdminPage::abDeleteUsers)));
  EXPECT_EQ(NewMessages().size(), 1) << "only the question";
  EXPECT_EQ(m_Module->UserCount(), 3);

  m_Ui.SetQueryAnswer(mrYes);
  m_Module->SetCommandError(QStringLiteral("APP.RESET"), c_ModuleError);
  ASSERT_TRUE(Click(mpAdminFunctions, AdminButton(TAdminPage::abDeleteUsers)));
  const QStringList l_Messages = NewMessages();
  ASSERT_EQ(l_Messages.size(), 2);
  EXPECT_EQ(l_Messages[1], TextBuffer().GetErrorMessage(c_ModuleError, Text("pnlResetFailed")));
  EXPECT_EQ(m_Module->UserCount(), 3);

  m_Module->SetCommandError(QStringLiteral("APP.RESET"), 0);
  ASSERT_TRUE(Click(mpAdminFunctions, AdminButton(TAdminPage::abDeleteUsers)));
  EXPECT_EQ(NewMessages().size(), 1);
  EXPECT_EQ(m_Module->UserCount(), 0);
}

// Users refer to the schemas: while the module holds any, the schemas stay.
TEST_F(TPageCommandsTest, SchemasAreDeletedOnlyOnceNoUserIsLeft) {
  m_Ui.SetQueryAnswer(mrYes);
  ASSERT_TRUE(Click(mpAdminFunctions, AdminButton(TAdminPage::abDeleteShemas)));
  EXPECT_EQ(NewMessages(), QStringList{Text("pnlUsersTableNotEmpty")});
  EXPECT_EQ(m_Module->RecordCount(QStringLiteral("SCHEMAS")), 2);

  ASSERT_TRUE(Click(mpAdminFunctions, AdminButton(TAdminPage::abDeleteUsers)));
  ASSERT_EQ(m_Module->UserCount(), 0);
  NewMessages();
  ASSERT_TRUE(Click(mpAdminFunctions, AdminButton(TAdminPage::abDeleteShemas)));
  EXPECT_EQ(NewMessages(), QStringList{Text("pnlResetShemas")});
  EXPECT_EQ(m_Module->RecordCount(QStringLiteral("SCHEMAS")), 0);
}

// Export and delete on the empty grids ask nothing and do nothing.
TEST_F(TPageCommandsTest, CommandsOnEmptyGridsDoNothing) {
  // A new connection reads the schemas for the user rows: that copy goes.
  ASSERT_TRUE(m_DataModule->mdShemas.EmptyTable());
  m_Ui.SetFileNameAnswer(m_Home.File(QStringLiteral("never.csv")));
  for (const TMainPage l_Page : {mpTimers, mpShemas, mpUsers}) {
    SCOPED_TRACE(int(l_Page));
    for (const TGridCommand l_Command : {gcmExport, gcmDelete}) {
      ASSERT_TRUE(Click(l_Page, GridButton(l_Page, l_Command)));
      EXPECT_EQ(NewMessages(), QStringList());
      EXPECT_EQ(m_Ui.FileDialogCaptions(), QStringList());
    }
  }
  EXPECT_FALSE(QFile::exists(m_Home.File(QStringLiteral("never.csv"))));
  EXPECT_EQ(m_Module->UserCount(), 3);
  EXPECT_EQ(m_Module->RecordCount(QStringLiteral("SCHEMAS")), 2);
}

// A schema file cannot come in while the module's users refer to its schemas.
TEST_F(TPageCommandsTest, SchemaImportIsRefusedWhileTheModuleHoldsUsers) {
  m_Ui.SetFileNameAnswer(m_Home.File(QStringLiteral("schemas.csv")));
  ASSERT_TRUE(Click(mpShemas, GridButton(mpShemas, gcmImport)));
  EXPECT_EQ(NewMessages(), QStringList{Text("pnlUsersTableNotEmptyImport")});
  EXPECT_EQ(m_Ui.FileDialogCaptions(), QStringList());
  EXPECT_EQ(m_Module->RecordCount(QStringLiteral("SCHEMAS")), 2);
}

// "Nem" keeps the user; "Igen" deletes it in the module and then in the grid.
TEST_F(TPageCommandsTest, DeletingAUserRemovesItInTheModuleAndThenHere) {
  ASSERT_TRUE(ReadRecords(g_User, QString(), tmSilent));
  TMemTable& l_Users = m_DataModule->mdUser;
  ASSERT_EQ(l_Users.RecordCount(), 3);
  l_Users.First();
  const QString l_Name = m_DataModule->User.NAME.AsString();
  m_Ui.SetQueryAnswer(mrNo);
  ASSERT_TRUE(Click(mpUsers, GridButton(mpUsers, gcmDelete)));
  EXPECT_EQ(NewMessages(), QStringList{Text("pnlDeleteUSerQuery")});
  EXPECT_EQ(m_Module->UserCount(), 3);
  EXPECT_EQ(l_Users.RecordCount(), 3);

  m_Ui.SetQueryAnswer(mrYes);
  ASSERT_TRUE(Click(mpUsers, GridButton(mpUsers, gcmDelete)));
  EXPECT_EQ(m_Module->UserCount(), 2);
  EXPECT_TRUE(m_Module->FindRecord(QStringLiteral("USER"), {{"name", l_Name}}).isEmpty());
  EXPECT_EQ(l_Users.RecordCount(), 2);
}

// The module's holidays are read into the calendar and go out to a holiday file.
TEST_F(TPageCommandsTest, HolidaysAreReadAndExported) {
  ASSERT_EQ(m_Module->AddRecord(QStringLiteral("HOL"), {{"date", "2027.05.01"}}), seNone);
  auto* l_Page = static_cast<THolidaysPage*>(m_Main->PageController(mpHolidays));
  ASSERT_TRUE(Click(mpHolidays, l_Page->ReadButton()));
  EXPECT_EQ(m_DataModule->Holidays().Count(), 1) << NewMessages().join('\n').toStdString();
  const QString l_File = m_Home.File(QStringLiteral("holidays.csv"));
  m_Ui.SetFileNameAnswer(l_File);
  ASSERT_TRUE(Click(mpHolidays, l_Page->ExportButton()));
  QFile l_Read(l_File);
  ASSERT_TRUE(l_Read.open(QIODevice::ReadOnly));
  EXPECT_TRUE(l_Read.readAll().contains("2027.05.01"));
}

// F5 reads what the page on screen shows, and only that, after a language switch too (a
// new caption must not take the key away); the tooltip names the key in whatever
// language it is in.
TEST_F(TPageCommandsTest, KeysReachOnlyThePageOnScreen) {
  ASSERT_EQ(m_Module->AddRecord(QStringLiteral("HOL"), {{"date", "2027.05.01"}}), seNone);
  auto* l_Page = static_cast<THolidaysPage*>(m_Main->PageController(mpHolidays));
  constexpr int c_English = 1033;
  QComboBox* l_Languages = m_Main->LanguageSelector();
  ASSERT_GE(l_Languages->findData(c_English), 0);
  l_Languages->setCurrentIndex(l_Languages->findData(c_English));
  ASSERT_EQ(m_Main->Pages()->tabText(mpHolidays), "Holidays");
  m_Main->Pages()->setCurrentIndex(mpHolidays);
  // The progress window of the connection's reads had the focus last.
  m_Main->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(m_Main.get()));
  ASSERT_TRUE(WaitFor([this] { return QGuiApplication::focusWindow() == m_Main->windowHandle(); }))
      << (QGuiApplication::focusWindow() ? QGuiApplication::focusWindow()->objectName().toStdString() : "none");
  const auto l_Reads = [this](const char* _Table) {
    return m_Module->LastRequests().filter(QStringLiteral("%1::").arg(QString::fromLatin1(_Table))).size();
  };
  const qsizetype l_SchemaReads = l_Reads("SCHEMAS");
  QTest::keyClick(m_Main.get(), Qt::Key_F5);
  EXPECT_TRUE(WaitFor([&] { return m_DataModule->Holidays().Count() == 1; }, 5000))
      << NewMessages().join('\n').toStdString() << m_Module->LastRequests().join("|").toStdString();
  EXPECT_EQ(l_Reads("SCHEMAS"), l_SchemaReads) << "the schema page's read stayed";

  QPushButton* l_Read = l_Page->ReadButton();
  QHelpEvent l_Ask(QEvent::ToolTip, QPoint(1, 1), l_Read->mapToGlobal(QPoint(1, 1)));
  QApplication::sendEvent(l_Read, &l_Ask);
  EXPECT_EQ(QToolTip::text(), l_Read->toolTip() + QStringLiteral(" (F5)"));
}

// The user grid's menu offers the page's commands as its buttons stand, then the column
// widths; a command chosen there runs as the button does. The system-message grid's menu
// switches the logging to a file. The menu follows the language.
TEST_F(TPageCommandsTest, GridMenusOfferThePageCommands) {
  auto* l_Users = static_cast<TGridPage*>(m_Main->PageController(mpUsers));
  m_Main->Pages()->setCurrentIndex(mpUsers);
  auto* l_MenuOwner = l_Users->Grid()->findChild<TGridContextMenu*>();
  ASSERT_NE(l_MenuOwner, nullptr);
  std::unique_ptr<QMenu> l_Menu(l_MenuOwner->Build());
  QStringList l_Texts, l_Expected;
  // A command's key is shown beside it, whatever the desktop's habit for context menus.
  const auto l_Key = [](const QKeySequence& _Key, bool _Shown) {
    return _Key.isEmpty() || !_Shown ? QString() : QStringLiteral(" [%1]").arg(_Key.toString());
  };
  for (QAction* l_Action : l_Menu->actions())
    if (!l_Action->isSeparator())
      l_Texts << l_Action->text() + l_Key(l_Action->shortcut(), l_Action->isShortcutVisibleInContextMenu()) +
                     (l_Action->isEnabled() ? "" : " (off)");
  for (int l_Command = 0; l_Command < gcmCount; ++l_Command) {
    const QPushButton* l_Button = l_Users->Button(static_cast<TGridCommand>(l_Command));
    l_Expected << l_Button->text() + l_Key(CommandKeyOf(l_Button), true) + (l_Button->isEnabled() ? "" : " (off)");
  }
  l_Expected << "Optimális oszlopszélesség" << "Automatikus oszlopszélesség";
  EXPECT_EQ(CommandKeyOf(l_Users->Button(gcmRead)), QKeySequence(Qt::Key_F5));
  EXPECT_EQ(l_Texts, l_Expected);

  m_Ui.SetQueryAnswer(mrYes);
  ASSERT_TRUE(ReadRecords(g_User, QString(), tmSilent));
  l_Users->Grid()->selectRow(0);
  l_Menu.reset(l_MenuOwner->Build());
  l_Menu->actions().at(gcmDelete)->trigger();
  EXPECT_EQ(m_Module->UserCount(), 2) << "deleted through the menu";

  auto* l_LogMenu = m_Main->StatusPage()->SystemLogGrid()->findChild<TGridContextMenu*>();
  ASSERT_NE(l_LogMenu, nullptr);
  for (const bool l_On : {true, false}) {
    l_Menu.reset(l_LogMenu->Build());
    QAction* l_Log = l_Menu->actions().last();
    EXPECT_EQ(l_Log->isChecked(), !l_On);
    l_Log->trigger();
    EXPECT_EQ(m_DataModule->Settings.LOG_SYSTEM_EVENT.AsBoolean(), l_On);
  }

  constexpr int c_English = 1033;
  ASSERT_GE(m_Main->LanguageSelector()->findData(c_English), 0);
  m_Main->LanguageSelector()->setCurrentIndex(m_Main->LanguageSelector()->findData(c_English));
  ASSERT_EQ(m_Main->Pages()->tabText(mpUsers), "Users");
  l_Menu.reset(l_LogMenu->Build());
  EXPECT_EQ(l_Menu->actions().last()->text(), "Log to file");
}

// Offline the program keeps the module's user limit of its level: 20, or 1000 on the
// large module; below it the user dialog opens.
TEST_F(TPageCommandsTest, OfflineNewUsersStopAtTheLevelsLimit) {
  m_Backend.Unplug(0);
  ASSERT_TRUE(WaitFor([this] { return !m_DataModule->Settings.CONNECTED.AsBoolean(); }));
  struct TCase {
    TModuleLevel Level;
    int Users;
    const char* Message;  // nullptr: the dialog opens
  };
  const TCase c_Cases[] = {{ml20Users, 19, nullptr},
                           {ml20Users, 20, "pnlMaxCountOfUser20"},
                           {ml1000Users, 20, nullptr},
                           {ml1000Users, 1000, "pnlMaxCountOfUser1000"}};
  TMemTable& l_Users = m_DataModule->mdUser;
  for (const TCase& l_Case : c_Cases) {
    SCOPED_TRACE(l_Case.Users);
    m_DataModule->mdSettings.Edit();
    m_DataModule->Settings.LEVEL.SetAsInteger(l_Case.Level);
    m_DataModule->mdSettings.Post();
    while (l_Users.RecordCount() < l_Case.Users) {
      ASSERT_TRUE(l_Users.Append());
      m_DataModule->User.NAME.SetAsString(QStringLiteral("User %1").arg(l_Users.RecordCount()));
      m_DataModule->User.PHONE_NUMBER.SetAsString(QStringLiteral("+3630%1").arg(l_Users.RecordCount(), 7, 10, QLatin1Char('0')));
      ASSERT_TRUE(l_Users.Post());
    }
    // The watch ends with the round: shown or not, once the command is over.
    bool l_Shown = false, l_Over = false, l_Watched = false;
    QDialog* l_Dialog = m_Dialogs.UserOperation;
    WhenReady([&] { return l_Over || l_Dialog->isVisible(); }, [&] {
      l_Watched = true;
      if (!l_Dialog->isVisible()) return;
      l_Shown = true;
      l_Dialog->reject();
    });
    NewMessages();
    ASSERT_TRUE(Click(mpUsers, GridButton(mpUsers, gcmNew)));
    l_Over = true;
    ASSERT_TRUE(WaitFor([&] { return l_Watched; }));
    if (l_Case.Message != nullptr) {
      EXPECT_EQ(NewMessages(), QStringList{Text(l_Case.Message)});
      EXPECT_FALSE(l_Shown);
    } else {
      EXPECT_TRUE(l_Shown);
      EXPECT_EQ(l_Users.RecordCount(), l_Case.Users) << "a cancelled new user leaves no row";
    }
  }
}
