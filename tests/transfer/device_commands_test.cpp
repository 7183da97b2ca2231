/*
 * Exercises the module commands (clock sync, test mail, detaching cloud storage, sending a
 * parameter) once per link through the parameterised fixture. It checks the exact request sent,
 * the user messages and the log lines. TZoneScope pins the local zone, and TAnsweringChooser
 * stands in for the clock dialog. Both register in their constructor and unregister in their
 * destructor, so each must live only inside the test that uses it.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "SettingsTransferFixture.h"
#include "model/TextBuffer.h"
#include "transfer/DeviceCommands.h"
#include "transfer/ModuleClock.h"

namespace {

using TDeviceCommands = TSettingsTransferTest;

QString Text(const char* _Name) { return TextBuffer().Text(QString::fromLatin1(_Name)); }

// The local zone for a test's lifetime.
class TZoneScope {
public:
  // Keeps whether TZ was set at all, because putting back an empty value is not the same as
  // unsetting it. tzset makes the C library read the zone again.
  explicit TZoneScope(const char* _Zone) : m_Old(qgetenv("TZ")), m_HadOld(qEnvironmentVariableIsSet("TZ")) {
    qputenv("TZ", _Zone);
    tzset();
  }
  ~TZoneScope() {
    if (m_HadOld)
      qputenv("TZ", m_Old);
    else
      qunsetenv("TZ");
    // Rereads the zone so later tests see the restored one.
    tzset();
  }

private:
  const QByteArray m_Old;
  const bool m_HadOld;
};

// Answers the clock question as a user would.
class TAnsweringChooser : public TSyncTimeChooser {
public:
  TAnsweringChooser(bool _Confirm, TSyncMode _Mode, QDateTime _Manual)
      : m_Confirm(_Confirm), m_Mode(_Mode), m_Manual(std::move(_Manual)) {
    SetSyncTimeChooser(this);
  }
  ~TAnsweringChooser() override { SetSyncTimeChooser(nullptr); }
  // Counts every question. On cancel it returns false and leaves both outputs untouched.
  bool Choose(TSyncMode& _SyncMode, QDateTime& _Manual) override {
    ++Asked;
    if (!m_Confirm) return false;
    _SyncMode = m_Mode;
    _Manual = m_Manual;
    return true;
  }
  int Asked = 0;

private:
  const bool m_Confirm;
  const TSyncMode m_Mode;
  const QDateTime m_Manual;
};

// The module keeps UTC: local time less the offset valid at that moment.
TEST_P(TDeviceCommands, TheClockIsSentInUtcWithTheOffsetOfThatMoment) {
  const TZoneScope l_Zone("Europe/Budapest");
  struct TCase {
    const char* Name;
    TSyncMode Mode;
    QDateTime Moment;  // the PC's time (smAuto) or the one typed (smManual)
    const char* Sent;
  };
  // Budapest is UTC+2 in summer and UTC+1 in winter. A summer noon goes out as 10:00 and a winter
  // noon as 11:00. A moment typed at 10:15 on the day summer time begins is already past the
  // switch, so it becomes 08:15. A winter 00:30:05 falls back into the previous day as 23:30:05.
  const TCase l_Cases[] = {
      {"summer time, PC clock", smAuto, QDateTime(QDate(2024, 7, 1), QTime(12, 0)), "2024.07.01. 10:00:00"},
      {"winter time, PC clock", smAuto, QDateTime(QDate(2024, 1, 15), QTime(12, 0)), "2024.01.15. 11:00:00"},
      {"typed, the day summer time begins", smManual, QDateTime(QDate(2024, 3, 31), QTime(10, 15)), "2024.03.31. 08:15:00"},
      {"typed, before midnight in winter", smManual, QDateTime(QDate(2024, 12, 31), QTime(0, 30, 5)), "2024.12.30. 23:30:05"},
  };
  for (const TCase& l_Case : l_Cases) {
    SCOPED_TRACE(l_Case.Name);
    m_Ui.Clear();
    // The PC clock stands elsewhere when the moment is typed.
    TClock::SetManual(l_Case.Mode == smAuto ? l_Case.Moment : QDateTime(QDate(2030, 1, 1), QTime(6, 0)));
    StartLog();
    EXPECT_TRUE(SyncDateTime(l_Case.Mode, l_Case.Mode == smManual ? l_Case.Moment : QDateTime()));
    // The module takes a format pattern and the value, split by a pipe.
    const QString l_Value = "YYYY.MM.DD. hh:mm:ss|" + QString::fromLatin1(l_Case.Sent);
    EXPECT_EQ(m_Module->LastRequest(), "PROP => DateTime:NowStr=" + l_Value);
    EXPECT_EQ(Messages(mtInfo), QStringList({Text("pnlTimeSyncSucces")}));
    EXPECT_TRUE(LogText().contains("SyncDateTime")) << LogText().toStdString();
    // The log line carries the sent value, then the result and error code as logged on success.
    EXPECT_TRUE(LogText().contains(l_Value + " res=-1 error=0")) << LogText().toStdString();
  }
}

TEST_P(TDeviceCommands, ARefusedClockIsReportedAndLogged) {
  // The fake module refuses the date key with seBadValue.
  m_Module->SetKeyError(QStringLiteral("DateTime:NowStr"), seBadValue);
  EXPECT_FALSE(SyncDateTime(smAuto, QDateTime()));
  // A refusal is not retried.
  EXPECT_EQ(ModuleRequests().size(), 1) << "a single attempt";
  EXPECT_EQ(Messages(mtInfo), QStringList({Text("pnlTimeSyncFailed")}));
  EXPECT_TRUE(LogText().contains(QStringLiteral(" res=0 error=%1").arg(int(seBadValue)))) << LogText().toStdString();
}

TEST_P(TDeviceCommands, TheClockQuestionIsAskedOnlyInDebugMode) {
  struct TCase {
    const char* Name;
    int DebugMode;
    bool Confirm;
    bool Result;
    TSyncMode Mode;
    int Asked;
  };
  // l_Now is the PC clock. When no question is asked, the auto result must carry it.
  const QDateTime l_Now(QDate(2026, 3, 2), QTime(10, 0));
  const QDateTime l_Typed(QDate(2026, 4, 1), QTime(7, 30));
  const TCase l_Cases[] = {
      {"outside debug mode", 0, false, true, smAuto, 0},
      {"debug mode, typed time confirmed", 1, true, true, smManual, 1},
      {"debug mode, cancelled", 1, false, false, smManual, 1},
  };
  for (const TCase& l_Case : l_Cases) {
    SCOPED_TRACE(l_Case.Name);
    TClock::SetManual(l_Now);
    m_Model->mdSettings.Edit();
    m_Model->Settings.DEBUG_MODE.SetAsInteger(l_Case.DebugMode);
    // The chooser always offers smManual with l_Typed. The case's Mode is what GetSyncTimeMode
    // must hand back.
    TAnsweringChooser l_Chooser(l_Case.Confirm, smManual, l_Typed);
    // Starting at smManual lets the outside-debug case show that the mode is set to smAuto.
    TSyncMode l_Mode = smManual;
    QDateTime l_Manual;
    EXPECT_EQ(GetSyncTimeMode(l_Mode, l_Manual), l_Case.Result);
    EXPECT_EQ(l_Chooser.Asked, l_Case.Asked);
    if (l_Case.Result) {
      EXPECT_EQ(l_Mode, l_Case.Mode);
      EXPECT_EQ(l_Manual, l_Case.Mode == smAuto ? l_Now : l_Typed);
    }
  }
  // Without windows the question counts as cancelled.
  TSyncMode l_Mode = smAuto;
  QDateTime l_Manual;
  EXPECT_FALSE(GetSyncTimeMode(l_Mode, l_Manual));
  // Neither asking nor cancelling talks to the module.
  EXPECT_TRUE(ModuleRequests().isEmpty());
}

TEST_P(TDeviceCommands, TheTestEmailReachesTheModule) {
  EXPECT_TRUE(SendTestSMS(QStringLiteral("szerelo@example.hu")));
  EXPECT_EQ(m_Module->TestMailAddress(), "szerelo@example.hu");
  EXPECT_EQ(m_Module->TestMailCount(), 1);

  // A refused address is logged with the key and the error, not the address.
  EXPECT_FALSE(SendTestSMS(QStringLiteral("nem-cim")));
  // The refused address does not raise the module's mail count.
  EXPECT_EQ(m_Module->TestMailCount(), 1);
  const QString l_Log = LogText();
  EXPECT_TRUE(l_Log.contains(QStringLiteral("SendDeviceParameter"))) << l_Log.toStdString();
  EXPECT_TRUE(l_Log.contains(QStringLiteral("GATE:TMAIL error=%1").arg(int(seBadValue)))) << l_Log.toStdString();
  // Each SendDeviceParameter line is checked so that the refused address appears in none of them.
  for (const QString& l_Line : l_Log.split(QLatin1Char('\n'))) {
    if (l_Line.contains(QStringLiteral("SendDeviceParameter"))) {
      EXPECT_FALSE(l_Line.contains(QStringLiteral("nem-cim")));
    }
  }
  EXPECT_TRUE(m_Ui.Messages().empty()) << "the main window shows the outcome";
}

TEST_P(TDeviceCommands, DetachingTheCloudStorageClearsItInTheModule) {
  // Seeds a value so that its clearing is visible.
  ASSERT_TRUE(SendDeviceParameter(QStringLiteral("GDRV:DEVID.VAL"), QStringLiteral("drive-17")));
  ASSERT_EQ(m_Module->Setting(QStringLiteral("GDRV:DEVID.VAL")), "drive-17");
  EXPECT_TRUE(DeleteGoogleDrive());
  EXPECT_TRUE(m_Module->Setting(QStringLiteral("GDRV:DEVID.VAL")).isEmpty());
  EXPECT_EQ(ModuleRequests().last(), "VN => DGDRV");
  EXPECT_TRUE(m_Ui.Messages().empty()) << "success is silent";

  // Locked by the other link, the module refuses it once: one attempt, one error.
  const TSimSource l_Other = GetParam() == lkUSB ? ssRelay : ssUSB;
  ASSERT_EQ(m_Module->Execute(QStringLiteral("VN => LCK"), l_Other), SimOk());
  const qsizetype l_Before = ModuleRequests().size();
  EXPECT_FALSE(DeleteGoogleDrive());
  // Exactly one request is added: no retry.
  EXPECT_EQ(ModuleRequests().size(), l_Before + 1);
  EXPECT_EQ(Messages(mtError), QStringList({Text("pnlDeleteGoogleDriveFailed")}));
}

TEST_P(TDeviceCommands, NotConnectedNothingIsSent) {
  // While disconnected, every command returns false, sends nothing and shows nothing. SyncDateTime
  // still logs, with a zero result and error.
  SetConnected(false);
  EXPECT_FALSE(SendDeviceParameter(QStringLiteral("GATE:TMAIL"), QStringLiteral("a@b.hu")));
  EXPECT_FALSE(SendTestSMS(QStringLiteral("a@b.hu")));
  EXPECT_FALSE(DeleteGoogleDrive());
  EXPECT_FALSE(SyncDateTime(smAuto, QDateTime()));
  EXPECT_TRUE(ModuleRequests().isEmpty());
  EXPECT_TRUE(m_Ui.Messages().empty());
  EXPECT_TRUE(LogText().contains(QStringLiteral("SyncDateTime")));
  EXPECT_TRUE(LogText().contains(QStringLiteral(" res=0 error=0"))) << LogText().toStdString();
}

// Each test runs once over USB and once over the relay.
INSTANTIATE_TEST_SUITE_P(BothLinks, TDeviceCommands, ::testing::Values(lkUSB, lkRelay));

}  // namespace
