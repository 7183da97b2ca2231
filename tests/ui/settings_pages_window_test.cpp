/*
 * Drives the main window's settings pages through the fixture and checks what they show.
 * StartPages brings up the pages. Each test then changes a mode, the connection or offline state,
 * a stored setting, or a data-model table through an Edit, set and Post sequence. It then checks
 * which tabs and buttons are enabled, where the focus and help land, and how the status page draws
 * its fields. All tests share the fixture's m_Main and m_DataModule. One test puts TClock under
 * manual control and hands it back to automatic at its end.
 */
#include <QDateTimeEdit>
#include <QLabel>
#include <QRadioButton>
#include <QLineEdit>
#include <QProgressBar>
#include <QSignalSpy>
#include <QToolButton>

#include "SettingsPageFixture.h"
#include "base/Clock.h"
#include "model/TextBuffer.h"
#include "ui/ConnectionPage.h"
#include "ui/StatusPage.h"

namespace {
using TFields = TDeviceSettingsFields;
}

// Lowering AUTHENTICATION_LEVEL from 2 to 1 and entering full access again must disable the
// device-settings and customization tabs, keep admin functions enabled and move to the connection
// page. Each pass first restores level 2 and selects its page, so both starting pages are covered.
TEST_F(TSettingsPageTest, LimitedLoginClosesTheSettingsPagesAndLeavesThem) {
  StartPages();
  for (const int l_Page : {int(mpDeviceSettings), int(mpCustomization)}) {
    ASSERT_TRUE(m_Main->WriteSetting(&TSettingsFields::AUTHENTICATION_LEVEL, 2));
    // Passing through mDisabled makes the next mFullAccess a real change of mode; the following
    // test shows that asking for the current mode again does not rerun the mode table.
    m_Main->SetMode(mDisabled, false);
    m_Main->SetMode(mFullAccess, true);
    m_Main->Pages()->setCurrentIndex(l_Page);
    ASSERT_EQ(m_Main->Pages()->currentIndex(), l_Page);

    ASSERT_TRUE(m_Main->WriteSetting(&TSettingsFields::AUTHENTICATION_LEVEL, 1));
    m_Main->SetMode(mDisabled, false);
    m_Main->SetMode(mFullAccess, true);
    EXPECT_FALSE(m_Main->Pages()->isTabEnabled(mpDeviceSettings));
    EXPECT_FALSE(m_Main->Pages()->isTabEnabled(mpCustomization));
    EXPECT_TRUE(m_Main->Pages()->isTabEnabled(mpAdminFunctions));
    EXPECT_EQ(m_Main->Pages()->currentIndex(), int(mpConnection)) << "from page " << l_Page;
  }
}

// The holidays tab and the read button are changed by hand before the current mode is requested
// again. This tells apart the mode table, which the call leaves alone, from the connection
// enabling, which the call repeats.
TEST_F(TSettingsPageTest, TheSameModeAgainRerunsOnlyTheConnectionEnabling) {
  StartPages();
  QPushButton* l_Read = Page().Button(TDeviceSettingsPage::dbRead);
  ASSERT_FALSE(l_Read->isEnabled()) << "offline";
  m_Main->Pages()->setTabEnabled(mpHolidays, false);
  l_Read->setEnabled(true);
  m_Main->SetMode(mFullAccess, false);
  EXPECT_FALSE(m_Main->Pages()->isTabEnabled(mpHolidays)) << "the mode table did not run again";
  EXPECT_FALSE(l_Read->isEnabled()) << "the connection enabling did";
}

