#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "RelayFixture.h"
#include "base/UserInterface.h"
#include "link/DataTransfer.h"
#include "link/RecordRead.h"
#include "model/MainDM.h"
#include "support/ClockWaits.h"
#include "support/TempDir.h"
#include "transfer/DataTransferDlg.h"
#include "transfer/Operation.h"
#include "transfer/OperationRunner.h"
#include "transfer/RecordReadOperation.h"
#include "transfer/TransferViews.h"

namespace {
const QString g_UserWindows = QStringLiteral("CMUSER::${name}&c$''::[+");

QString UserWindow(int _First) {
  return QStringLiteral("CM") + TRecordReader::WindowQuery(QStringLiteral("USER"), QStringLiteral("${name}&c$''"), _First,
                                                           TRecordReader::RelayWindowSize);
}

// The progress dialog as a test sees it: every position shown, and what the read says
// while it waits for the relay (on the operation's thread).
class TTestViews : public TTransferViews, public TProgressSink {
public:
  TTestViews() { SetTransferViews(this); }
  ~TTestViews() override { SetTransferViews(nullptr); }
  TProgressSink& TransferDialog() override { return *this; }
  TProgressSink& BackupProgress() override { return *this; }
  void OperationStarted(const TOperation&) override {}
  void ProgressChanged(const TOperation& _Operation) override { Positions << _Operation.Position(); }
  void OperationFinished(const TOperation&, const TOperationResult&) override {}
  void PendingChanged(const TOperation&, bool _Pending) override {
    (_Pending ? PendingStarts : PendingEnds)++;
    if (OnPending) OnPending(_Pending);
  }

  QList<int> Positions;
  std::atomic<int> PendingStarts{0};
  std::atomic<int> PendingEnds{0};
  std::function<void(bool)> OnPending;
};
}  // namespace

// The data model connected to the emulated module through the relay, logged in.
class RecordTransferRelay : public TRelayTest {
protected:
  void SetUp() override {
    qputenv("VARNOK_HOME", m_Home.Path().toUtf8());
    TRelayTest::SetUp();
    g_InternetLink = g_TCPSlot;
    SetUserInterface(&m_Ui);
    m_Model = std::make_unique<TdmMain>();
    m_Model->DataModuleCreate();
    m_Model->mdSettings.Edit();
    m_Model->Settings.CONNECTION_MODE.SetAsInteger(cmInternet);
    m_Model->mdSettings.Post();
    SetConnected(true);
    OpenSlot();
    ASSERT_TRUE(WaitForLogin());
  }
  void TearDown() override {
    m_Model.reset();
    SetUserInterface(nullptr);
    g_InternetLink = nullptr;
    TRelayTest::TearDown();
    qunsetenv("VARNOK_HOME");
  }

  void SetConnected(bool _Connected) {
    if (!m_Model->mdSettings.IsEditing()) m_Model->mdSettings.Edit();
    m_Model->Settings.CONNECTED.SetAsBoolean(_Connected);
    m_Model->mdSettings.Post();
  }
  void ResetUsers(int _Count) {
    ASSERT_TRUE(m_Module->Execute(QStringLiteral("VN => USR.RESET")).endsWith("OK\r\n"));
    m_Module->AddUsers(_Count);
  }
  QStringList UserNames() {
    QStringList l_Names;
    for (m_Model->mdUser.First(); !m_Model->mdUser.Eof(); m_Model->mdUser.Next()) l_Names << m_Model->User.NAME.AsString();
    return l_Names;
  }
  QStringList ModuleUserNames() const {
    QStringList l_Names;
    for (const QString& l_Line : m_Module->RecordLines(QStringLiteral("USER"))) l_Names << SplitRecord(l_Line).value(1);
    return l_Names;
  }

