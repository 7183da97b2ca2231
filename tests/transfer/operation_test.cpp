/*
 * Tests how one operation's run over the emulated USB link reaches its result, its progress view
 * and the log. TReadSettings sends one read request per key and raises the position after each
 * success. TRecordingSink turns every start, progress and finish callback into a line of text, so
 * a test compares the whole sequence at once. Two one-shot hooks let a test act inside the run:
 * BeforeFirstRequest runs directly, and DuringFirstRequest runs from the event loop while the
 * first request is waited for. The cases cover a clean read, one case per failure status, a second
 * run started inside the first, and a key that must never be sent.
 */
#include <QTimer>
#include <functional>
#include <memory>

#include "link/USBLinkFixture.h"
#include "transfer/Operation.h"
#include "transfer/OperationRunner.h"
#include "transfer/ProgressSink.h"

namespace {
// Reads installer settings one request each: enough to see how the link's outcomes reach
// the operation's result and its views.
class TReadSettings : public TOperation {
public:
  // The description given here is the text that appears in the sink's "started" line and in the
  // log's start and finish lines.
  explicit TReadSettings(QStringList _Keys) : TOperation(QStringLiteral("Reading settings"), TTRead), m_Keys(std::move(_Keys)) {}

  // One value per request that succeeded, in key order. When a request fails, this holds only the
  // values read before it.
  QStringList Values;
  // Runs inside the operation, before its first request.
  std::function<void()> BeforeFirstRequest;
  // Posted as a window event before the first request, so it runs while that one is
  // waited for; only for requests the module never answers at once.
  std::function<void()> DuringFirstRequest;

protected:
  // Sets the maximum to the key count, then runs one timed request per key and advances after each
  // success. With two keys the maximum is 2 and the position goes 1, then 2. The first failing
  // result is returned as it is, so no later key is sent.
  TOperationResult Execute() override {
    SetMaximum(m_Keys.size());
    for (const QString& l_Key : m_Keys) {
      auto l_Request = std::make_shared<TThreadParameters>();
      l_Request->Key = l_Key;
      l_Request->HasTimeOut = true;
      // The hook is cleared before it is called, so it fires only for the first key, even if it
      // starts another run.
      if (BeforeFirstRequest) std::exchange(BeforeFirstRequest, nullptr)();
      // A zero-delay timer only posts the hook to the event loop. It runs only if the loop is
      // serviced while RunRequest waits, so the first request must not be answered at once.
      if (DuringFirstRequest) QTimer::singleShot(0, std::exchange(DuringFirstRequest, nullptr));
      // The answer comes back through the shared request object: Value is read from it after the
      // call.
      const TOperationResult l_Result = RunRequest(ReadDeviceParametersFromSlot, l_Request);
      if (!l_Result.Succeeded()) return l_Result;
      Values << l_Request->Value;
      // Advance runs only after a key's value has been stored, so the position counts keys that
      // were actually read.
      Advance();
    }
    return TOperationResult::Success();
  }

private:
  const QStringList m_Keys;
};

// Keeps each sink callback as one string, so the order of events can be checked exactly.
class TRecordingSink : public TProgressSink {
public:
  QStringList Events;
  void OperationStarted(const TOperation& _Operation) override { Events << "started " + _Operation.Description(); }
  void ProgressChanged(const TOperation& _Operation) override {
    // Written as "position/maximum", for example "1/2" after the first of two keys.
    Events << QStringLiteral("%1/%2").arg(_Operation.Position()).arg(_Operation.Maximum());
  }
  void OperationFinished(const TOperation&, const TOperationResult& _Result) override {
    Events << "finished " + _Result.Text();
  }
};
}  // namespace

class TOperationTest : public TUSBLinkTest {
protected:
  // Only the "module silent" case creates this. It is reset after every run.
  std::unique_ptr<TClockPump> m_Pump;
};

// Two reads of the same key must both succeed. The sink must see a 0/2 line before any read
// finishes, then 1/2 and 2/2. The log must hold one start line and one finish line.
TEST_F(TOperationTest, ProgressReachesTheViewAndTheLogHasStartAndEnd) {
  ASSERT_TRUE(Connect());
  StartLog();
  TReadSettings l_Operation({"GATE:UID", "GATE:UID"});
  TRecordingSink l_Sink;
  EXPECT_TRUE(OperationRunner().Run(l_Operation, l_Sink).Succeeded());
  EXPECT_EQ(l_Operation.Values, QStringList({"0A1B2C3D", "0A1B2C3D"}));
  EXPECT_EQ(l_Sink.Events, QStringList({"started Reading settings", "0/2", "1/2", "2/2", "finished success"}));
  const QString l_Log = LogText();
  EXPECT_TRUE(l_Log.contains("Started: Reading settings")) << l_Log.toStdString();
  EXPECT_TRUE(l_Log.contains("Finished: Reading settings # success"));
}

