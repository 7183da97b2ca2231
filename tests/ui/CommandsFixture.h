/*
 * Starts the whole program with one emulated module on the USB link, holding three users and two
 * schemas, and waits until it is connected and idle. It also gives the helpers that command tests
 * need: finding a page's buttons, clicking them like a user, reading the messages shown since the
 * last check, counting setting writes sent to the module, and switching the can-write setting. The
 * backend and the HID connection are set up before StartProgram and torn down after the base
 * teardown.
 */
#pragma once
// The program at start-up with one module emulated on the USB link and connected.
#include <QPushButton>
#include <QRegularExpression>

#include "ProgramFixture.h"
#include "link/HIDConnection.h"
#include "module-sim/EmulatedHID.h"
#include "module-sim/ModuleSim.h"
#include "support/WaitFor.h"
#include "ui/AdminPage.h"
#include "ui/DeviceSettingsPage.h"
#include "ui/GridPage.h"

class TPageCommandsTest : public TProgramTest {
protected:
  void SetUp() override {
    TProgramTest::SetUp();
    m_Backend.SetSystemLogPeriod(0);
    m_Module->AddUsers(3);
    m_Module->AddSchemas(2);
    // The module, the backend and the HID connection must all exist before StartProgram, because
    // the program uses the link as it starts.
    m_Backend.AddModule(m_Module);
    SetHIDBackend(&m_Backend);
    CreateHIDConnection();
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    // The test waits first for CONNECTED, then for the runner to go idle, so the reads started by
    // the new connection are over before any click.
    ASSERT_TRUE(WaitFor([this] { return m_DataModule->Settings.CONNECTED.AsBoolean(); }));
    ASSERT_TRUE(WaitUntilIdle());
  }
  void TearDown() override {
    // The base teardown closes the windows before the HID connection is destroyed and the backend
    // cleared.
    TProgramTest::TearDown();
    DestroyHIDConnection();
    SetHIDBackend(nullptr);
  }

  QPushButton* SettingsButton(TDeviceSettingsPage::TButton _Button) const {
    // The static cast relies on the device settings page's controller being a TDeviceSettingsPage.
    return static_cast<TDeviceSettingsPage*>(m_Main->PageController(mpDeviceSettings))->Button(_Button);
  }
  QPushButton* AdminButton(TAdminPage::TButton _Button) const {
    return static_cast<TAdminPage*>(m_Main->PageController(mpAdminFunctions))->Button(_Button);
  }
  // Clicks _Button on its page, as a user does; false when it could not be clicked.
  bool Click(int _Page, QPushButton* _Button) {
    // The page is switched to first, because a disabled button is not clicked and makes the call
    // return false.
    m_Main->Pages()->setCurrentIndex(_Page);
    if (!_Button->isEnabled()) return false;
    QTest::mouseClick(_Button, Qt::LeftButton);
    return true;
  }
  // The texts of the messages shown since the last call.
  QStringList NewMessages() {
    QStringList l_Texts;
    const auto l_All = m_Ui.Messages();
    // m_SeenMessages marks how many messages have been read. With five messages and three already
    // seen, this returns the last two and moves the mark to five.
    for (size_t i = m_SeenMessages; i < l_All.size(); ++i) l_Texts << l_All[i].Text;
    m_SeenMessages = l_All.size();
    return l_Texts;
  }
  // Settings written to the module among its last requests after _Since.
  int SettingWrites(uint64_t _Since) const {
    // This matches requests that start with "PROP => ", followed by a name without '?' or '=',
    // then '='.
    static const QRegularExpression c_Write(QStringLiteral("^PROP => [^?=]+="));
    const QStringList l_Last = m_Module->LastRequests();
    // Only requests made after _Since are counted, capped at the size of the recent list. With a
    // count of 105, _Since at 100 and 50 requests kept, the last 5 are checked.
    const qsizetype l_New = static_cast<qsizetype>(std::min<uint64_t>(m_Module->RequestCount() - _Since, l_Last.size()));
    int l_Count = 0;
    for (const QString& l_Request : l_Last.mid(l_Last.size() - l_New)) l_Count += c_Write.match(l_Request).hasMatch();
    return l_Count;
  }
  QPushButton* GridButton(TMainPage _Page, TGridCommand _Command) const {
    return static_cast<TGridPage*>(m_Main->PageController(_Page))->Button(_Command);
  }
  bool CanWrite() const { return m_DataModule->Settings.CAN_WRITE_DEVICE_SETTINGS.AsBoolean(); }
  void SetCanWrite(bool _Value) {
    m_DataModule->mdSettings.Edit();
    m_DataModule->Settings.CAN_WRITE_DEVICE_SETTINGS.SetAsBoolean(_Value);
    // The can-write setting is changed through an edit and post of the settings table.
    m_DataModule->mdSettings.Post();
  }

  TEmulatedHIDBackend m_Backend;
  std::shared_ptr<TModuleSim> m_Module = std::make_shared<TModuleSim>();
  size_t m_SeenMessages = 0;
};