  // Runs _Read on this thread while a helper moves test time for the relay: first the
  // new login the Internet slot's own repeat of the window waits for, then, once the
  // read waits for the relay, the reconnection (with _Reconnect) and the read's pauses,
  // until the window at _First has arrived _Copies times or the read is over.
  bool ReadWithLostRelay(int _First, int _Copies, bool _Reconnect, const std::function<bool()>& _Read) {
    std::atomic<bool> l_Over{false};
    std::thread l_Helper([&] {
      std::optional<quint64> l_Seen;
      WaitFor([&] {
        if (l_Over || ReceivedCount(UserWindow(_First)) >= 2) return true;
        HurryReconnection(l_Seen);
        return false;
      });
      WaitFor([&] {
        if (l_Over || ReceivedCount(UserWindow(_First)) >= _Copies) return true;
        if (m_Views.PendingStarts == 0) return false;
        if (_Reconnect && !g_TCPClient->GetIsConnected())
          HurryReconnection(l_Seen);
        else if (!_Reconnect || g_TCPSlot->GetIsAuthenticated())
          TClock::Advance(TRecordReadOperation::RelayCheckMs);
        return false;
      });
    });
    const bool l_Result = _Read();
    l_Over = true;
    l_Helper.join();
    return l_Result;
  }

  TTempDir m_Home;
  THeadlessUserInterface m_Ui;
  std::unique_ptr<TdmMain> m_Model;
  TTestViews m_Views;
};

TEST_F(RecordTransferRelay, ReadsEveryUserInWindowsOfThree) {
  struct TCase {
    int Users;
    int Windows;  // the last one short or empty
  };
  for (const TCase l_Case : {TCase{0, 0}, TCase{20, 7}, TCase{21, 8}, TCase{45, 16}}) {
    SCOPED_TRACE(l_Case.Users);
    ResetUsers(l_Case.Users);
    const int l_WindowsBefore = ReceivedCount(g_UserWindows);
    const int l_FirstBefore = ReceivedCount(UserWindow(0));
    // What was there before the read goes.
    m_Model->mdUser.Append();
    m_Model->User.NAME.SetAsString(QStringLiteral("Stale"));
    m_Model->mdUser.Post();
    m_Views.Positions.clear();

    EXPECT_TRUE(ReadRecords(g_User, QString(), tmNormal));
    EXPECT_EQ(UserNames(), ModuleUserNames());
    EXPECT_EQ(m_Model->mdUser.RecordCount(), l_Case.Users);
    EXPECT_EQ(ReceivedCount(g_UserWindows) - l_WindowsBefore, l_Case.Windows);
    if (l_Case.Users > 0) {
      EXPECT_EQ(ReceivedCount(UserWindow(0)) - l_FirstBefore, 1);
      EXPECT_EQ(m_Views.Positions.last(), l_Case.Users) << "every line moves the bar, up to the count";
    }
    EXPECT_TRUE(m_Ui.Messages().empty());
  }
}

// Deleted records leave gaps: each window starts after the last index received, and over
// the relay that index is on the last line.
TEST_F(RecordTransferRelay, NextWindowStartsAfterTheIndexOfTheLastLine) {
  ResetUsers(9);
  for (const char* l_Name : {"User0002", "User0005"})
    ASSERT_TRUE(m_Module->Execute(QStringLiteral("VN => USR.DEL:<name=%1>").arg(QLatin1String(l_Name))).endsWith("OK\r\n"));
  const QStringList l_Lines = m_Module->RecordLines(g_User);
  ASSERT_EQ(l_Lines.size(), 7);
  const int l_LastOfFirst = SplitRecord(l_Lines.at(TRecordReader::RelayWindowSize - 1)).first().toInt();
  ASSERT_GT(l_LastOfFirst, TRecordReader::RelayWindowSize - 1);

  EXPECT_TRUE(ReadRecords(g_User, QString(), tmSilent));
  EXPECT_EQ(UserNames(), ModuleUserNames());
  EXPECT_EQ(ReceivedCount(UserWindow(l_LastOfFirst + 1)), 1);
  EXPECT_EQ(ReceivedCount(UserWindow(TRecordReader::RelayWindowSize)), 0);
}

