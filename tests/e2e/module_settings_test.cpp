// The program driven end to end, on each link: the installer settings, the cloud storage
// they point to, and the holiday calendar.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QToolButton>

#include "EndToEndFixture.h"
#include "ui/AttachToGoogleDriveDlg.h"
#include "ui/HolidayCalendar.h"
#include "ui/SettingsBinder.h"

namespace {
const QString c_ServerKey = QStringLiteral("REM:IPR1.IP");
const QString c_PortKey = QStringLiteral("REM:IPR1.PORT");
const QString c_DateFormat = QStringLiteral("yyyy.MM.dd");
}  // namespace

// The relay server typed into the installer-settings page and written goes into the
// module; the cloud storage is then paired through that server and detached again.
TEST_P(TEndToEndTest, InstallerSettingsAreWrittenAndCloudStorageAttachedAndDetached) {
  using TFields = TDeviceSettingsFields;
  auto* l_Page = Page<TDeviceSettingsPage>(mpDeviceSettings);
  // The page is read first so its editors hold the module's values; only the two server fields are
  // then changed before the write.
  ASSERT_TRUE(ReadPage(mpDeviceSettings));
  Type(l_Page->Editor(&TFields::SERVER1), QStringLiteral("127.0.0.1"));
  // The port is the test relay server's own, so the later cloud pairing goes through the server
  // this test runs.
  Type(l_Page->Editor(&TFields::SERVER1_PORT), QString::number(m_Server.Port()));
  ASSERT_TRUE(Click(mpDeviceSettings, l_Page->Button(TDeviceSettingsPage::dbWrite)));
  EXPECT_EQ(m_Module->Setting(c_ServerKey), QStringLiteral("127.0.0.1")) << Messages().join('\n').toStdString();
  EXPECT_EQ(m_Module->Setting(c_PortKey), QString::number(m_Server.Port()));

  TfrmAttachToGoogleDriveDlg* l_Dialog = m_Dialogs.AttachToGoogleDrive;
  QStringList l_Opened;
  l_Dialog->m_OpenAddress = [&l_Opened](const QUrl& _Address) { l_Opened << _Address.toString(); };
  QString l_Code;
  WhenShown(l_Dialog, [&] {
    // Once Next is enabled, the shown pairing code is copied and Next is clicked; the last
    // callback rejects the dialog, closing it without pairing.
    WhenReady([l_Dialog] { return l_Dialog->NextButton()->isEnabled(); },
              [&] {
                l_Code = l_Dialog->CodeEdit()->text();
                QTest::mouseClick(l_Dialog->NextButton(), Qt::LeftButton);
              },
              [l_Dialog] { l_Dialog->reject(); });
  });
  ASSERT_TRUE(WaitFor([l_Page] { return l_Page->Button(TDeviceSettingsPage::dbAttachCloud)->isEnabled(); }));
  ASSERT_TRUE(Click(mpDeviceSettings, l_Page->Button(TDeviceSettingsPage::dbAttachCloud)));
  EXPECT_FALSE(l_Code.isEmpty()) << "the pairing code is shown";
  EXPECT_EQ(l_Opened.size(), 1) << "the sign-in page is opened once";
  for (const QString& l_Key : {TfrmAttachToGoogleDriveDlg::DeviceIdKey, TfrmAttachToGoogleDriveDlg::RefreshTokenKey,
                               TfrmAttachToGoogleDriveDlg::AccessTokenKey})
    EXPECT_FALSE(m_Module->Setting(l_Key).isEmpty()) << l_Key.toStdString() << ' ' << Messages().join('\n').toStdString();

  ASSERT_TRUE(Click(mpDeviceSettings, l_Page->Button(TDeviceSettingsPage::dbDetachCloud)));
  for (const QString& l_Key : {TfrmAttachToGoogleDriveDlg::DeviceIdKey, TfrmAttachToGoogleDriveDlg::RefreshTokenKey,
                               TfrmAttachToGoogleDriveDlg::AccessTokenKey})
    EXPECT_TRUE(m_Module->Setting(l_Key).isEmpty()) << l_Key.toStdString();
}

// A free day double-clicked in the calendar becomes a holiday, and one of the module's
// holidays double-clicked goes; the page's write brings both to the module.
TEST_P(TEndToEndTest, HolidaysToggledInTheCalendarAreWritten) {
  auto* l_Page = Page<THolidaysPage>(mpHolidays);
  ASSERT_TRUE(ReadPage(mpHolidays));
  // The module's holiday records before any change; at least one is needed as the day to remove.
  const QStringList l_Before = m_Module->RecordLines(QStringLiteral("HOL"));
  ASSERT_FALSE(l_Before.isEmpty());
  // The date is the first yyyy.MM.dd run in the first record line: a line holding 2026.05.01 gives
  // 1 May 2026, and 2 May becomes the day to add.
  const QDate l_Removed =
      QDate::fromString(QRegularExpression(QStringLiteral("\\d{4}\\.\\d{2}\\.\\d{2}")).match(l_Before.first()).captured(),
                        c_DateFormat);
  ASSERT_TRUE(l_Removed.isValid()) << l_Before.first().toStdString();
  const QDate l_Added = l_Removed.addDays(1);
  // The next day must not already be a holiday, so its double-click adds one rather than removing
  // one.
  ASSERT_TRUE(m_Module->FindRecord(QStringLiteral("HOL"), {{"date", l_Added.toString(c_DateFormat)}}).isEmpty());

  THolidayCalendar* l_Calendar = l_Page->Calendar();
  l_Calendar->SetFirstMonth(l_Removed);
  for (const QDate& l_Day : {l_Removed, l_Added}) {
    const QRect l_Cell = l_Calendar->DayRect(l_Day);
    ASSERT_TRUE(l_Cell.isValid()) << l_Day.toString(c_DateFormat).toStdString() << " is on screen";
    QTest::mouseDClick(l_Calendar, Qt::LeftButton, Qt::NoModifier, l_Cell.center());
  }
  ASSERT_TRUE(Click(mpHolidays, l_Page->WriteButton()));
  EXPECT_TRUE(m_Module->FindRecord(QStringLiteral("HOL"), {{"date", l_Removed.toString(c_DateFormat)}}).isEmpty())
      << Messages().join('\n').toStdString();
  EXPECT_FALSE(m_Module->FindRecord(QStringLiteral("HOL"), {{"date", l_Added.toString(c_DateFormat)}}).isEmpty());
  // One holiday removed and one added leave the count unchanged, both in the module and in the
  // data module's list.
  EXPECT_EQ(m_Module->RecordCount(QStringLiteral("HOL")), l_Before.size());
  EXPECT_EQ(m_DataModule->Holidays().Count(), l_Before.size());
}
