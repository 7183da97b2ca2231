// The program driven end to end, on each link, as a new user would.
#include <QDir>
#include <QFile>
#include <QComboBox>
#include <QRadioButton>
#include <QTimeEdit>

#include "EndToEndFixture.h"
#include "ui/AppidList.h"
#include "ui/AppidOperationDlg.h"
#include "ui/BackupRestoreDlg.h"
#include "ui/DataGrid.h"
#include "ui/ReportDlg.h"
#include "ui/ShemaOperationDlg.h"
#include "ui/StatusPage.h"
#include "ui/TestEmailDlg.h"
#include "ui/UserOperationDlg.h"

// Every page's read: the program's tables hold what the module holds.
TEST_P(TEndToEndTest, EveryPageReadsWhatTheModuleHolds) {
  TdmMain& l_Model = *m_DataModule;
  for (TMainPage l_Page : {mpEventLog, mpDeviceSettings, mpAdminFunctions, mpCustomization, mpTimers, mpShemas,
                           mpUsers, mpHolidays})
    ASSERT_TRUE(ReadPage(l_Page)) << MainPageInfo(l_Page).ControlName;
  EXPECT_EQ(l_Model.mdEventLog.RecordCount(), m_Module->RecordCount(QStringLiteral("LOG")));
  EXPECT_TRUE(l_Model.Settings.CAN_WRITE_DEVICE_SETTINGS.AsBoolean());
  EXPECT_EQ(l_Model.mdGlobalShemas.RecordCount(), m_Module->RecordCount(QStringLiteral("FSCH")));
  EXPECT_EQ(l_Model.mdShemas.RecordCount(), m_Module->RecordCount(QStringLiteral("SCHEMAS")));
  EXPECT_EQ(l_Model.mdUser.RecordCount(), m_Module->UserCount());
  EXPECT_EQ(l_Model.Holidays().Count(), m_Module->RecordCount(QStringLiteral("HOL")));
  EXPECT_EQ(Messages(), QStringList());
}

