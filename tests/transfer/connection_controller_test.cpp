/*
 * Tests TConnectionController's Tick. A tick applies changes of the CONNECTED setting, follows the
 * USB check and, on a connection the user opened, runs the fresh-connection reads. Setting
 * CONNECTED by hand talks to no module. The next Tick acts on it: it sets the status icon and
 * window mode of the recording main window, and runs the TFreshReads operation while the window is
 * disabled. The first fixture drives one emulated USB module. The second drives the relay emulator
 * in Internet mode through the global TCP connection manager, where the login level decides the
 * base mode.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocale>
#include <QTimer>
#include <functional>
#include <memory>
#include <utility>

#include "base/Clock.h"
#include "base/UserInterface.h"
#include "link/DataTransfer.h"
#include "link/HIDConnection.h"
#include "link/TCPConnectionManager.h"
#include "model/MainDM.h"
#include "module-sim/EmulatedHID.h"
#include "relay/RelayFixture.h"
#include "support/RecordingMainWindow.h"
#include "support/TempDir.h"
#include "support/WaitFor.h"
#include "transfer/ConnectionController.h"
#include "transfer/Operation.h"

namespace {

const QString g_Active = QString::fromUtf8("Aktív");
const QString g_Inactive = QStringLiteral("Alaphelyzet");

// Stands for the reads of a new connection: the module's capacity, as the installer
// settings read brings it, into the installer-settings row.
class TFreshReads : public TOperation {
public:
  explicit TFreshReads(TdmMain& _Model)
      : TOperation(QStringLiteral("Reading the new module"), TTRead), m_Model(_Model) {}

  int Runs = 0;
  bool HelpDuringReads = true;
  TOperationResult LastResult;
  // Runs once, just before the read is sent.
  std::function<void()> BeforeRead;

protected:
  // Counts its runs and notes whether help was available at that moment. It then reads VNP:UMAX
  // and, on success, writes the number into the device-settings LEVEL, which the tests check
  // through the settings row.
  TOperationResult Execute() override {
    ++Runs;
    // The tests expect false here, because the controller withholds help while the fresh reads
    // run.
    HelpDuringReads = m_Model.CanGetHelp();
    // std::exchange empties BeforeRead before calling it, so a later run does not repeat the hook.
    if (BeforeRead) std::exchange(BeforeRead, nullptr)();
    auto l_Request = std::make_shared<TThreadParameters>();
    l_Request->Key = QStringLiteral("VNP:UMAX");
    LastResult = RunRequest(ReadDeviceParametersFromSlot, l_Request);
    if (LastResult.Succeeded()) {
      m_Model.mdDeviceSettings.Edit();
      // Value is filled in by the read; toInt gives 0 when it holds no number.
      m_Model.DeviceSettings.LEVEL.SetAsInteger(l_Request->Value.toInt());
      m_Model.mdDeviceSettings.Post();
    }
    return LastResult;
  }

private:
  TdmMain& m_Model;
};

// The data module and the connection controller as the main window drives them, with the
// USB link to one emulated module and a main window that records what it was asked.
class ConnectionController : public ::testing::Test {
protected:
  void SetUp() override {
    qputenv("VARNOK_HOME", m_Home.Path().toUtf8());
    // Takes the clock out of the manual mode that other tests' helpers drive.
    TClock::SetAutomatic();
    SetUserInterface(&m_Ui);
    m_Module = std::make_shared<TModuleSim>();
    m_Backend.SetSystemLogPeriod(0);
    m_Backend.AddModule(m_Module);
    SetHIDBackend(&m_Backend);
    // The HID connection is created with the emulated backend already installed, and before the
    // data module exists.
    CreateHIDConnection();
    m_Model = std::make_unique<TdmMain>();
    m_Model->DataModuleCreate();
    m_Reads = std::make_unique<TFreshReads>(*m_Model);
    m_Controller = std::make_unique<TConnectionController>(*m_Model);
    // The reads and the silent progress are handed to the controller for it to run on each fresh
    // connection.
    m_Controller->SetFreshConnectionReads(m_Reads.get(), &m_Silent);

    // The window starts in USB mode; a module is at hand and nothing is connected yet.
    AssignSetting("CONNECTION_MODE", cmUSB);
    ASSERT_FALSE(Setting("CONNECTED").AsBoolean());
    // Forgets what the setup's mode assignment made the window record, so each test sees only its
    // own calls.
    m_Window.Icons.clear();
    m_Window.Modes.clear();
  }

  void TearDown() override {
    m_Controller.reset();
    m_Model.reset();
    m_Reads.reset();
    DestroyHIDConnection();
    QCoreApplication::processEvents();
    SetHIDBackend(nullptr);
    SetUserInterface(nullptr);
    qunsetenv("VARNOK_HOME");
  }

  TMemField Status(const char* _Field) { return m_Model->mdDeviceStatus.FieldByName(QString::fromLatin1(_Field)); }
  TMemField Setting(const char* _Field) { return m_Model->mdSettings.FieldByName(QString::fromLatin1(_Field)); }

  void AssignSetting(const char* _Field, const QVariant& _Value) {
    if (!m_Model->mdSettings.IsEditing()) m_Model->mdSettings.Edit();
    // Fails the test if the field refuses the value.
    ASSERT_TRUE(Setting(_Field).SetAsVariant(_Value));
  }

  // The module's requests that were commands or queries (status requests left out).
  QStringList ModuleRequests() const {
    QStringList l_Requests = m_Module->LastRequests();
    // Only PROP requests are kept here, unlike the transfer fixture, which also keeps VN requests.
    l_Requests.removeIf([](const QString& _Request) { return !_Request.startsWith(QLatin1String("PROP => ")); });
    return l_Requests;
  }

  // Builds a voltage as the status row shows it, using the system locale's decimal point: 11 and
  // 850 give 11.850 V or 11,850 V.
  static QString Volts(const char* _Whole, const char* _Fraction) {
    return QString::fromLatin1(_Whole) + QLocale::system().decimalPoint() + QString::fromLatin1(_Fraction) +
           QStringLiteral(" V");
  }

  TTempDir m_Home;
  TEmulatedHIDBackend m_Backend;
  std::shared_ptr<TModuleSim> m_Module;
  THeadlessUserInterface m_Ui;
  // Constructed before the model and controller, it is the main window their calls reach, and it
  // is destroyed after them.
  TRecordingMainWindow m_Window;
  TSilentProgress m_Silent;
  std::unique_ptr<TdmMain> m_Model;
  std::unique_ptr<TFreshReads> m_Reads;
  std::unique_ptr<TConnectionController> m_Controller;
};

TEST_F(ConnectionController, SettingConnectedByHandTalksToNoModuleTheTickDoes) {
  AssignSetting("CONNECTED", true);
  // Assigning the setting on its own sends nothing, opens nothing and records nothing.
  EXPECT_EQ(m_Module->RequestCount(), 0u);
  EXPECT_FALSE(g_HIDConnection->IsOpened());
  EXPECT_EQ(m_Reads->Runs, 0);
  EXPECT_TRUE(m_Window.Modes.empty());
  EXPECT_TRUE(m_Window.Icons.empty());

  // The tick opens the connection, which reads the UID, and then runs the fresh reads.
  m_Controller->Tick();
  EXPECT_TRUE(g_HIDConnection->IsOpened());
  EXPECT_EQ(m_Reads->Runs, 1);
  EXPECT_TRUE(m_Reads->LastResult.Succeeded()) << m_Reads->LastResult.Text().toStdString();
  EXPECT_EQ(ModuleRequests(), QStringList({"PROP => GATE:UID?", "PROP => VNP:UMAX?"}))
      << "the identifier of the open, then the reads of the new connection";
  EXPECT_EQ(Setting("LEVEL").AsInteger(), ml1000Users) << "the level follows what the reads brought";
  EXPECT_TRUE(Setting("LEVEL_SET").AsBoolean());
  EXPECT_EQ(m_Window.Icons, (std::vector<TStatusIcon>{siUSBGreen}));

  // The next tick has nothing new to read.
  m_Controller->Tick();
  // A connection that has already been read is not read again.
  EXPECT_EQ(m_Reads->Runs, 1);
  EXPECT_EQ(ModuleRequests().size(), 2);
}

TEST_F(ConnectionController, UsbReportOfTheModuleFillsTheStatusRow) {
  ASSERT_EQ(m_Module->SetSetting(QStringLiteral("GATE:IN1.POL"), QStringLiteral("NO")), seNone);
  ASSERT_EQ(m_Module->SetSetting(QStringLiteral("GATE:IN2.POL"), QStringLiteral("NC")), seNone);
  // Input 3 and output 2 are switched on, so IN3D shows 1 and OUT2 shows active.
  m_Module->SetInput(3, true);
  m_Module->SetOutput(2, true);
  m_Controller->Tick();
  ASSERT_TRUE(Setting("CONNECTED").AsBoolean());

  // RE2 is the last item but one of a report: once it is in, the report is.
  ASSERT_TRUE(WaitFor([this] {
    // Each tick lets the controller take in more of the report. WaitFor gives up after its
    // real-time limit.
    m_Controller->Tick();
    return !Status("OUT2").AsString().isEmpty();
  }));
  EXPECT_EQ(m_Model->mdDeviceStatus.RecordCount(), 1);
  EXPECT_EQ(Status("DEVICE_ID").AsString(), "0A1B2C3D");
  EXPECT_EQ(Status("FIRMWARE").AsString(), "3.07.12");
  EXPECT_EQ(Status("HARDWARE_FAMILY").AsString(), "VARNOK GSM");
  EXPECT_EQ(Status("HARWARE_VERSION").AsString(), "2.1");
  EXPECT_EQ(Status("GSM_RF_MIN").AsString(), "-81");
  // The current signal and voltage are checked by a bound and a prefix; their minimums are checked
  // exactly.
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

// Without a module the USB check finds nothing, so CONNECTED moves only by hand here and
// the tick follows up what it did.
TEST_F(ConnectionController, SameConnectedValueTwiceRunsTheChangeOnce) {
  m_Backend.Unplug(0);
  AssignSetting("CONNECTED", true);
  AssignSetting("CONNECTED", true);
  m_Controller->Tick();
  // Two equal assignments give one green icon and one read.
  EXPECT_EQ(m_Window.Icons, (std::vector<TStatusIcon>{siUSBGreen}));
  EXPECT_EQ(m_Reads->Runs, 1);
  EXPECT_TRUE(Setting("LEVEL_SET").AsBoolean());
  // A USB connection gives full authentication.
  EXPECT_EQ(Setting("AUTHENTICATION_LEVEL").AsInteger(), alFull);

  AssignSetting("CONNECTED", false);
  AssignSetting("CONNECTED", false);
  m_Controller->Tick();
  EXPECT_EQ(m_Window.Icons, (std::vector<TStatusIcon>{siUSBGreen, siUSBGrey}));
  ASSERT_FALSE(m_Window.Modes.empty());
  // Losing the connection returns the window to full access as its base mode.
  EXPECT_EQ(m_Window.Modes.back(), std::make_pair(mFullAccess, true));
}

TEST_F(ConnectionController, FreshConnectionDisablesTheWindowReadsAndRestoresTheBaseMode) {
  m_Backend.Unplug(0);
  // Puts an old device ID in the status row, which the fresh connection must clear.
  m_Model->RefreshDeviceStatusItems(QStringLiteral("DID"), QStringLiteral("OLD"));
  AssignSetting("CONNECTED", true);
  m_Controller->Tick();
  EXPECT_EQ(m_Reads->Runs, 1);
  EXPECT_FALSE(m_Reads->HelpDuringReads);
  EXPECT_TRUE(m_Model->CanGetHelp());
  // The window was disabled once, not as its base mode, and then given its base mode back once.
  EXPECT_EQ(m_Window.Modes, (std::vector<std::pair<TMMode, bool>>{{mDisabled, false}}));
  EXPECT_EQ(m_Window.BaseModeCalls, 1);
  EXPECT_TRUE(Status("DEVICE_ID").AsString().isEmpty()) << "a fresh connection starts an empty status row";
}

TEST_F(ConnectionController, InternetConnectionSetsTheBaseModeFromTheLoginLevel) {
  AssignSetting("CONNECTION_MODE", cmInternet);
  m_Window.Icons.clear();
  m_Window.Modes.clear();
  // A limited login level, set before the connection, decides the base mode.
  AssignSetting("AUTHENTICATION_LEVEL", alLimited);
  AssignSetting("CONNECTED", true);
  m_Controller->Tick();
  EXPECT_EQ(m_Window.Icons, (std::vector<TStatusIcon>{siInternetGreen}));
  EXPECT_EQ(Setting("AUTHENTICATION_LEVEL").AsInteger(), alLimited);
  EXPECT_EQ(m_Window.Modes, (std::vector<std::pair<TMMode, bool>>{{mLimited, true}}));
  EXPECT_EQ(m_Window.EnabledsCalls, 1);
  EXPECT_EQ(m_Reads->Runs, 0) << "a connection the user did not open reads nothing";

  // Losing it gives full access back.
  AssignSetting("CONNECTED", false);
  m_Controller->Tick();
  EXPECT_EQ(Setting("AUTHENTICATION_LEVEL").AsInteger(), alFull);
  EXPECT_EQ(m_Window.Modes.back(), std::make_pair(mFullAccess, true));
  EXPECT_EQ(m_Window.Icons.back(), siInternetGrey);
}

TEST_F(ConnectionController, SwitchingToInternetClosesTheUsbConnection) {
  m_Controller->Tick();
  ASSERT_TRUE(g_HIDConnection->IsOpened());
  ASSERT_TRUE(Setting("CONNECTED").AsBoolean());

  // Switching the mode makes the tick close the open USB connection and reset the connection
  // flags.
  AssignSetting("CONNECTION_MODE", cmInternet);
  m_Controller->Tick();
  EXPECT_FALSE(g_HIDConnection->IsOpened());
  EXPECT_FALSE(Setting("CONNECTED").AsBoolean());
  EXPECT_FALSE(Setting("CONNECTION_MODE_CHANGE").AsBoolean());
  EXPECT_FALSE(Setting("OLD_IS_CONNECTED").AsBoolean());
  ASSERT_FALSE(m_Window.Icons.empty());
  EXPECT_EQ(m_Window.Icons.back(), siInternetGrey);

  // In Internet mode the USB check leaves the module alone.
  const size_t l_Icons = m_Window.Icons.size();
  // Assigning the same mode again is no change, so no icon is added and nothing is opened.
  AssignSetting("CONNECTION_MODE", cmInternet);
  m_Controller->Tick();
  EXPECT_FALSE(g_HIDConnection->IsOpened());
  EXPECT_EQ(m_Window.Icons.size(), l_Icons);
}

TEST_F(ConnectionController, PlugInAndUnplugFollowTheUsbCheck) {
  m_Backend.Unplug(0);
  m_Controller->Tick();
  EXPECT_FALSE(Setting("CONNECTED").AsBoolean());
  EXPECT_EQ(m_Reads->Runs, 0);

  // Replugging lets the next tick connect and read once; the tick after that reads nothing more.
  m_Backend.Replug(0);
  m_Controller->Tick();
  EXPECT_TRUE(Setting("CONNECTED").AsBoolean());
  EXPECT_TRUE(Setting("OLD_IS_CONNECTED").AsBoolean());
  EXPECT_EQ(m_Reads->Runs, 1);
  m_Controller->Tick();
  EXPECT_EQ(m_Reads->Runs, 1);

  m_Backend.Unplug(0);
  // Noticing the unplug can take more than one tick, so ticking repeats until CONNECTED drops.
  ASSERT_TRUE(WaitFor([this] {
    m_Controller->Tick();
    return !Setting("CONNECTED").AsBoolean();
  }));
  EXPECT_FALSE(Setting("OLD_IS_CONNECTED").AsBoolean());
  EXPECT_EQ(m_Window.Icons.back(), siUSBGrey);
}

// The main window closing while a tick waits for the module: the wait ends at once and
// the rest of the tick, and every later one, leaves the module alone.
TEST_F(ConnectionController, StopWhileTheReadsWaitEndsTheTick) {
  m_Reads->BeforeRead = [this] {
    // The module swallows the next reply, so the read waits. The Stop is queued and runs only
    // while that wait lets events through.
    m_Backend.Faults().SwallowReplies = 1;
    QTimer::singleShot(0, [this] { m_Controller->Stop(); });
  };
  m_Controller->Tick();
  // The interrupted wait ends the read as cancelled.
  EXPECT_EQ(m_Reads->LastResult.Status, TOperationStatus::osCancelled) << m_Reads->LastResult.Text().toStdString();
  EXPECT_EQ(m_Window.BaseModeCalls, 1) << "the window is given back its mode";
  const QStringList l_Requests = ModuleRequests();

  m_Backend.Unplug(0);
  // After Stop, the tick neither sees the unplug nor sends a request.
  m_Controller->Tick();
  EXPECT_TRUE(Setting("CONNECTED").AsBoolean()) << "a stopped controller no longer checks";
  EXPECT_EQ(ModuleRequests(), l_Requests);
}

// The data module in Internet mode with the relay supervisor as the connect command
// starts it, followed by the controller's ticks.
class ConnectionControllerOverRelay : public TRelayTest {
protected:
  void SetUp() override {
    TRelayTest::SetUp();
    qputenv("VARNOK_HOME", m_Home.Path().toUtf8());
    SetUserInterface(&m_Ui);
    // The global manager is created here and deleted in TearDown; the connect below goes through
    // it.
    g_TCPConnectionManager = new TTCPConnectionManager();
    m_Model = std::make_unique<TdmMain>();
    m_Model->DataModuleCreate();
    m_Model->mdSettings.Edit();
    m_Model->mdSettings.FieldByName(QStringLiteral("CONNECTION_MODE")).SetAsInteger(cmInternet);
    m_Reads = std::make_unique<TFreshReads>(*m_Model);
    m_Controller = std::make_unique<TConnectionController>(*m_Model);
    m_Controller->SetFreshConnectionReads(m_Reads.get(), &m_Silent);
  }

  void TearDown() override {
    // The manager is stopped and deleted before the controller and the model are released.
    g_TCPConnectionManager->Stop();
    delete g_TCPConnectionManager;
    g_TCPConnectionManager = nullptr;
    m_Controller.reset();
    m_Model.reset();
    m_Reads.reset();
    SetUserInterface(nullptr);
    qunsetenv("VARNOK_HOME");
    TRelayTest::TearDown();
  }

  bool Connected() { return m_Model->mdSettings.FieldByName(QStringLiteral("CONNECTED")).AsBoolean(); }
  int AuthenticationLevel() {
    return m_Model->mdSettings.FieldByName(QStringLiteral("AUTHENTICATION_LEVEL")).AsInteger();
  }

  TTempDir m_Home;
  THeadlessUserInterface m_Ui;
  TRecordingMainWindow m_Window;
  TSilentProgress m_Silent;
  std::unique_ptr<TdmMain> m_Model;
  std::unique_ptr<TFreshReads> m_Reads;
  std::unique_ptr<TConnectionController> m_Controller;
};

TEST_F(ConnectionControllerOverRelay, FollowsTheSupervisorAndTakesItsLevel) {
  // Opens a connection to the relay emulator's port, with a manager's login and the emulated
  // device ID.
  g_TCPConnectionManager->Open(QStringLiteral("127.0.0.1"), m_Server.Port(), QStringLiteral("manager:Sorompo9"),
                               g_DeviceId);
  ASSERT_TRUE(WaitFor([this] {
    m_Controller->Tick();
    // While not connected, the clock is moved on by the reconnect spacing, so the next attempt
    // does not wait in real time.
    if (!g_TCPClient->GetIsConnected()) TClock::Advance(TTCPClient::ReconnectSpacingMs);
    return Connected();
  }));
  EXPECT_EQ(AuthenticationLevel(), alLimited) << "a manager's login is limited";
  EXPECT_EQ(m_Reads->Runs, 1) << "the user opened it: a fresh connection";
  EXPECT_TRUE(m_Reads->LastResult.Succeeded()) << "read over the relay: " << m_Reads->LastResult.Text().toStdString();

  // Marks the close as the user's own before closing.
  g_TCPConnectionManager->SetManualClose(true);
  g_TCPConnectionManager->Close();
  ASSERT_TRUE(WaitFor([this] {
    m_Controller->Tick();
    return !Connected();
  }));
  EXPECT_FALSE(g_TCPConnectionManager->GetManualClose()) << "a closed connection is open to the next connect";
  EXPECT_EQ(AuthenticationLevel(), alFull);
}

}  // namespace
