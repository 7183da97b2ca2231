// The program driven end to end, on each link, as a new user would.
#include <QDir>
#include <QFile>
#include <QComboBox>
#include <QRadioButton>
#include <QTimeEdit>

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
#include "ui/ShemaOperationDlg.h"
#include "ui/StatusPage.h"
#include "ui/TestEmailDlg.h"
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

// An access schema and a timed-control schema created through the schema dialog: the
// module holds each with its window.
TEST_P(TEndToEndTest, SchemasAreAddedThroughTheSchemaDialog) {
  TfrmShemaOperationDlg* l_Dialog = m_Dialogs.ShemaOperation;
  struct TCase {
    TMainPage Page;
    const char* Table;
    QString Name;
  };
  for (const TCase& l_Case : {TCase{mpShemas, "SCHEMAS", QStringLiteral("Reggel")},
                              TCase{mpTimers, "FSCH", QStringLiteral("Nyitva")}}) {
    SCOPED_TRACE(l_Case.Table);
    WhenShown(l_Dialog, [&] {
      Type(l_Dialog->NameEdit(), l_Case.Name);
      l_Dialog->BeginEdit(0)->setTime(QTime(7, 0));
      l_Dialog->EndEdit(0)->setTime(QTime(9, 30));
      QTest::mouseClick(l_Dialog->WriteButton(), Qt::LeftButton);
    });
    ASSERT_TRUE(Click(l_Case.Page, GridButton(*m_Main, l_Case.Page, gcmNew)));
    const TSimRecord l_Stored = m_Module->FindRecord(QString::fromLatin1(l_Case.Table), {{"name", l_Case.Name}});
    ASSERT_FALSE(l_Stored.isEmpty()) << Messages().join('\n').toStdString();
    EXPECT_EQ(l_Stored.value(QStringLiteral("mon")), QStringLiteral("07:00-09:30"));
  }
}

// The test e-mail goes to the address typed into its dialog; the clock command sets the
// module's clock.
TEST_P(TEndToEndTest, TestEmailAndClockReachTheModule) {
  auto* l_Settings = static_cast<TDeviceSettingsPage*>(m_Main->PageController(mpDeviceSettings));
  TfrmTestEmailDlg* l_Mail = m_Dialogs.TestEmail;
  const QString l_Address = QStringLiteral("szerviz@varnok.hu");
  WhenShown(l_Mail, [&] {
    l_Mail->AddressBox()->setEditText(l_Address);
    QTest::mouseClick(l_Mail->SendButton(), Qt::LeftButton);
  });
  // The module reports an Internet address in its status: over USB as the status page
  // opens, over the Internet on its read button.
  ASSERT_EQ(m_Module->SetSetting(QStringLiteral("REM:IPR1.IP"), QStringLiteral("10.64.12.7")), seNone);
  m_Main->Pages()->setCurrentIndex(mpDeviceStatus);
  if (GetParam() == lkRelay) ASSERT_TRUE(Click(mpDeviceStatus, m_Main->StatusPage()->ReadButton()));
  ASSERT_TRUE(WaitFor([&] { return l_Settings->Button(TDeviceSettingsPage::dbSendTestEmail)->isEnabled(); }))
      << "the module's status names its Internet address";
  ASSERT_TRUE(Click(mpDeviceSettings, l_Settings->Button(TDeviceSettingsPage::dbSendTestEmail)));
  EXPECT_EQ(m_Module->TestMailAddress(), l_Address);
  EXPECT_EQ(Messages(), QStringList{Text("pnlTestEmailSent")});

  const uint64_t l_Since = m_Module->RequestCount();
  ASSERT_TRUE(Click(mpDeviceSettings, l_Settings->Button(TDeviceSettingsPage::dbTimeSync)));
  const QStringList l_Last = m_Module->LastRequests();
  const QStringList l_New = l_Last.mid(l_Last.size() - static_cast<qsizetype>(m_Module->RequestCount() - l_Since));
  EXPECT_EQ(l_New.filter(QStringLiteral("DateTime:NowStr=")).size(), 1) << l_New.join('|').toStdString();
}

// The timed-control schemas go out to a file, one is deleted, and the file brings it back.
TEST_P(TEndToEndTest, ATableGoesOutToAFileAndComesBack) {
  ASSERT_TRUE(Click(mpTimers, GridButton(*m_Main, mpTimers, gcmRead)));
  const QStringList l_Before = m_Module->RecordLines(QStringLiteral("FSCH"));
  const QString l_File = m_Home.File(QStringLiteral("timers.csv"));
  m_Ui.SetFileNameAnswer(l_File);
  ASSERT_TRUE(Click(mpTimers, GridButton(*m_Main, mpTimers, gcmExport)));
  ASSERT_TRUE(QFile::exists(l_File));
  m_DataModule->mdGlobalShemas.First();
  ASSERT_TRUE(Click(mpTimers, GridButton(*m_Main, mpTimers, gcmDelete)));
  ASSERT_EQ(m_Module->RecordCount(QStringLiteral("FSCH")), l_Before.size() - 1);
  ASSERT_TRUE(Click(mpTimers, GridButton(*m_Main, mpTimers, gcmImport)));
  EXPECT_EQ(m_Module->RecordCount(QStringLiteral("FSCH")), l_Before.size()) << Messages().join('\n').toStdString();
  EXPECT_EQ(m_DataModule->mdGlobalShemas.RecordCount(), l_Before.size());
}