TEST_F(TSettingsPageTest, ConnectionDecidesTheCommands) {
  StartPages();
  using TD = TDeviceSettingsPage;
  using TA = TAdminPage;
  // Writes the IRIP field inside an Edit/Post pair. A failing ASSERT here only returns from the
  // lambda, as gtest fatal assertions do in any void function.
  const auto l_SetIp = [this](const QString& _Ip) {
    TMemTable& l_Status = m_DataModule->mdDeviceStatus;
    ASSERT_TRUE(l_Status.Edit());
    ASSERT_TRUE(m_DataModule->DeviceStatus.IRIP.SetAsString(_Ip));
    ASSERT_TRUE(l_Status.Post());
  };

  // USB chosen, no module: only what works on a module's data without a connection.
  m_Main->SetOfflineMode(true);
  // Offline with USB chosen, every command that talks to the module is off. Restore and the two
  // admin deletions stay on, since they work on data without a connection.
  for (TD::TButton l_Button : {TD::dbRead, TD::dbWrite, TD::dbTimeSync, TD::dbSendTestEmail, TD::dbAttachCloud,
                               TD::dbDetachCloud, TD::dbBackup})
    EXPECT_FALSE(Page().Button(l_Button)->isEnabled()) << Page().Button(l_Button)->objectName().toStdString();
  EXPECT_TRUE(Page().Button(TD::dbRestore)->isEnabled());
  EXPECT_FALSE(Admin().Button(TA::abRead)->isEnabled());
  EXPECT_FALSE(Admin().Button(TA::abWrite)->isEnabled());
  EXPECT_TRUE(Admin().Button(TA::abDeleteUsers)->isEnabled());
  EXPECT_TRUE(Admin().Button(TA::abDeleteAppIds)->isEnabled());

  // Connected to a module without an IP address: no test e-mail.
  l_SetIp(QString());
  // SetOfflineMode(false) re-evaluates the buttons with the empty IP, so everything
  // connection-based comes on except the test e-mail.
  m_Main->SetOfflineMode(false);
  for (TD::TButton l_Button : {TD::dbRead, TD::dbTimeSync, TD::dbAttachCloud, TD::dbDetachCloud, TD::dbBackup})
    EXPECT_TRUE(Page().Button(l_Button)->isEnabled()) << Page().Button(l_Button)->objectName().toStdString();
  EXPECT_FALSE(Page().Button(TD::dbSendTestEmail)->isEnabled());
  EXPECT_FALSE(Page().Button(TD::dbWrite)->isEnabled()) << "nothing read yet";
  EXPECT_TRUE(Admin().Button(TA::abRead)->isEnabled());
  EXPECT_TRUE(Admin().Button(TA::abWrite)->isEnabled());

  l_SetIp(QStringLiteral("10.0.0.7"));
  // A non-empty IP together with CAN_WRITE_DEVICE_SETTINGS turns on test e-mail and write.
  // SetOfflineMode(false) is called again so the enabling runs with the new values.
  ASSERT_TRUE(m_Main->WriteSetting(&TSettingsFields::CAN_WRITE_DEVICE_SETTINGS, true));
  m_Main->SetOfflineMode(false);
  EXPECT_TRUE(Page().Button(TD::dbSendTestEmail)->isEnabled());
  EXPECT_TRUE(Page().Button(TD::dbWrite)->isEnabled());

  // Internet chosen: the USB-only commands go.
  m_Main->ConnectionPage()->InternetButton()->setChecked(true);
  // The same offline call that left restore and the deletions on with USB chosen turns them off
  // once Internet is chosen.
  m_Main->SetOfflineMode(true);
  EXPECT_FALSE(Page().Button(TD::dbRestore)->isEnabled());
  EXPECT_FALSE(Admin().Button(TA::abDeleteUsers)->isEnabled());
  EXPECT_FALSE(Admin().Button(TA::abDeleteAppIds)->isEnabled());
}

