// The demo as the README tells it: the demo module behind the relay emulator, the
// "Internet" link with the demo administrator's login, and every page read.
#include "EndToEndFixture.h"

namespace {

class TDemoModuleTest : public TEndToEndTest {
protected:
  // What scripts/run serves: the demo module with the relay section of its file.
  void PrepareModule() override {
    m_Module = std::make_shared<TModuleSim>(QString());
    QString l_Error;
    ASSERT_TRUE(m_Module->LoadJson(QStringLiteral(VARNOK_SOURCE_DIR "/tools/module-sim/demo.json"), &l_Error))
        << l_Error.toStdString();
    const QJsonObject l_Relay = m_Module->Section(QStringLiteral("relay"));
    ASSERT_TRUE(m_Server.LoadJson(l_Relay, &l_Error)) << l_Error.toStdString();
    m_DeviceId = l_Relay.value(QStringLiteral("device")).toString(m_Module->UID());
    m_Server.AddModule(m_DeviceId, m_Module);
    m_User = QStringLiteral("admin");
    m_Password = QStringLiteral("demo-admin");
  }
};

}  // namespace

// Every page's read fills it with the demo module's content.
TEST_P(TDemoModuleTest, EveryPageFills) {
  TdmMain& l_Model = *m_DataModule;
  for (TMainPage l_Page : {mpEventLog, mpDeviceSettings, mpAdminFunctions, mpCustomization, mpTimers, mpShemas,
                           mpUsers, mpHolidays})
    ASSERT_TRUE(ReadPage(l_Page)) << MainPageInfo(l_Page).ControlName;
  EXPECT_EQ(Messages(), QStringList());
  struct TCase {
    const char* Table;
    int Rows;
  };
  for (const TCase& l_Case : {TCase{"LOG", l_Model.mdEventLog.RecordCount()},
                              TCase{"FSCH", l_Model.mdGlobalShemas.RecordCount()},
                              TCase{"SCHEMAS", l_Model.mdShemas.RecordCount()},
                              TCase{"USER", l_Model.mdUser.RecordCount()},
                              TCase{"HOL", l_Model.Holidays().Count()}}) {
    EXPECT_GT(l_Case.Rows, 0) << l_Case.Table;
    EXPECT_EQ(l_Case.Rows, m_Module->RecordCount(QString::fromLatin1(l_Case.Table))) << l_Case.Table;
  }
  EXPECT_EQ(l_Model.DeviceSettings.SERVER1.AsString(), m_Module->Setting(QStringLiteral("REM:IPR1.IP")));
  EXPECT_EQ(l_Model.DeviceSettings.REPORT_EMAIL_ADDRESSES.AsString(), m_Module->Setting(QStringLiteral("GATE:EREP.MA")));
}

INSTANTIATE_TEST_SUITE_P(Demo, TDemoModuleTest, ::testing::Values(lkRelay), LinkName);