// The connection drops under the second window twice, so the slot's own repeat fails too:
// the read waits for the relay, the client logs in again and the same window is asked
// once more. Every row arrives exactly once.
TEST_F(RecordTransferRelay, ALostRelayIsWaitedForAndTheSameWindowAskedAgain) {
  ResetUsers(10);
  const int l_First = TRecordReader::RelayWindowSize;
  m_Server.DropWhenReceived(UserWindow(l_First));
  m_Server.DropWhenReceived(UserWindow(l_First));
  bool l_PendingSeen = false;
  m_Views.OnPending = [&](bool _Pending) {
    if (_Pending) l_PendingSeen = TransferState().Pending();
  };
  const int l_Accepted = m_Server.AcceptedConnections();

  EXPECT_TRUE(ReadWithLostRelay(l_First, 3, true, [] { return ReadRecords(g_User, QString(), tmNormal); }));
  EXPECT_TRUE(l_PendingSeen);
  EXPECT_EQ(m_Views.PendingStarts, 1);
  EXPECT_EQ(m_Views.PendingEnds, 1);
  EXPECT_FALSE(TransferState().Pending());
  EXPECT_EQ(m_Server.AcceptedConnections() - l_Accepted, 2) << "one login for the slot's repeat, one for the read's";
  EXPECT_EQ(ReceivedCount(UserWindow(l_First)), 3);
  EXPECT_EQ(UserNames(), ModuleUserNames());
  EXPECT_TRUE(m_Ui.Messages().empty());
}

// Disconnecting while the read waits for the relay ends it as link lost, silently.
TEST_F(RecordTransferRelay, DisconnectingDuringTheWaitEndsTheReadWithoutAMessage) {
  ResetUsers(10);
  const int l_First = TRecordReader::RelayWindowSize;
  m_Server.DropWhenReceived(UserWindow(l_First));
  m_Server.DropWhenReceived(UserWindow(l_First));
  m_Views.OnPending = [this](bool _Pending) {
    if (_Pending) SetConnected(false);
  };
  TOperationResult l_Result;
  TRecordReadOperation l_Read(QStringLiteral("USER"), QStringLiteral("USER"), QString(), {});

  EXPECT_FALSE(ReadWithLostRelay(l_First, 3, false, [&] {
    l_Result = OperationRunner().Run(l_Read, m_Views);
    return l_Result.Succeeded();
  }));
  EXPECT_EQ(l_Result.Status, TOperationStatus::osLinkLost);
  EXPECT_TRUE(l_Read.LinkGone());
  EXPECT_EQ(l_Read.RecordsRead(), TRecordReader::RelayWindowSize);
  EXPECT_EQ(m_Views.PendingEnds, 1);
  EXPECT_EQ(ReceivedCount(UserWindow(l_First)), 2) << "the window is not asked again";

  // The table read does the same and shows nothing.
  SetConnected(true);
  ASSERT_TRUE(WaitForLogin());
  m_Server.DropWhenReceived(UserWindow(l_First));
  m_Server.DropWhenReceived(UserWindow(l_First));
  m_Views.PendingStarts = 0;
  EXPECT_FALSE(ReadWithLostRelay(l_First, 5, false, [] { return ReadRecords(g_User, QString(), tmNormal); }));
  EXPECT_EQ(ReceivedCount(UserWindow(l_First)), 4);
  EXPECT_TRUE(m_Ui.Messages().empty());
}

// One record written and one deleted, each reaching the emulated module.
TEST_F(RecordTransferRelay, AddAndDeleteReachTheModule) {
  ResetUsers(2);
  ASSERT_TRUE(ReadRecords(g_User, QString(), tmSilent));
  m_Model->mdUser.Append();
  m_Model->User.NAME.SetAsString(QStringLiteral("Relay Anna"));
  m_Model->User.PHONE_NUMBER.SetAsString(QStringLiteral("+36301234567"));
  m_Model->mdUser.Post();
  EXPECT_TRUE(AppendOrChangeRecord(g_User, StateInsert, true, true, false));
  const QStringList l_Adds = m_Server.ReceivedLines().filter(QStringLiteral("CMVN => USR.ADD:"));
  ASSERT_EQ(l_Adds.size(), 1);
  EXPECT_TRUE(l_Adds.first().contains(QStringLiteral("<name=Relay Anna>"))) << l_Adds.first().toStdString();
  EXPECT_TRUE(ModuleUserNames().contains(QStringLiteral("Relay Anna")));

  ASSERT_TRUE(m_Model->mdUser.Locate(m_Model->User.NAME.Name(), QStringLiteral("User0001")));
  EXPECT_TRUE(DeleteRecord(g_User, true));
  EXPECT_EQ(ReceivedCount(QStringLiteral("CMVN => USR.DEL:<name=User0001>")), 1);
  EXPECT_EQ(ModuleUserNames(), (QStringList{"User0002", "Relay Anna"}));
  EXPECT_TRUE(m_Ui.Messages().empty());
}