TEST_F(TSettingsPageTest, EnteringThePagesPutsTheFocusOrTheHelp) {
  // Help files are written before the pages start; the admin page is expected to show the T10
  // entry.
  WriteHelpFiles({QStringLiteral("T3"), QStringLiteral("T10"), QStringLiteral("T6")});
  StartPages();
  m_Main->activateWindow();
  // QApplication::focusWidget is only compared once the window is really active, so the test waits
  // for activation first.
  ASSERT_TRUE(QTest::qWaitForWindowActive(m_Main.get()));
  ClickPage(mpDeviceSettings);
  EXPECT_EQ(QApplication::focusWidget(), Page().Button(TDeviceSettingsPage::dbPrint)) << "read is disabled offline";
  ClickPage(mpUsers);
  ClickPage(mpAdminFunctions);
  EXPECT_EQ(ShownHelp(), QStringLiteral("T10"));

  // Once online, entering each page puts the focus on its own read button.
  m_Main->SetOfflineMode(false);
  ClickPage(mpDeviceSettings);
  EXPECT_EQ(QApplication::focusWidget(), Page().Button(TDeviceSettingsPage::dbRead));
  ClickPage(mpAdminFunctions);
  EXPECT_EQ(QApplication::focusWidget(), Admin().Button(TAdminPage::abRead));
}

TEST_F(TSettingsPageTest, GlobalRuleEnablesItsPeriodAndAnnouncesItself) {
  StartPages();
  // A manual clock makes TClock::Now() fixed, so the period fields can be compared for exact
  // equality.
  TClock::SetManual(QDateTime(QDate(2026, 3, 14), QTime(9, 26, 53)));
  // Each GlobalRuleChanged emission carries the rule name as its first argument. Two are expected:
  // "A", then empty.
  QSignalSpy l_Changes(&Admin(), &TAdminPage::GlobalRuleChanged);
  EXPECT_FALSE(Admin().BeginEdit()->isEnabled());
  EXPECT_FALSE(Admin().EndLabel()->isEnabled());
  EXPECT_TRUE(Admin().BeginEdit()->text().trimmed().isEmpty()) << "an unset moment shows blank";

  // Choosing rule "A" enables the period editors and fills OVR_BEGIN with the current clock time.
  ASSERT_TRUE(Choose(Admin().RuleBox(), QStringLiteral("A")));
  EXPECT_TRUE(Admin().BeginEdit()->isEnabled());
  EXPECT_TRUE(Admin().EndLabel()->isEnabled());
  EXPECT_EQ(Values().OVR_BEGIN.AsQDateTime(), TClock::Now()) << "the row's rule filled the period";
  EXPECT_EQ(Admin().BeginEdit()->dateTime(), TClock::Now());

  // Advance takes milliseconds, so 3600 * 1000 is one hour. "Now" becomes 10:26:53, while "today"
  // stays midnight of the same day.
  TClock::Advance(3600 * 1000);
  // The OVR_END checks show that TodayButton(true) and NowButton(true) set the end of the period.
  Admin().TodayButton(true)->click();
  EXPECT_EQ(Values().OVR_END.AsQDateTime(), QDateTime(QDate(2026, 3, 14), QTime(0, 0)));
  Admin().NowButton(true)->click();
  EXPECT_EQ(Values().OVR_END.AsQDateTime(), QDateTime(QDate(2026, 3, 14), QTime(10, 26, 53)));

  // Changing DATE_FORMAT reformats the end editor at once. The day-first pattern shows the stored
  // end with seconds.
  Store(&TFields::DATE_FORMAT, QStringLiteral("DD/MM/YYYY hh:mm:ss"));
  EXPECT_EQ(Admin().EndEdit()->text(), QStringLiteral("14/03/2026 10:26:53"));

  // Choosing the empty rule disables the editors and clears the begin. The check accepts either a
  // null field or a non-positive value.
  ASSERT_TRUE(Choose(Admin().RuleBox(), QString()));
  EXPECT_FALSE(Admin().BeginEdit()->isEnabled());
  EXPECT_TRUE(Values().OVR_BEGIN.IsNull() || Values().OVR_BEGIN.AsDateTime() <= 0);
  ASSERT_EQ(l_Changes.size(), 2);
  EXPECT_EQ(l_Changes.at(0).at(0).toString(), QStringLiteral("A"));
  EXPECT_TRUE(l_Changes.at(1).at(0).toString().isEmpty());
  TClock::SetAutomatic();
}

