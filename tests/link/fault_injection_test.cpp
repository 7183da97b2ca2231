#include <QRegularExpression>

#include "USBLinkFixture.h"
#include "link/DataTransferSlot.h"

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

class TFaultInjectionTest : public TUSBLinkTest, public ::testing::WithParamInterface<TFault> {
protected:
  uint64_t Faults() const { return m_Backend.FramesDropped() + m_Backend.FramesCorrupted(); }

  // Runs one request and checks how it ended: exactly what the module holds, or a clean
  // failure (no value, no stray error code) after its two attempts that the lost frames
  // explain. One lost frame costs at most one attempt, and only a loss the codec cannot
  // tell from the loss of the next reply's first frame reaches past its own request.
  void Check(const QString& _Name, const std::function<bool(bool&)>& _Request) {
    const uint64_t l_Requests = Requests();
    const uint64_t l_Faults = Faults();
    bool l_Clean = true;
    const bool l_Succeeded = _Request(l_Clean);
    EXPECT_TRUE(l_Clean) << _Name.toStdString() << (l_Succeeded ? ": wrong result" : ": failed with a result");
    if (l_Succeeded) {
      m_FaultsAtSuccess = Faults();
      return;
    }
    ++m_Failed;
    EXPECT_EQ(Requests() - l_Requests, 2u) << _Name.toStdString();
    EXPECT_GE(Faults() - l_Faults, 1u) << _Name.toStdString() << " failed without losing a frame";
    EXPECT_GE(Faults() - m_FaultsAtSuccess, 2u) << _Name.toStdString() << " failed with one lost frame";
  }

  uint64_t m_FaultsAtSuccess = 0;
  int m_Failed = 0;
};

// Every request either returns exactly what the module holds or fails cleanly after its
// repetition; none hangs, none accepts a damaged reply, none fails but for lost frames.
TEST_P(TFaultInjectionTest, RequestsCompleteCorrectlyOrFailCleanly) {
  const QString l_Apn = QStringLiteral("internet.example.com");
  ASSERT_EQ(m_Module->SetSetting("GPRS:APN1.APN", l_Apn), seNone);
  m_Module->AddUsers(30);
  const QStringList l_Lines = m_Module->RecordLines("USER");
  ASSERT_TRUE(Connect());
  // Only the requests' frames, so that each loss can be laid at a request's door.
  m_Backend.Faults().FrameFaultSlot = TDataTransferSlot::SlotNumber;
  GetParam().Set(m_Backend);
  m_FaultsAtSuccess = Faults();
  // Time-outs pass 20 times faster than real time.
  TClockPump l_Pump(20);

  for (int i = 0; i < 30; ++i) {
    Check(QStringLiteral("value %1").arg(i), [&](bool& _Clean) {
      uint32_t l_Error = 0;
      QString l_Value;
      const bool l_Result = g_DataTransfer->ReadValue("GPRS:APN1.APN", false, l_Error, l_Value);
      _Clean = l_Result ? l_Value == l_Apn : l_Value.isEmpty() && l_Error == 0;
      return l_Result;
    });
  }
  // A user record is some 80 bytes: about five frames.
  for (int l_First = 0; l_First < 30; l_First += 6) {
    Check(QStringLiteral("window %1").arg(l_First), [&](bool& _Clean) {
      uint32_t l_Error = 0;
      QStringList l_Values;
      const bool l_Result = g_DataTransfer->ReadValues(UserWindow(l_First, 1), false, l_Error, l_Values);
      _Clean = l_Result ? l_Values == (l_Lines.mid(l_First, 1) << QString()) : l_Values.isEmpty() && l_Error == 0;
      return l_Result;
    });
  }
  for (int i = 0; i < 10; ++i) {
    Check(QStringLiteral("count %1").arg(i), [&](bool& _Clean) {
      uint16_t l_Count = 99;
      const bool l_Result = g_DataTransfer->GetRecordCount("USER", false, l_Count);
      _Clean = l_Result ? l_Count == 30 : l_Count == 0;
      return l_Result;
    });
  }
  EXPECT_GT(Faults(), 0u) << "the faults were active";
  EXPECT_TRUE(g_HIDConnection->IsOpened());
  RecordProperty("failed_requests", m_Failed);
}

INSTANTIATE_TEST_SUITE_P(Faults, TFaultInjectionTest, ::testing::ValuesIn(g_Faults),
                         [](const ::testing::TestParamInfo<TFault>& _Info) {
                           QString l_Name = QString::fromLatin1(_Info.param.Name);
                           l_Name.replace(QRegularExpression("[^A-Za-z0-9]"), "_");
                           return l_Name.toStdString();
                         });