// Replies to the second window that carry no record. Through the Internet slot a window
// never comes back as the single line "CM": the tag alone, like any line of two characters,
// is dropped, so "CM" with the module's "OK" is an empty window. It ends the read with the
// rows so far instead of asking the same window without end.
TEST_F(RecordTransferRelay, AWindowAnsweredByTheTagAloneEndsTheRead) {
  for (const char* l_Reply : {"CM\r\nOK\r\n", "CMCM\r\nOK\r\n"}) {
    SCOPED_TRACE(l_Reply);
    ResetUsers(10);
    const int l_First = TRecordReader::RelayWindowSize;
    const int l_Before = ReceivedCount(UserWindow(l_First));
    m_Server.AnswerRequests(UserWindow(l_First).mid(2), QString::fromLatin1(l_Reply));
    EXPECT_TRUE(ReadRecords(g_User, QString(), tmNormal));
    m_Server.AnswerRequests(UserWindow(l_First).mid(2), QString());
    EXPECT_EQ(UserNames(), ModuleUserNames().mid(0, l_First));
    EXPECT_EQ(ReceivedCount(UserWindow(l_First)) - l_Before, 1);
    EXPECT_TRUE(m_Ui.Messages().empty());
  }
}

// The slot's repeat of a dropped window gives up waiting for the new login while that
// login is still under way: the socket is connected again, but the relay is not back yet.
// The read waits for the login all the same instead of failing.
TEST_F(RecordTransferRelay, AReadWaitsForALoginStillUnderWay) {
  ResetUsers(10);
  const int l_First = TRecordReader::RelayWindowSize;
  const QString l_Open = QStringLiteral("SROPENECHO=CM");
  const int l_Logins = ReceivedCount(l_Open);
  m_Server.DropWhenReceived(UserWindow(l_First));
  m_Server.HoldWhenReceived(l_Open);
  m_Views.OnPending = [this](bool _Pending) {
    if (_Pending) m_Server.ReleaseHeld();
  };
  std::atomic<bool> l_Over{false};
  std::thread l_Helper([&] {
    // The slot's repeat waits for a login; its deadline is the latest wait while the
    // client is down. The client's own pauses are short, the repeat's wait a whole reply
    // time-out; the test's clock goes on while this helper looks, so the repeat's wait is
    // known by having most of that time-out still ahead of it.
    qint64 l_RepeatDeadline = 0;
    WaitFor([&] {
      if (l_Over) return true;
      if (g_TCPClient->GetIsConnected() || g_TCPClient->GetLoginWaiters() == 0) return false;
      for (const TClock::TWait& l_Wait : TClock::Waits()) l_RepeatDeadline = std::max(l_RepeatDeadline, l_Wait.Deadline);
      return l_RepeatDeadline >= TClock::Elapsed() + TTCPClient::ReplyTimeoutMs / 2;
    });
    // The new login begins later, so it is still held when that wait runs out.
    std::optional<quint64> l_Seen;
    WaitFor([&] {
      if (l_Over || ReceivedCount(l_Open) > l_Logins) return true;
      HurryReconnection(l_Seen);
      return false;
    });
    if (!l_Over) MoveClockTo(l_RepeatDeadline);
    WaitFor([&] {
      if (l_Over || ReceivedCount(UserWindow(l_First)) >= 2) return true;
      if (m_Views.PendingStarts > 0 && g_TCPSlot->GetIsAuthenticated()) TClock::Advance(TRecordReadOperation::RelayCheckMs);
      return false;
    });
  });
  const bool l_Read = ReadRecords(g_User, QString(), tmNormal);
  l_Over = true;
  l_Helper.join();
  m_Server.ReleaseHeld();

  EXPECT_TRUE(l_Read);
  EXPECT_EQ(m_Views.PendingStarts, 1);
  EXPECT_EQ(ReceivedCount(UserWindow(l_First)), 2);
  EXPECT_EQ(UserNames(), ModuleUserNames());
  EXPECT_TRUE(m_Ui.Messages().empty());
}