// Each input/output field is set to the active word, the inactive word and empty in turn. Only the
// active word gets ActiveColour; the other two, empty included, get InactiveColour. Text lightness
// below 100 on Qt's 0–255 scale keeps the text dark.
TEST_F(TSettingsPageTest, InputsAndOutputsAreColouredByTheirState) {
  StartPages();
  TStatusPage* l_Status = m_Main->StatusPage();
  TMemTable& l_Table = m_DataModule->mdDeviceStatus;
  // Both words come from the TextBuffer rather than being written out, so the test follows its
  // entries.
  const QString l_Active = TextBuffer().Text(QStringLiteral("pnlActive"));
  const QString l_Inactive = TextBuffer().Text(QStringLiteral("pnlInactive"));
  for (const char* l_Name : {"IN1", "IN4", "OUT1", "OUT2"}) {
    const QString l_Field = QString::fromLatin1(l_Name);
    QLineEdit* l_Editor = l_Status->FieldEditor(l_Field);
    ASSERT_NE(l_Editor, nullptr);
    for (const QString& l_Text : {l_Active, l_Inactive, QString()}) {
      ASSERT_TRUE(l_Table.Edit());
      ASSERT_TRUE(l_Table.FieldByName(l_Field).SetAsString(l_Text));
      ASSERT_TRUE(l_Table.Post());
      ASSERT_EQ(l_Editor->text(), l_Text);
      const QColor l_Expected = l_Text == l_Active ? TStatusPage::ActiveColour : TStatusPage::InactiveColour;
      EXPECT_EQ(l_Editor->palette().color(QPalette::Base), l_Expected) << l_Name << " " << l_Text.toStdString();
      EXPECT_LT(l_Editor->palette().color(QPalette::Text).lightness(), 100) << "dark text on the pale colour";
    }
  }
  // VOLTAGE stands for the fields that are not coloured.
  EXPECT_EQ(l_Status->FieldEditor(QStringLiteral("VOLTAGE"))->palette().color(QPalette::Base),
            m_Main->palette().color(QPalette::Base)) << "other fields keep the theme";
}

TEST_F(TSettingsPageTest, SignalBarsRunFromZeroToThirtyOne) {
  StartPages();
  TStatusPage* l_Status = m_Main->StatusPage();
  QProgressBar* l_Bar = l_Status->SignalBar(QStringLiteral("GSM_RF"));
  EXPECT_EQ(l_Bar->minimum(), 0);
  EXPECT_EQ(l_Bar->maximum(), 31);
  struct TCase {
    QString Reported;
    int Level;  // -1: no measurement
    QString Text;
  };
  // Values from -113 to -51 are dBm and map as (dBm + 113) / 2: -81 gives 16. Anything above -51
  // clamps to 31 but keeps its own text. Values from 0 to 31 are levels shown as -113 + 2 × level
  // dBm: 17 gives -79. 99 means no measurement: the bar shows -1 and the text is empty.
  const TCase l_Cases[] = {
      {QStringLiteral("-113"), 0, QStringLiteral("-113 dBm")}, {QStringLiteral("-81"), 16, QStringLiteral("-81 dBm")},
      {QStringLiteral("-51"), 31, QStringLiteral("-51 dBm")},  {QStringLiteral("-40"), 31, QStringLiteral("-40 dBm")},
      {QStringLiteral("17"), 17, QStringLiteral("-79 dBm")},   {QStringLiteral("31"), 31, QStringLiteral("-51 dBm")},
      {QStringLiteral("99"), -1, QString()},
  };
  TMemTable& l_Table = m_DataModule->mdDeviceStatus;
  for (const TCase& l_Case : l_Cases) {
    ASSERT_TRUE(l_Table.Edit());
    ASSERT_TRUE(m_DataModule->SetFieldValue(m_DataModule->DeviceStatus.GSM_RF, l_Case.Reported));
    ASSERT_TRUE(l_Table.Post());
    EXPECT_EQ(l_Bar->value(), l_Case.Level) << l_Case.Reported.toStdString();
    EXPECT_EQ(l_Status->SignalText(QStringLiteral("GSM_RF")), l_Case.Text) << l_Case.Reported.toStdString();
  }
}
