#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocale>
#include <QThread>
#include <functional>
#include <memory>

#include "base/Clock.h"
#include "base/UserInterface.h"
#include "link/DataTransfer.h"
#include "link/DeviceStatusSlot.h"
#include "link/HIDConnection.h"
#include "link/LinkHooks.h"
#include "link/TCPConnectionManager.h"
#include "model/MainDM.h"
#include "module-sim/EmulatedHID.h"
#include "relay/RelayFixture.h"
#include "support/TempDir.h"
#include "support/WaitFor.h"

namespace {

const QString g_Active = QString::fromUtf8("Aktív");
const QString g_Inactive = QStringLiteral("Alaphelyzet");

// The data module as the program creates it, with the USB link to one emulated module
// and window hooks that record what the main window was asked to do.
class DeviceStatus : public ::testing::Test {
protected:
  void SetUp() override {
    qputenv("VARNOK_HOME", m_Home.Path().toUtf8());
    TClock::SetAutomatic();
    ResetLinkHooks();
    SetUserInterface(&m_Ui);
    m_Module = std::make_shared<TModuleSim>();
    m_Backend.SetSystemLogPeriod(0);
    m_Backend.AddModule(m_Module);
    SetHIDBackend(&m_Backend);
    CreateHIDConnection();
    m_Model = std::make_unique<TdmMain>();
    m_Model->DataModuleCreate();

    TdmMainWindowHooks& l_Hooks = m_Model->WindowHooks();
    l_Hooks.m_OnStatusIcon = [this](int _Icon) { m_Icons.push_back(_Icon); };
    l_Hooks.m_OnSetMode = [this](TMMode _Mode, bool _AsBase) { m_Modes.push_back({_Mode, _AsBase}); };
    l_Hooks.m_OnSetBaseMode = [this] { ++m_BaseModeCalls; };
    l_Hooks.m_OnSetBackCustomEnableds = [this] { ++m_EnabledsCalls; };
    l_Hooks.m_OnFreshConnectionReads = [this] {
      ++m_FreshReads;
      m_HelpDuringReads = m_Model->CanGetHelp();
    };

    // The window starts in USB mode; the module is plugged in only after that first
    // check, so every test starts disconnected with a module at hand.
    m_Backend.Unplug(0);
    AssignSetting("CONNECTION_MODE", 1);
    ASSERT_FALSE(Setting("CONNECTED").AsBoolean());
    m_Backend.Replug(0);
    m_Icons.clear();
    m_Modes.clear();
  }

  void TearDown() override {
    m_Model.reset();
    DestroyHIDConnection();
    QCoreApplication::processEvents();
    SetHIDBackend(nullptr);
    SetUserInterface(nullptr);
    ResetLinkHooks();
    qunsetenv("VARNOK_HOME");
  }

  TMemField Status(const char* _Field) { return m_Model->mdDeviceStatus.FieldByName(QString::fromLatin1(_Field)); }
  TMemField Setting(const char* _Field) { return m_Model->mdSettings.FieldByName(QString::fromLatin1(_Field)); }

  void AssignSetting(const char* _Field, const QVariant& _Value) {
    if (!m_Model->mdSettings.IsEditing()) m_Model->mdSettings.Edit();
    ASSERT_TRUE(Setting(_Field).SetAsVariant(_Value));
  }

  static QString Volts(const char* _Whole, const char* _Fraction) {
    return QString::fromLatin1(_Whole) + QLocale::system().decimalPoint() + QString::fromLatin1(_Fraction) +
           QStringLiteral(" V");
  }