// A user added, given an app ID that is then changed, and deleted, through the user and
// app-ID dialogs and the grid: the module holds each step.
TEST_P(TEndToEndTest, AUserWithAnAppIdIsAddedChangedAndDeleted) {
  TfrmUserOperationDlg* l_Dialog = m_Dialogs.UserOperation;
  TfrmAppidOperationDlg* l_AppidDialog = m_Dialogs.AppidOperation;
  const QString l_Name = QStringLiteral("Kiss Anna");
  const QString l_AppId = QStringLiteral("c0ffee42");
  const auto l_StoredAppid = [&] {
    return m_Module->FindRecord(QStringLiteral("APPIDS"), {{"uname", l_Name}, {"appid", l_AppId}});
  };
  WhenShown(l_Dialog, [&] {
    Type(l_Dialog->NameEdit(), l_Name);
    Type(l_Dialog->PhoneNumberEdit(), QStringLiteral("+36301112233"));
    QTest::mouseClick(l_Dialog->WriteButton(), Qt::LeftButton);
  });
  ASSERT_TRUE(Click(mpUsers, GridButton(mpUsers, gcmNew)));
  TSimRecord l_Stored = m_Module->FindRecord(QStringLiteral("USER"), {{"name", l_Name}});
  ASSERT_FALSE(l_Stored.isEmpty()) << Messages().join('\n').toStdString();
  EXPECT_EQ(l_Stored.value(QStringLiteral("phnr")), "+36301112233");

  // Opened again: a new phone number, and an app ID added and then renamed in its list.
  TMemTable& l_Users = m_DataModule->mdUser;
  ASSERT_TRUE(l_Users.Locate(m_DataModule->User.NAME.Name(), l_Name));
  TSimRecord l_AddedAppid, l_RenamedAppid;
  WhenShown(l_Dialog, [&] {
    EXPECT_FALSE(l_Dialog->NameEdit()->isEnabled()) << "a user's name stays";
    TAppidList* l_List = l_Dialog->AppidList();
    WhenShown(l_AppidDialog, [&] {
      Type(l_AppidDialog->NameEdit(), QStringLiteral("Telefon"));
      Type(l_AppidDialog->AppIdEdit(), l_AppId);
      QTest::mouseClick(l_AppidDialog->WriteButton(), Qt::LeftButton);
    });
    QTest::mouseClick(l_List->Button(TAppidList::acNew), Qt::LeftButton);
    l_AddedAppid = l_StoredAppid();
    WhenShown(l_AppidDialog, [&] {
      EXPECT_FALSE(l_AppidDialog->AppIdEdit()->isEnabled()) << "an app ID stays";
      Type(l_AppidDialog->NameEdit(), QStringLiteral("Tablet"));
      QTest::mouseClick(l_AppidDialog->WriteButton(), Qt::LeftButton);
    });
    QTest::mouseClick(l_List->Button(TAppidList::acModify), Qt::LeftButton);
    l_RenamedAppid = l_StoredAppid();
    Type(l_Dialog->PhoneNumberEdit(), QStringLiteral("+36309998877"));
    QTest::mouseClick(l_Dialog->WriteButton(), Qt::LeftButton);
  });
  ASSERT_TRUE(Click(mpUsers, GridButton(mpUsers, gcmModify)));
  EXPECT_EQ(l_AddedAppid.value(QStringLiteral("hwname")), QStringLiteral("Telefon")) << Messages().join('\n').toStdString();
  EXPECT_EQ(l_RenamedAppid.value(QStringLiteral("hwname")), QStringLiteral("Tablet"));
  l_Stored = m_Module->FindRecord(QStringLiteral("USER"), {{"name", l_Name}});
  EXPECT_EQ(l_Stored.value(QStringLiteral("phnr")), "+36309998877") << Messages().join('\n').toStdString();

  // Deleted from the grid: the user and its app ID are gone from the module.
  ASSERT_TRUE(l_Users.Locate(m_DataModule->User.NAME.Name(), l_Name));
  ASSERT_TRUE(Click(mpUsers, GridButton(mpUsers, gcmDelete)));
  EXPECT_TRUE(m_Module->FindRecord(QStringLiteral("USER"), {{"name", l_Name}}).isEmpty());
  EXPECT_TRUE(l_StoredAppid().isEmpty());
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

// Every report, from its page's print button after the page's read, printed to a PDF file.
TEST_P(TEndToEndTest, EveryReportGoesToAPdfFile) {
  struct TCase {
    TMainPage Page;
    std::function<QAbstractButton*()> Print;
  };
  const auto l_Grid = [this](TMainPage _Page) { return [this, _Page] { return GridButton(_Page, gcmPrint); }; };
  const TCase l_Cases[] = {
      {mpEventLog, l_Grid(mpEventLog)},
      {mpTimers, l_Grid(mpTimers)},
      {mpShemas, l_Grid(mpShemas)},
      {mpUsers, l_Grid(mpUsers)},
      {mpDeviceSettings,
       [this] { return Page<TDeviceSettingsPage>(mpDeviceSettings)->Button(TDeviceSettingsPage::dbPrint); }},
      {mpCustomization, [this] { return Page<TCustomizationPage>(mpCustomization)->PrintButton(); }},
      {mpHolidays, [this] { return Page<THolidaysPage>(mpHolidays)->PrintButton(); }},
  };
  TfrmReportDlg* l_Dialog = m_Dialogs.Report;
  for (const TCase& l_Case : l_Cases) {
    const char* l_Name = MainPageInfo(l_Case.Page).ControlName;
    SCOPED_TRACE(l_Name);
    ASSERT_TRUE(ReadPage(l_Case.Page));
    const QString l_Pdf = m_Home.File(QString::fromLatin1(l_Name) + QStringLiteral(".pdf"));
    m_Ui.SetFileNameAnswer(l_Pdf);
    WhenShown(l_Dialog, [l_Dialog] {
      l_Dialog->OperationButton(roPdfFile)->setChecked(true);
      QTest::mouseClick(l_Dialog->PrintButton(), Qt::LeftButton);
    });
    ASSERT_TRUE(Click(l_Case.Page, l_Case.Print()));
    QFile l_File(l_Pdf);
    ASSERT_TRUE(l_File.open(QIODevice::ReadOnly)) << Messages().join('\n').toStdString();
    EXPECT_TRUE(l_File.read(5).startsWith("%PDF-"));
  }
  EXPECT_EQ(Messages(), QStringList());
}

// Disconnecting leaves the program offline, its module commands with it: the connection
// page's button for the Internet link; for USB, the module unplugged.
TEST_P(TEndToEndTest, DisconnectGoesOffline) {
  if (GetParam() == lkRelay)
    ASSERT_TRUE(Click(mpConnection, m_Main->ConnectionPage()->DisconnectButton()));
  else
    m_Backend.Unplug(0);
  EXPECT_TRUE(WaitFor([this] { return !m_DataModule->Settings.CONNECTED.AsBoolean(); }));
  EXPECT_FALSE(GridButton(mpUsers, gcmRead)->isEnabled());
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
    ASSERT_TRUE(Click(l_Case.Page, GridButton(l_Case.Page, gcmNew)));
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
  if (GetParam() == lkRelay) {
    ASSERT_TRUE(Click(mpDeviceStatus, m_Main->StatusPage()->ReadButton()));
  }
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
