/*
 * Checks the main data module's device-status row and connection bookkeeping. This covers numeric
 * status items, brace-delimited status lines, contact status texts, and what follows a change of
 * CONNECTED or CONNECTION_MODE in the settings row. The DeviceStatus fixture creates the data
 * module in a temporary program folder, with a headless user interface and a window that records
 * calls, and starts in USB mode. DeviceStatusOverRelay runs the data module in Internet mode
 * against the relay emulator instead, and waits for the relay's status lines to arrive.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <memory>

#include "base/UserInterface.h"
#include "model/MainDM.h"
#include "module-sim/ModuleSim.h"
#include "relay/RelayFixture.h"
#include "support/RecordingMainWindow.h"
#include "support/TempDir.h"
#include "support/WaitFor.h"

namespace {

// The two texts GetStatusText gives for an active contact and a contact at rest.
const QString g_Active = QString::fromUtf8("Aktív");
const QString g_Inactive = QStringLiteral("Alaphelyzet");

// The data module as the program creates it, with a main window that records what it
// was asked to do.
class DeviceStatus : public ::testing::Test {
protected:
  // VARNOK_HOME and the user interface are set before the data module is created, so its files go
  // to the temporary folder. The icon list and the validation counter are cleared after the
  // connection mode is set, so each test sees only the calls it causes.
  void SetUp() override {
    qputenv("VARNOK_HOME", m_Home.Path().toUtf8());
    SetUserInterface(&m_Ui);
    m_Model = std::make_unique<TdmMain>();
    m_Model->DataModuleCreate();
    AssignSetting("CONNECTION_MODE", cmUSB);
    m_Window.Icons.clear();
    m_Window.ForgetValidationCalls = 0;
  }

  // Teardown runs in the reverse order of setup: the model goes first, while the user interface it
  // may call is still set.
  void TearDown() override {
    m_Model.reset();
    SetUserInterface(nullptr);
    qunsetenv("VARNOK_HOME");
  }

  TMemField Status(const char* _Field) { return m_Model->mdDeviceStatus.FieldByName(QString::fromLatin1(_Field)); }
  TMemField Setting(const char* _Field) { return m_Model->mdSettings.FieldByName(QString::fromLatin1(_Field)); }

  // Editing starts only when it has not already started, so several assignments go into the same
  // edit.
  void AssignSetting(const char* _Field, const QVariant& _Value) {
    if (!m_Model->mdSettings.IsEditing()) m_Model->mdSettings.Edit();
    ASSERT_TRUE(Setting(_Field).SetAsVariant(_Value));
  }

  // The expected text uses the system locale's decimal separator. Under a point locale,
  // Volts("12", "345") gives "12.345 V".
  static QString Volts(const char* _Whole, const char* _Fraction) {
    return QString::fromLatin1(_Whole) + QLocale::system().decimalPoint() + QString::fromLatin1(_Fraction) +
           QStringLiteral(" V");
  }

  TTempDir m_Home;
  TModuleSim m_Module;
  THeadlessUserInterface m_Ui;
  TRecordingMainWindow m_Window;
  std::unique_ptr<TdmMain> m_Model;
};

// The cases share one row and run in order. "12345" shows as 12.345 V and "980" as 0.980 V. Text
// that is not a whole number ("volt", "12.5", "") leaves the previous value, and the lowercase
// "Vsu" is not recognised. After each item the table must not be left editing.
TEST_F(DeviceStatus, NumericItemsKeepTheirValueWhenTheModuleSendsText) {
  struct TCase {
    const char* Key;
    QString Value;
    const char* Field;
    QString Expected;
  };
  const TCase l_Cases[] = {
      {"VSU", "12345", "VOLTAGE", Volts("12", "345")},
      {"VSU", "volt", "VOLTAGE", Volts("12", "345")},
      {"VSU", "12.5", "VOLTAGE", Volts("12", "345")},
      {"VSU", "", "VOLTAGE", Volts("12", "345")},
      {"VSU", "980", "VOLTAGE", Volts("0", "980")},
      {"VSE", "11850", "VOLTAGE_MIN", Volts("11", "850")},
      {"VSE", "n/a", "VOLTAGE_MIN", Volts("11", "850")},
      {"RFP", "-70", "GSM_RF", "-70"},
      {"RFP", "weak", "GSM_RF", "-70"},
      {"Vsu", "1000", "VOLTAGE", Volts("0", "980")},  // keys are case-sensitive
  };
  for (const TCase& l_Case : l_Cases) {
    m_Model->RefreshDeviceStatusItems(QString::fromLatin1(l_Case.Key), l_Case.Value);
    EXPECT_EQ(Status(l_Case.Field).AsString(), l_Case.Expected) << l_Case.Key << "=" << l_Case.Value.toStdString();
    EXPECT_FALSE(m_Model->mdDeviceStatus.IsEditing());
  }
}

// Skipped where the locale's separator is not a point, because the expected text is spelled out
// literally.
TEST_F(DeviceStatus, VoltageUsesAPointInTheCLocale) {
  if (QLocale::system().decimalPoint() != QLatin1String(".")) GTEST_SKIP() << "system locale is not C-like";
  m_Model->RefreshDeviceStatusItems(QStringLiteral("VSU"), QStringLiteral("12345"));
  EXPECT_EQ(Status("VOLTAGE").AsString(), "12.345 V");
}

// Reopening the table empties it, so the item must create the single row. The row's default IN2S
// of "NC" makes the IN2V value "1" show as active.
TEST_F(DeviceStatus, ItemOnAnEmptyTableCreatesTheRowWithItsDefaults) {
  m_Model->mdDeviceStatus.Close();
  m_Model->mdDeviceStatus.Open();
  m_Model->RefreshDeviceStatusItems(QStringLiteral("IN2V"), QStringLiteral("1"));
  ASSERT_EQ(m_Model->mdDeviceStatus.RecordCount(), 1);
  EXPECT_EQ(Status("IN2S").AsString(), "NC");
  EXPECT_EQ(Status("IN2").AsString(), g_Active);
}

// Each case starts from InitDeviceStatus, so no value carries over. Only "{KEY=VALUE}" items are
// read: text outside braces and an unclosed item are dropped. The split happens at the first "=",
// so the DTS value keeps its later "=x".
TEST_F(DeviceStatus, InternetLinesSplitIntoTheirItems) {
  struct TCase {
    QString Line;
    const char* Field;
    QString Expected;
  };
  const TCase l_Cases[] = {
      {"{IN1S=NO}{IN1V=0}", "IN1", g_Active},
      {"{IN1S=NC}{IN1V=0}", "IN1", g_Inactive},
      {"{IN1S=NC}{IN1V=1}", "IN1", g_Active},
      {"IN1S=NO", "IN1S", "NC"},                  // no brace: skipped
      {"{RE1=1}", "OUT1", g_Active},
      {"{RE2=0}", "OUT2", g_Inactive},
      {"{DID=AB12}{GSMP=Telekom", "DEVICE_ID", "AB12"},  // an unclosed item yields nothing...
      {"{DID=AB12}{GSMP=Telekom", "GSM_PROVIDER", ""},
      {"junk{IRIP=relay.example.org}", "IRIP", "relay.example.org"},
      {"{GIPA}{IUTM=1d 02:00:00}", "IP_UPTIME", "1d 02:00:00"},  // an item without "=" is passed over
      {"{DTS=2026.03.02. 10:00:00=x}", "DEVICE_TIME", "2026.03.02. 10:00:00=x"},
  };
  for (const TCase& l_Case : l_Cases) {
    m_Model->InitDeviceStatus();
    m_Model->RefreshDeviceStatusLine(l_Case.Line);
    EXPECT_EQ(Status(l_Case.Field).AsString(), l_Case.Expected) << l_Case.Line.toStdString();
  }
}

// The simulator's own status report is used after IN4 polarity is set to NO, so IN4 reads active
// while OUT1 stays at rest.
TEST_F(DeviceStatus, RelayLineOfTheModuleFillsTheStatusRow) {
  ASSERT_EQ(m_Module.SetSetting(QStringLiteral("GATE:IN4.POL"), QStringLiteral("NO")), seNone);
  m_Model->RefreshDeviceStatusLine(QString::fromUtf8(m_Module.StatusReport()));
  EXPECT_EQ(Status("DEVICE_ID").AsString(), "0A1B2C3D");
  EXPECT_EQ(Status("GSM_PROVIDER").AsString(), "Telekom HU");
  EXPECT_EQ(Status("VOLTAGE_MIN").AsString(), Volts("11", "850"));
  EXPECT_EQ(Status("IN4S").AsString(), "NO");
  EXPECT_EQ(Status("IN4").AsString(), g_Active);
  EXPECT_EQ(Status("OUT1").AsString(), g_Inactive);
}

// With NC polarity, "1" is active and "0" or "" is at rest. With NO it is the other way round.
// With no polarity given, "0" shows active.
TEST_F(DeviceStatus, StatusTextOfAContact) {
  struct TCase {
    const char* Active;
    const char* Value;
    QString Expected;
  };
  const TCase l_Cases[] = {
      {"NC", "1", g_Active}, {"NC", "0", g_Inactive}, {"NC", "", g_Inactive},
      {"NO", "0", g_Active}, {"NO", "1", g_Inactive}, {"", "0", g_Active},
  };
  for (const TCase& l_Case : l_Cases)
    EXPECT_EQ(TdmMain::GetStatusText(QString::fromLatin1(l_Case.Active), QString::fromLatin1(l_Case.Value)),
              l_Case.Expected)
        << l_Case.Active << "/" << l_Case.Value;
}

// A change of CONNECTED keeps the settings row in step and nothing else: the window and
// the module hear of it from the connection controller's next tick.
TEST_F(DeviceStatus, ConnectedChangeKeepsOnlyTheBookkeeping) {
  // The counter is read first, because setting up the fixture may already have counted changes.
  const int l_Changes = m_Model->ConnectionChangeCount();
  // As if the module's capacity had been read.
  m_Model->mdDeviceSettings.Edit();
  // This LEVEL in the device settings is what the settings row's LEVEL must follow while
  // connected.
  ASSERT_TRUE(m_Model->mdDeviceSettings.FieldByName(QStringLiteral("LEVEL")).SetAsInteger(1000));
  ASSERT_TRUE(m_Model->mdDeviceSettings.Post());
  AssignSetting("AUTHENTICATION_LEVEL", alLimited);
  AssignSetting("CONNECTED", true);
  // Assigning the same true a second time must not count as another change.
  AssignSetting("CONNECTED", true);
  EXPECT_EQ(m_Model->ConnectionChangeCount(), l_Changes + 1);
  EXPECT_EQ(Setting("AUTHENTICATION_LEVEL").AsInteger(), alFull) << "USB needs no login";
  EXPECT_EQ(Setting("LEVEL").AsInteger(), ml1000Users) << "the level follows the module's settings while connected";
  EXPECT_TRUE(m_Window.Icons.empty());
  EXPECT_TRUE(m_Window.Modes.empty());
  EXPECT_EQ(m_Window.BaseModeCalls, 0);

  // Disconnecting counts a second change, and LEVEL goes back to the settings file's value, still
  // without touching the window's modes.
  AssignSetting("CONNECTED", false);
  EXPECT_EQ(m_Model->ConnectionChangeCount(), l_Changes + 2);
  EXPECT_EQ(Setting("LEVEL").AsInteger(), ml20Users) << "the settings file's level while disconnected";
  EXPECT_TRUE(m_Window.Modes.empty());
}

// Only a value that differs counts. The sequence true, true, false, false, true gives 1, 1, 2, 2
// and 3 changes. With the settings table closed, the call changes nothing.
TEST_F(DeviceStatus, SetConnectedChangesOnlyADifferentValue) {
  const int l_Changes = m_Model->ConnectionChangeCount();
  struct TCase {
    bool Connected;
    int Changes;
  };
  for (const TCase& l_Case : {TCase{true, 1}, TCase{true, 1}, TCase{false, 2}, TCase{false, 2}, TCase{true, 3}}) {
    m_Model->SetConnected(l_Case.Connected);
    EXPECT_EQ(Setting("CONNECTED").AsBoolean(), l_Case.Connected);
    EXPECT_EQ(m_Model->ConnectionChangeCount(), l_Changes + l_Case.Changes) << l_Case.Connected;
  }
  // Without the settings row there is nothing to change.
  m_Model->mdSettings.Close();
  m_Model->SetConnected(false);
  EXPECT_EQ(m_Model->ConnectionChangeCount(), l_Changes + 3);
}

// Switching to Internet clears CONNECTED and CONNECTION_MODE_CHANGE, shows exactly one grey
// Internet icon and calls ForgetValidation once.
TEST_F(DeviceStatus, SwitchingToInternetDropsTheConnectionAndShowsTheInternetPicture) {
  AssignSetting("CONNECTED", true);
  AssignSetting("CONNECTION_MODE", cmInternet);
  EXPECT_FALSE(Setting("CONNECTED").AsBoolean());
  EXPECT_FALSE(Setting("CONNECTION_MODE_CHANGE").AsBoolean());
  EXPECT_EQ(m_Window.Icons, (std::vector<TStatusIcon>{siInternetGrey}));
  EXPECT_EQ(m_Window.ForgetValidationCalls, 1);
}

// Any pending edit is posted first, so the test sees the DID item itself move the settings table
// from browsing to editing.
TEST_F(DeviceStatus, ModuleIdentifierChangeStartsEditingTheSettings) {
  if (m_Model->mdSettings.IsEditing()) {
    ASSERT_TRUE(m_Model->mdSettings.Post());
  }
  ASSERT_EQ(m_Model->mdSettings.State(), tsBrowse);
  m_Model->RefreshDeviceStatusItems(QStringLiteral("DID"), QStringLiteral("0A1B2C3D"));
  EXPECT_EQ(m_Model->mdSettings.State(), tsEdit);
}

// The data module in Internet mode, logged in to the relay emulator.
class DeviceStatusOverRelay : public TRelayTest {
protected:
  // The relay fixture is set up first, and then the model is created in its own folder. The
  // settings row is left editing with the Internet connection mode.
  void SetUp() override {
    TRelayTest::SetUp();
    qputenv("VARNOK_HOME", m_Home.Path().toUtf8());
    m_Model = std::make_unique<TdmMain>();
    m_Model->DataModuleCreate();
    m_Model->mdSettings.Edit();
    m_Model->mdSettings.FieldByName(QStringLiteral("CONNECTION_MODE")).SetAsInteger(cmInternet);
  }

  void TearDown() override {
    m_Model.reset();
    qunsetenv("VARNOK_HOME");
    TRelayTest::TearDown();
  }

  TMemField Status(const char* _Field) { return m_Model->mdDeviceStatus.FieldByName(QString::fromLatin1(_Field)); }

  TTempDir m_Home;
  std::unique_ptr<TdmMain> m_Model;
};

// IN1 is set to NO polarity and output 1 is switched on before login. WaitFor keeps calling
// RefreshDeviceStatus until OUT2 has text, which means the relay's status line has been applied.
// IN1D "0" with NO then shows active.
TEST_F(DeviceStatusOverRelay, StatusLinesOfTheRelayFillTheStatusRow) {
  ASSERT_EQ(m_Module->SetSetting(QStringLiteral("GATE:IN1.POL"), QStringLiteral("NO")), seNone);
  m_Module->SetOutput(1, true);
  OpenSlot();
  ASSERT_TRUE(WaitForLogin());
  g_TCPSlot->GetDeviceStatus();
  ASSERT_TRUE(WaitFor([this] {
    m_Model->RefreshDeviceStatus();
    return !Status("OUT2").AsString().isEmpty();
  }));
  EXPECT_EQ(Status("DEVICE_ID").AsString(), g_DeviceId);
  EXPECT_EQ(Status("IN1S").AsString(), "NO");
  EXPECT_EQ(Status("IN1D").AsString(), "0");
  EXPECT_EQ(Status("IN1").AsString(), g_Active);
  EXPECT_EQ(Status("OUT1").AsString(), g_Active);
  EXPECT_EQ(Status("OUT2").AsString(), g_Inactive);
}

}  // namespace