  TTempDir m_Home;
  TEmulatedHIDBackend m_Backend;
  std::shared_ptr<TModuleSim> m_Module;
  THeadlessUserInterface m_Ui;
  std::unique_ptr<TdmMain> m_Model;
  std::vector<int> m_Icons;
  std::vector<std::pair<TMMode, bool>> m_Modes;
  int m_BaseModeCalls = 0;
  int m_EnabledsCalls = 0;
  int m_FreshReads = 0;
  bool m_HelpDuringReads = true;
};

TEST_F(DeviceStatus, UsbReportOfTheModuleFillsTheStatusRow) {
  ASSERT_EQ(m_Module->SetSetting(QStringLiteral("GATE:IN1.POL"), QStringLiteral("NO")), seNone);
  ASSERT_EQ(m_Module->SetSetting(QStringLiteral("GATE:IN2.POL"), QStringLiteral("NC")), seNone);
  m_Module->SetInput(3, true);
  m_Module->SetOutput(2, true);
  m_Model->ReconnectHIDIfRequired();
  ASSERT_TRUE(Setting("CONNECTED").AsBoolean());

  // RE2 is the last item but one of a report: once it is in, the report is.
  ASSERT_TRUE(WaitFor([this] {
    m_Model->RefreshDeviceStatus();
    return !Status("OUT2").AsString().isEmpty();
  }));
  EXPECT_EQ(m_Model->mdDeviceStatus.RecordCount(), 1);
  EXPECT_EQ(Status("DEVICE_ID").AsString(), "0A1B2C3D");
  EXPECT_EQ(Status("FIRMWARE").AsString(), "3.07.12");
  EXPECT_EQ(Status("HARDWARE_FAMILY").AsString(), "VARNOK GSM");
  EXPECT_EQ(Status("HARWARE_VERSION").AsString(), "2.1");
  EXPECT_EQ(Status("GSM_RF_MIN").AsString(), "-81");
  EXPECT_LE(Status("GSM_RF").AsInteger(), -63);
  EXPECT_EQ(Status("VOLTAGE_MIN").AsString(), Volts("11", "850"));
  EXPECT_TRUE(Status("VOLTAGE").AsString().startsWith(QStringLiteral("12")));
  EXPECT_EQ(Status("IP").AsString(), "10.64.12.7");
  EXPECT_EQ(Status("IN1S").AsString(), "NO");
  EXPECT_EQ(Status("IN1D").AsString(), "0");
  EXPECT_EQ(Status("IN1").AsString(), g_Active);
  EXPECT_EQ(Status("IN2").AsString(), g_Inactive);
  EXPECT_EQ(Status("IN3D").AsString(), "1");
  EXPECT_EQ(Status("OUT1").AsString(), g_Inactive);
  EXPECT_EQ(Status("OUT2").AsString(), g_Active);
}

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

TEST_F(DeviceStatus, VoltageUsesAPointInTheCLocale) {
  if (QLocale::system().decimalPoint() != QLatin1String(".")) GTEST_SKIP() << "system locale is not C-like";
  m_Model->RefreshDeviceStatusItems(QStringLiteral("VSU"), QStringLiteral("12345"));
  EXPECT_EQ(Status("VOLTAGE").AsString(), "12.345 V");
}

TEST_F(DeviceStatus, ItemOnAnEmptyTableCreatesTheRowWithItsDefaults) {
  m_Model->mdDeviceStatus.Close();
  m_Model->mdDeviceStatus.Open();
  m_Model->RefreshDeviceStatusItems(QStringLiteral("IN2V"), QStringLiteral("1"));
  ASSERT_EQ(m_Model->mdDeviceStatus.RecordCount(), 1);
  EXPECT_EQ(Status("IN2S").AsString(), "NC");
  EXPECT_EQ(Status("IN2").AsString(), g_Active);
}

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

TEST_F(DeviceStatus, RelayLineOfTheModuleFillsTheStatusRow) {
  ASSERT_EQ(m_Module->SetSetting(QStringLiteral("GATE:IN4.POL"), QStringLiteral("NO")), seNone);
  m_Model->RefreshDeviceStatusLine(QString::fromUtf8(m_Module->StatusReport()));
  EXPECT_EQ(Status("DEVICE_ID").AsString(), "0A1B2C3D");
  EXPECT_EQ(Status("GSM_PROVIDER").AsString(), "Telekom HU");
  EXPECT_EQ(Status("VOLTAGE_MIN").AsString(), Volts("11", "850"));
  EXPECT_EQ(Status("IN4S").AsString(), "NO");
  EXPECT_EQ(Status("IN4").AsString(), g_Active);
  EXPECT_EQ(Status("OUT1").AsString(), g_Inactive);
}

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

TEST_F(DeviceStatus, SameConnectedValueTwiceRunsTheChangeOnce) {
  AssignSetting("CONNECTED", true);
  AssignSetting("CONNECTED", true);
  EXPECT_EQ(m_Icons, (std::vector<int>{1}));
  EXPECT_EQ(m_FreshReads, 1);
  EXPECT_TRUE(Setting("LEVEL_SET").AsBoolean());
  EXPECT_EQ(Setting("AUTHENTICATION_LEVEL").AsInteger(), 2);

  AssignSetting("CONNECTED", false);
  AssignSetting("CONNECTED", false);
  EXPECT_EQ(m_Icons, (std::vector<int>{1, 0}));
  ASSERT_FALSE(m_Modes.empty());
  EXPECT_EQ(m_Modes.back(), std::make_pair(mFullAccess, true));
}

TEST_F(DeviceStatus, FreshConnectionDisablesTheWindowReadsAndRestoresTheBaseMode) {
  m_Model->RefreshDeviceStatusItems(QStringLiteral("DID"), QStringLiteral("OLD"));
  AssignSetting("CONNECTED", true);
  EXPECT_EQ(m_FreshReads, 1);
  EXPECT_FALSE(m_HelpDuringReads);
  EXPECT_TRUE(m_Model->CanGetHelp());
  EXPECT_EQ(m_Modes, (std::vector<std::pair<TMMode, bool>>{{mDisabled, false}}));
  EXPECT_EQ(m_BaseModeCalls, 1);
  EXPECT_TRUE(Status("DEVICE_ID").AsString().isEmpty()) << "a fresh connection starts an empty status row";
}

TEST_F(DeviceStatus, InternetConnectionSetsTheBaseModeFromTheLoginLevel) {
  AssignSetting("CONNECTION_MODE", 2);
  m_Icons.clear();
  m_Modes.clear();
  AssignSetting("AUTHENTICATION_LEVEL", 1);
  AssignSetting("CONNECTED", true);
  EXPECT_EQ(m_Icons, (std::vector<int>{3}));
  EXPECT_EQ(Setting("AUTHENTICATION_LEVEL").AsInteger(), 1);
  EXPECT_EQ(m_Modes, (std::vector<std::pair<TMMode, bool>>{{mLimited, true}}));
  EXPECT_EQ(m_EnabledsCalls, 1);
  EXPECT_EQ(m_FreshReads, 0) << "a connection the user did not open reads nothing";

  // Losing it gives full access back.
  AssignSetting("CONNECTED", false);
  EXPECT_EQ(Setting("AUTHENTICATION_LEVEL").AsInteger(), 2);
  EXPECT_EQ(m_Modes.back(), std::make_pair(mFullAccess, true));
  EXPECT_EQ(m_Icons.back(), 2);
}

TEST_F(DeviceStatus, SwitchingToInternetClosesTheUsbConnection) {
  m_Model->ReconnectHIDIfRequired();
  ASSERT_TRUE(g_HIDConnection->IsOpened());
  ASSERT_TRUE(Setting("CONNECTED").AsBoolean());

  AssignSetting("CONNECTION_MODE", 2);
  EXPECT_FALSE(g_HIDConnection->IsOpened());
  EXPECT_FALSE(Setting("CONNECTED").AsBoolean());
  EXPECT_FALSE(Setting("CONNECTION_MODE_CHANGE").AsBoolean());
  EXPECT_FALSE(Setting("OLD_IS_CONNECTED").AsBoolean());
  ASSERT_FALSE(m_Icons.empty());
  EXPECT_EQ(m_Icons.back(), 2);

  // In Internet mode the USB check leaves the module alone.
  const size_t l_Icons = m_Icons.size();
  AssignSetting("CONNECTION_MODE", 2);
  m_Model->ReconnectHIDIfRequired();
  EXPECT_FALSE(g_HIDConnection->IsOpened());
  EXPECT_EQ(m_Icons.size(), l_Icons);
}

TEST_F(DeviceStatus, PlugInAndUnplugFollowTheUsbCheck) {
  m_Backend.Unplug(0);
  m_Model->ReconnectHIDIfRequired();
  EXPECT_FALSE(Setting("CONNECTED").AsBoolean());
  EXPECT_EQ(m_FreshReads, 0);

  m_Backend.Replug(0);
  m_Model->ReconnectHIDIfRequired();
  EXPECT_TRUE(Setting("CONNECTED").AsBoolean());
  EXPECT_TRUE(Setting("OLD_IS_CONNECTED").AsBoolean());
  EXPECT_EQ(m_FreshReads, 1);
  m_Model->ReconnectHIDIfRequired();
  EXPECT_EQ(m_FreshReads, 1);

  m_Backend.Unplug(0);
  ASSERT_TRUE(WaitFor([this] {
    m_Model->ReconnectHIDIfRequired();
    return !Setting("CONNECTED").AsBoolean();
  }));
  EXPECT_FALSE(Setting("OLD_IS_CONNECTED").AsBoolean());
  EXPECT_EQ(m_Icons.back(), 0);
}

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
  void SetUp() override {
    TRelayTest::SetUp();
    qputenv("VARNOK_HOME", m_Home.Path().toUtf8());
    m_Model = std::make_unique<TdmMain>();
    m_Model->DataModuleCreate();
    m_Model->mdSettings.Edit();
    m_Model->mdSettings.FieldByName(QStringLiteral("CONNECTION_MODE")).SetAsInteger(2);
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

// The relay supervisor as the connect command starts it, watched by the Internet check.
class ConnectionCheckOverRelay : public DeviceStatusOverRelay {
protected:
  void SetUp() override {
    DeviceStatusOverRelay::SetUp();
    SetUserInterface(&m_Ui);
    g_TCPConnectionManager = new TTCPConnectionManager();
    m_Model->WindowHooks().m_OnFreshConnectionReads = [this] { ++m_FreshReads; };
  }

  void TearDown() override {
    g_TCPConnectionManager->Stop();
    delete g_TCPConnectionManager;
    g_TCPConnectionManager = nullptr;
    SetUserInterface(nullptr);
    DeviceStatusOverRelay::TearDown();
  }

  bool Connected() { return m_Model->mdSettings.FieldByName(QStringLiteral("CONNECTED")).AsBoolean(); }

  THeadlessUserInterface m_Ui;
  int m_FreshReads = 0;
};

TEST_F(ConnectionCheckOverRelay, FollowsTheSupervisorAndTakesItsLevel) {
  g_TCPConnectionManager->Open(QStringLiteral("127.0.0.1"), m_Server.Port(), QStringLiteral("manager:Sorompo9"),
                               g_DeviceId);
  ASSERT_TRUE(WaitFor([this] {
    m_Model->RefreshConnectionStatus();
    if (!g_TCPClient->GetIsConnected()) TClock::Advance(TTCPClient::ReconnectSpacingMs);
    return Connected();
  }));
  EXPECT_EQ(m_Model->mdSettings.FieldByName(QStringLiteral("AUTHENTICATION_LEVEL")).AsInteger(), 1)
      << "a manager's login is limited";
  EXPECT_EQ(m_FreshReads, 1) << "the user opened it: a fresh connection";

  g_TCPConnectionManager->SetManualClose(true);
  g_TCPConnectionManager->Close();
  ASSERT_TRUE(WaitFor([this] {
    m_Model->RefreshConnectionStatus();
    return !Connected();
  }));
  EXPECT_FALSE(g_TCPConnectionManager->GetManualClose()) << "a closed connection is open to the next connect";
  EXPECT_EQ(m_Model->mdSettings.FieldByName(QStringLiteral("AUTHENTICATION_LEVEL")).AsInteger(), 2);
}

}  // namespace
