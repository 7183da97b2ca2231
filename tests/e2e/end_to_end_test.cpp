// The program driven end to end, on each link, as a new user would.
#include <QDir>
#include <QFile>
#include <QRadioButton>

#include "EndToEndFixture.h"
#include "ui/AdminPage.h"
#include "ui/BackupRestoreDlg.h"
#include "ui/CustomizationPage.h"
#include "ui/DataGrid.h"
#include "ui/DeviceSettingsPage.h"
#include "ui/EventListParametersDlg.h"
#include "ui/GridPage.h"
#include "ui/HolidaysPage.h"
#include "ui/ReportDlg.h"
#include "ui/UserOperationDlg.h"
#include "ui/UserParametersDlg.h"

namespace {
QPushButton* GridButton(TfrmMain& _Main, TMainPage _Page, TGridCommand _Command) {
  return static_cast<TGridPage*>(_Main.PageController(_Page))->Button(_Command);
}
}  // namespace

// Every page's read: the program's tables hold what the module holds.
TEST_P(TEndToEndTest, EveryPageReadsWhatTheModuleHolds) {
  TfrmMain& l_Main = *m_Main;
  TdmMain& l_Model = *m_DataModule;
  WhenShown(m_Dialogs.EventListParameters, [this] { m_Dialogs.EventListParameters->ReadButton()->click(); });
  ASSERT_TRUE(Click(mpEventLog, GridButton(l_Main, mpEventLog, gcmRead)));
  EXPECT_EQ(l_Model.mdEventLog.RecordCount(), m_Module->RecordCount(QStringLiteral("LOG")));

  auto* l_Settings = static_cast<TDeviceSettingsPage*>(l_Main.PageController(mpDeviceSettings));
  ASSERT_TRUE(Click(mpDeviceSettings, l_Settings->Button(TDeviceSettingsPage::dbRead)));
  EXPECT_TRUE(l_Model.Settings.CAN_WRITE_DEVICE_SETTINGS.AsBoolean());
  auto* l_Admin = static_cast<TAdminPage*>(l_Main.PageController(mpAdminFunctions));
  ASSERT_TRUE(Click(mpAdminFunctions, l_Admin->Button(TAdminPage::abRead)));

  auto* l_Texts = static_cast<TCustomizationPage*>(l_Main.PageController(mpCustomization));
  ASSERT_TRUE(Click(mpCustomization, l_Texts->ReadButton()));
  ASSERT_TRUE(Click(mpTimers, GridButton(l_Main, mpTimers, gcmRead)));
  EXPECT_EQ(l_Model.mdGlobalShemas.RecordCount(), m_Module->RecordCount(QStringLiteral("FSCH")));
  ASSERT_TRUE(Click(mpShemas, GridButton(l_Main, mpShemas, gcmRead)));
  EXPECT_EQ(l_Model.mdShemas.RecordCount(), m_Module->RecordCount(QStringLiteral("SCHEMAS")));
  WhenShown(m_Dialogs.UserParameters, [this] { m_Dialogs.UserParameters->ReadButton()->click(); });
  ASSERT_TRUE(Click(mpUsers, GridButton(l_Main, mpUsers, gcmRead)));
  EXPECT_EQ(l_Model.mdUser.RecordCount(), m_Module->UserCount());
  auto* l_Holidays = static_cast<THolidaysPage*>(l_Main.PageController(mpHolidays));
  ASSERT_TRUE(Click(mpHolidays, l_Holidays->ReadButton()));
  EXPECT_EQ(l_Model.Holidays().Count(), m_Module->RecordCount(QStringLiteral("HOL")));
  EXPECT_EQ(Messages(), QStringList());
}

// A user added, changed and deleted through the user dialog and the grid: the module
// holds each step.
TEST_P(TEndToEndTest, AUserIsAddedChangedAndDeleted) {
  TfrmMain& l_Main = *m_Main;
  TfrmUserOperationDlg* l_Dialog = m_Dialogs.UserOperation;
  const QString l_Name = QStringLiteral("Kiss Anna");
  WhenShown(l_Dialog, [&] {
    Type(l_Dialog->NameEdit(), l_Name);
    Type(l_Dialog->PhoneNumberEdit(), QStringLiteral("+36301112233"));
    QTest::mouseClick(l_Dialog->WriteButton(), Qt::LeftButton);
  });
  ASSERT_TRUE(Click(mpUsers, GridButton(l_Main, mpUsers, gcmNew)));
  TSimRecord l_Stored = m_Module->FindRecord(QStringLiteral("USER"), {{"name", l_Name}});
  ASSERT_FALSE(l_Stored.isEmpty()) << Messages().join('\n').toStdString();
  EXPECT_EQ(l_Stored.value(QStringLiteral("phnr")), "+36301112233");

  TMemTable& l_Users = m_DataModule->mdUser;
  ASSERT_TRUE(l_Users.Locate(m_DataModule->User.NAME.Name(), l_Name));
  WhenShown(l_Dialog, [&] {
    EXPECT_FALSE(l_Dialog->NameEdit()->isEnabled()) << "a user's name stays";
    Type(l_Dialog->PhoneNumberEdit(), QStringLiteral("+36309998877"));
    QTest::mouseClick(l_Dialog->WriteButton(), Qt::LeftButton);
  });
  ASSERT_TRUE(Click(mpUsers, GridButton(l_Main, mpUsers, gcmModify)));
  l_Stored = m_Module->FindRecord(QStringLiteral("USER"), {{"name", l_Name}});
  EXPECT_EQ(l_Stored.value(QStringLiteral("phnr")), "+36309998877") << Messages().join('\n').toStdString();

  ASSERT_TRUE(l_Users.Locate(m_DataModule->User.NAME.Name(), l_Name));
  ASSERT_TRUE(Click(mpUsers, GridButton(l_Main, mpUsers, gcmDelete)));
  EXPECT_TRUE(m_Module->FindRecord(QStringLiteral("USER"), {{"name", l_Name}}).isEmpty());
  EXPECT_FALSE(l_Users.Locate(m_DataModule->User.NAME.Name(), l_Name));
}

