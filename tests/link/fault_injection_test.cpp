#include <QRegularExpression>

#include "USBLinkFixture.h"

namespace {
QString UserWindow(int _First, int _Count) {
  return QStringLiteral("USER::${name}&c$''::[+%1,%2]::{<__INDEXL()?><()?>}").arg(_First).arg(_Count);
}

struct TFault {
  const char* Name;
  void (*Set)(TEmulatedHIDBackend&);
};

const TFault g_Faults[] = {
    {"every 10th frame dropped", [](TEmulatedHIDBackend& _B) { _B.Faults().DropEveryNthFrame = 10; }},
    {"every 10th frame corrupted", [](TEmulatedHIDBackend& _B) { _B.Faults().CorruptEveryNthFrame = 10; }},
    {"frames dropped at random", [](TEmulatedHIDBackend& _B) {
       _B.SeedFaults(7);
       _B.Faults().DropProbability = 0.1;
     }},
    {"frames corrupted at random", [](TEmulatedHIDBackend& _B) {
       _B.SeedFaults(11);
       _B.Faults().CorruptProbability = 0.1;
     }},
};
}  // namespace

class TFaultInjectionTest : public TUSBLinkTest, public ::testing::WithParamInterface<TFault> {};

// Every request either returns exactly what the module holds or fails after its
// repetition; none hangs and none accepts a damaged reply.
TEST_P(TFaultInjectionTest, RequestsCompleteCorrectlyOrFailCleanly) {
  const QString l_Apn = QStringLiteral("internet.example.com");
  ASSERT_EQ(m_Module->SetSetting("GPRS:APN1.APN", l_Apn), seNone);
  m_Module->AddUsers(30);
  const QStringList l_Lines = m_Module->RecordLines("USER");
  ASSERT_TRUE(Connect());
  GetParam().Set(m_Backend);
  // Time-outs pass 50 times faster than real time.
  TClockPump l_Pump(50);

  int l_Succeeded = 0, l_Failed = 0;
  for (int i = 0; i < 30; ++i) {
    uint32_t l_Error = 0;
    QString l_Value;
    if (g_DataTransfer->ReadValue("GPRS:APN1.APN", false, l_Error, l_Value)) {
      EXPECT_EQ(l_Value, l_Apn);
      ++l_Succeeded;
    } else {
      EXPECT_TRUE(l_Value.isEmpty());
      ++l_Failed;
    }
  }
  // A user record is some 80 bytes: about five frames.
  for (int l_First = 0; l_First < 30; l_First += 6) {
    uint32_t l_Error = 0;
    QStringList l_Values;
    if (g_DataTransfer->ReadValues(UserWindow(l_First, 1), false, l_Error, l_Values)) {
      EXPECT_EQ(l_Values, l_Lines.mid(l_First, 1) << QString());
      ++l_Succeeded;
    } else {
      EXPECT_TRUE(l_Values.isEmpty());
      ++l_Failed;
    }
  }
  for (int i = 0; i < 10; ++i) {
    uint16_t l_Count = 0;
    if (g_DataTransfer->GetRecordCount("USER", false, l_Count)) {
      EXPECT_EQ(l_Count, 30);
      ++l_Succeeded;
    } else {
      ++l_Failed;
    }
  }
  // How many fail depends on where the faults fall and on the machine's load; that some
  // come through shows the link recovers after each one.
  EXPECT_GT(l_Succeeded, 0) << GetParam().Name << ": " << l_Failed << " failed";
  EXPECT_GT(m_Backend.FramesDropped() + m_Backend.FramesCorrupted(), 0u) << "the faults were active";
  EXPECT_TRUE(g_HIDConnection->IsOpened());
}

INSTANTIATE_TEST_SUITE_P(Faults, TFaultInjectionTest, ::testing::ValuesIn(g_Faults),
                         [](const ::testing::TestParamInfo<TFault>& _Info) {
                           QString l_Name = QString::fromLatin1(_Info.param.Name);
                           l_Name.replace(QRegularExpression("[^A-Za-z0-9]"), "_");
                           return l_Name.toStdString();
                         });