// Each case prepares one fault, and its result must carry the expected status and module error
// code.
TEST_F(TOperationTest, EachFailureHasItsOwnResult) {
  struct TCase {
    const char* Name;
    std::function<void(TReadSettings&)> Arrange;
    TOperationStatus Status;
    uint32_t ModuleError;
  };
  const TCase l_Cases[] = {
      {"module refuses",
       [this](TReadSettings&) {
         // The module answers with error code 7, for two replies. The result must report that same
         // 7 in ModuleError.
         m_Backend.Faults().ErrorCode = 7;
         m_Backend.Faults().ErrorReplies = 2;
       },
       TOperationStatus::osModuleError, 7},
      {"no link", [](TReadSettings&) { g_HIDConnection->Close(); }, TOperationStatus::osLinkLost, 0},
      {"module silent",
       [this](TReadSettings&) {
         // Two replies are swallowed, the clock is switched to manual, and a pump is created. The
         // timeout is then reached through the pump rather than by waiting in real time.
         m_Backend.Faults().SwallowReplies = 2;
         TClock::SetManual(QDateTime(QDate(2026, 5, 1), QTime(12, 0)));
         m_Pump = std::make_unique<TClockPump>(20);
       },
       TOperationStatus::osTimeOut, 0},
      {"cancel button",
       [this](TReadSettings& _Operation) {
         // One swallowed reply keeps the first request waiting. The cancel call is posted so that
         // it runs during that wait.
         m_Backend.Faults().SwallowReplies = 1;
         _Operation.DuringFirstRequest = [] { OperationRunner().CancelCurrent(); };
       },
       TOperationStatus::osCancelled, 0},
      {"text too long for a message",
       [](TReadSettings&) {}, TOperationStatus::osBadInput, 0},
  };
  for (const TCase& l_Case : l_Cases) {
    SCOPED_TRACE(l_Case.Name);
    ASSERT_TRUE(Connect());
    // Faults are cleared for each case, so one case's settings never carry into the next.
    m_Backend.Faults().Clear();
    const bool l_TooLong = l_Case.Status == TOperationStatus::osBadInput;
    // Only the bad-input case uses a 70000-character key. Every other case reads one ordinary key.
    TReadSettings l_Operation({l_TooLong ? QString(70000, 'A') : QStringLiteral("GATE:UID")});
    l_Case.Arrange(l_Operation);
    TRecordingSink l_Sink;
    const TOperationResult l_Result = OperationRunner().Run(l_Operation, l_Sink);
    // The pump and the manual clock are undone before the checks. A failed expectation then cannot
    // leave the clock manual for the next case.
    m_Pump.reset();
    TClock::SetAutomatic();
    EXPECT_EQ(l_Result.Status, l_Case.Status) << l_Result.Text().toStdString();
    EXPECT_EQ(l_Result.ModuleError, l_Case.ModuleError);
    // Whatever the outcome, the sink's last line is the finish line, with the same text as the
    // returned result.
    EXPECT_EQ(l_Sink.Events.last(), "finished " + l_Result.Text());
    // After any outcome the runner is free again for the next case.
    EXPECT_FALSE(OperationRunner().IsBusy());
  }
}

// A run started while another is running must be refused as bad input without executing, and the
// first run must still succeed.
TEST_F(TOperationTest, ASecondOperationWhileOneRunsIsRefused) {
  ASSERT_TRUE(Connect());
  TReadSettings l_First({"GATE:UID"});
  TReadSettings l_Second({"GATE:UID"});
  TOperationResult l_SecondResult;
  // The lambda captures by reference and runs inside the first run's Execute, so l_SecondResult is
  // filled before the outer Run returns.
  l_First.BeforeFirstRequest = [&] {
    TSilentProgress l_Silent;
    l_SecondResult = OperationRunner().Run(l_Second, l_Silent);
  };
  TSilentProgress l_Silent;
  EXPECT_TRUE(OperationRunner().Run(l_First, l_Silent).Succeeded());
  EXPECT_EQ(l_SecondResult.Status, TOperationStatus::osBadInput);
  EXPECT_TRUE(l_Second.Values.isEmpty());
}

// A key that would end the command reaches the operation as bad input, and nothing is sent.
TEST_F(TOperationTest, AnUnsafeKeyIsBadInputAndNothingIsSent) {
  ASSERT_TRUE(Connect());
  const uint64_t l_Before = Requests();
  // The key contains a CR LF followed by text that looks like a second command.
  TReadSettings l_Operation({QStringLiteral("GATE:UID\r\nVN => USR.RESET")});
  TSilentProgress l_Silent;
  const TOperationResult l_Result = OperationRunner().Run(l_Operation, l_Silent);
  EXPECT_EQ(l_Result.Status, TOperationStatus::osBadInput);
  // The refusal reason must say that nothing was sent.
  EXPECT_TRUE(l_Result.Reason.contains("nothing was sent")) << l_Result.Text().toStdString();
  // The module's request count must not change, which confirms nothing went over the link.
  EXPECT_EQ(Requests(), l_Before);
  EXPECT_TRUE(l_Operation.Values.isEmpty());
}