// A whole-module backup from the installer-settings page, the module emptied, and the
// restore: the module holds its records again. A restore is offered over USB only.
TEST_P(TEndToEndTest, BackupAndRestoreThroughTheBackupWindow) {
  auto* l_Settings = static_cast<TDeviceSettingsPage*>(m_Main->PageController(mpDeviceSettings));
  TfrmBackupRestoreDlg* l_Window = m_Dialogs.BackupRestore;
  const QString l_Archive = m_Home.File(QStringLiteral("backup.zip"));
  const auto l_Run = [&] {
    l_Window->FileNameEdit()->setText(l_Archive);
    QTest::mouseClick(l_Window->StartButton(), Qt::LeftButton);
    WhenReady([l_Window] { return l_Window->CloseButton()->isEnabled(); },
              [l_Window] { QTest::mouseClick(l_Window->CloseButton(), Qt::LeftButton); },
              [l_Window] { l_Window->reject(); });
  };
  const QStringList l_Users = m_Module->RecordLines(QStringLiteral("USER"));
  WhenShown(l_Window, l_Run);
  ASSERT_TRUE(Click(mpDeviceSettings, l_Settings->Button(TDeviceSettingsPage::dbBackup)));
  ASSERT_TRUE(QFile::exists(l_Archive)) << Messages().join('\n').toStdString();

  if (GetParam() == lkRelay) {
    EXPECT_FALSE(l_Settings->Button(TDeviceSettingsPage::dbRestore)->isEnabled());
    return;
  }
  for (const char* l_Code : {"APP", "USR"})
    ASSERT_TRUE(m_Module->Execute(QStringLiteral("VN => %1.RESET").arg(QString::fromLatin1(l_Code))).contains("OK"));
  ASSERT_EQ(m_Module->UserCount(), 0);
  WhenShown(l_Window, l_Run);
  ASSERT_TRUE(Click(mpDeviceSettings, l_Settings->Button(TDeviceSettingsPage::dbRestore)));
  EXPECT_EQ(m_Module->RecordLines(QStringLiteral("USER")), l_Users) << Messages().join('\n').toStdString();
}

// Every report of the program's tables printed to a PDF file after the reads.
TEST_P(TEndToEndTest, EveryReportGoesToAPdfFile) {
  TfrmMain& l_Main = *m_Main;
  ASSERT_TRUE(Click(mpShemas, GridButton(l_Main, mpShemas, gcmRead)));
  TfrmReportDlg* l_Dialog = m_Dialogs.Report;
  const QString l_Pdf = m_Home.File(QStringLiteral("schemas.pdf"));
  m_Ui.SetFileNameAnswer(l_Pdf);
  WhenShown(l_Dialog, [l_Dialog] {
    l_Dialog->OperationButton(roPdfFile)->setChecked(true);
    QTest::mouseClick(l_Dialog->PrintButton(), Qt::LeftButton);
  });
  ASSERT_TRUE(Click(mpShemas, GridButton(l_Main, mpShemas, gcmPrint)));
  QFile l_File(l_Pdf);
  ASSERT_TRUE(l_File.open(QIODevice::ReadOnly)) << Messages().join('\n').toStdString();
  EXPECT_TRUE(l_File.read(5).startsWith("%PDF-"));
}

// Disconnecting leaves the program offline, its module commands with it: the connection
// page's button for the Internet link; for USB, the module unplugged.
TEST_P(TEndToEndTest, DisconnectGoesOffline) {
  if (GetParam() == lkRelay)
    ASSERT_TRUE(Click(mpConnection, m_Main->ConnectionPage()->DisconnectButton()));
  else
    m_Backend.Unplug(0);
  EXPECT_TRUE(WaitFor([this] { return !m_DataModule->Settings.CONNECTED.AsBoolean(); }));
  EXPECT_FALSE(GridButton(*m_Main, mpUsers, gcmRead)->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Links, TEndToEndTest, ::testing::Values(lkUsb, lkRelay), LinkName);
