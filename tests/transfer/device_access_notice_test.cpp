/*
 * Checks that TDeviceAccessNotice warns about the module's hidraw node only while the node cannot
 * be opened, once each time the module appears, and that the text follows the chosen language.
 * SetUp installs a fake node source and a headless UI, and TearDown removes them and restores the
 * text buffer, so a language switched in one test does not carry into the next.
 */
#include <gtest/gtest.h>

#include "base/UserInterface.h"
#include "model/TextBuffer.h"
#include "model/Translation.h"
#include "transfer/DeviceAccessNotice.h"

namespace {

// Fake node source with one node that cannot be opened, carrying its permission text, and with no
// rule installed. The vendor and product arguments are ignored, so every query returns Nodes,
// which the tests edit to simulate unplugging or granted access.
class TUnreadableModule : public THidrawNodeSource {
public:
  THidrawNodeList Nodes{{QStringLiteral("/dev/hidraw3"), 0x04D8, 0x0054, false, QStringLiteral("crw------- root root")}};
  THidrawNodeList ModuleNodes(uint16_t, uint16_t) override { return Nodes; }
  bool RuleInstalled(const QString&) override { return false; }
};

class DeviceAccessNoticeTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetHidrawNodes(&m_Nodes);
    SetUserInterface(&m_Ui);
  }
  void TearDown() override {
    SetUserInterface(nullptr);
    SetHidrawNodes(nullptr);
    // Needed because the language test loads another language into the shared text buffer.
    TextBuffer().RestoreDefaults();
  }
  TUnreadableModule m_Nodes;
  THeadlessUserInterface m_Ui;
};

// Once per appearance of the module: a status tick every half second must not repeat it.
TEST_F(DeviceAccessNoticeTest, SaysOnceWhileTheModuleStaysUnreadable) {
  TDeviceAccessNotice l_Notice;
  l_Notice.Check();
  // The second Check sees the same unreadable node and must stay silent.
  l_Notice.Check();
  ASSERT_EQ(m_Ui.Messages().size(), 1u);
  const THeadlessUserInterface::TMessage l_Message = m_Ui.Messages()[0];
  EXPECT_EQ(l_Message.Type, mtWarning);
  EXPECT_TRUE(l_Message.Text.contains("/dev/hidraw3: crw------- root root"));
  EXPECT_TRUE(l_Message.Text.contains(DeviceAccessRemedy(false)));
  EXPECT_TRUE(l_Message.Text.contains(QString::fromUtf8("nem nyithatja meg")));

  // Unplugged, then plugged in again: told again.
  const THidrawNodeList l_Plugged = m_Nodes.Nodes;
  // An empty list makes the next Check see the module as gone, which lets the notice speak again
  // when it returns.
  m_Nodes.Nodes.clear();
  l_Notice.Check();
  m_Nodes.Nodes = l_Plugged;
  l_Notice.Check();
  EXPECT_EQ(m_Ui.Messages().size(), 2u);
}

TEST_F(DeviceAccessNoticeTest, SaysNothingWhenTheModuleMayBeOpened) {
  m_Nodes.Nodes[0].CanOpen = true;
  TDeviceAccessNotice l_Notice;
  l_Notice.Check();
  EXPECT_TRUE(m_Ui.Messages().empty());
}

TEST_F(DeviceAccessNoticeTest, TheMessageComesInTheChosenLanguage) {
  // The English wording checked below depends on this load, so ASSERT stops the test if it fails.
  ASSERT_EQ(ApplyLanguage(TextBuffer(), VARNOK_SOURCE_DIR "/resources/Localization", 1033), TTranslationResult::Ok);
  TUnreadableModule l_Source;
  const QString l_Text = DeviceAccessMessage(DiagnoseDeviceAccess(l_Source));
  EXPECT_TRUE(l_Text.startsWith("The module is plugged in (/dev/hidraw3: crw------- root root)")) << l_Text.toStdString();
  EXPECT_TRUE(l_Text.contains("unplug and re-plug"));
  EXPECT_TRUE(l_Text.endsWith(DeviceAccessRemedy(false)));
}

}  // namespace
