// The pages' commands against a module emulated on the USB link, as a user clicks them.
#include <QFile>

#include "CommandsFixture.h"
#include "transfer/DataTransferDlg.h"
#include "transfer/RecordTables.h"
#include "ui/GlobalRuleCheck.h"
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

// Nothing read: export and delete on the empty grids ask nothing and do nothing.
TEST_F(TPageCommandsTest, CommandsOnEmptyGridsDoNothing) {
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
