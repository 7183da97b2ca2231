/*
 * Tests the data model's record transfers against one emulated module over the USB link: windowed
 * reads, cancelling, failed reads, the not-connected path, emptying a table, refused records and
 * holiday updates. TTestViews stands in for both the transfer dialog and the backup progress. It
 * records every position shown and can run a hook at each one, inside the operation. The fixture
 * prepares a scratch home, builds the data model, switches it to USB mode and marks it connected.
 * Tests count requests by substring among the module's recent requests, comparing before and
 * after, and check the messages shown.
 */
#include <QTimer>
#include <functional>
#include <memory>

#include "link/USBLinkFixture.h"
#include "model/MainDM.h"
#include "model/TextBuffer.h"
#include "transfer/DataTransferDlg.h"
#include "transfer/Operation.h"
#include "transfer/OperationRunner.h"
#include "transfer/TransferViews.h"

namespace {
// The progress dialog as a test sees it: every position it is shown, and a hook that runs
// at each (inside the operation, while the windows would be live).
class TTestViews : public TTransferViews, public TProgressSink {
public:
  // Registers itself as the global transfer views when built and unregisters when destroyed, so it
  // serves exactly for the fixture's lifetime.
  TTestViews() { SetTransferViews(this); }
  ~TTestViews() override { SetTransferViews(nullptr); }
  // Both views return this same object, so positions from any kind of transfer land in one list.
  TProgressSink& TransferDialog() override { return *this; }
  TProgressSink& BackupProgress() override { return *this; }
  void OperationStarted(const TOperation&) override {}
  void ProgressChanged(const TOperation& _Operation) override {
    Positions << _Operation.Position();
    // The hook receives the position while the operation is still running. This is where tests
    // inject faults or a cancel mid-transfer.
    if (OnProgress) OnProgress(_Operation.Position());
  }
  void OperationFinished(const TOperation&, const TOperationResult&) override {}

  QList<int> Positions;
  std::function<void(int)> OnProgress;
};

QString Text(const char* _Entry) { return TextBuffer().Text(QString::fromLatin1(_Entry)); }
}  // namespace

// The data model over the USB link to one emulated module, connected.
class RecordTransfer : public TUSBLinkTest {
protected:
  void SetUp() override {
    // The home variable is set before the base set-up and the model are created, and removed only
    // after both are torn down.
    qputenv("VARNOK_HOME", m_Home.Path().toUtf8());
    TUSBLinkTest::SetUp();
    m_Model = std::make_unique<TdmMain>();
    m_Model->DataModuleCreate();
    m_Model->mdSettings.Edit();
    // The connection mode is written through an edit and post of the settings table.
    m_Model->Settings.CONNECTION_MODE.SetAsInteger(cmUSB);
    m_Model->mdSettings.Post();
    ASSERT_TRUE(Connect());
    // With CONNECTED set to false, the transfer calls return true at once without sending
    // anything, so every test except the not-connected one starts connected.
    SetConnected(true);
  }
  void TearDown() override {
    // The model is destroyed before the link fixture is torn down.
    m_Model.reset();
    TUSBLinkTest::TearDown();
    qunsetenv("VARNOK_HOME");
  }

  void SetConnected(bool _Connected) {
    // Edit is entered only if it is not already active, so this also works in the middle of an
    // edit.
    if (!m_Model->mdSettings.IsEditing()) m_Model->mdSettings.Edit();
    m_Model->Settings.CONNECTED.SetAsBoolean(_Connected);
    m_Model->mdSettings.Post();
  }
  // Only the module's recent requests are searched, so tests use the difference between a count
  // taken before and one taken after.
  int RequestsWith(const QString& _Text) const {
    int l_Count = 0;
    for (const QString& l_Request : m_Module->LastRequests()) l_Count += l_Request.contains(_Text) ? 1 : 0;
    return l_Count;
  }
  QStringList Messages() const {
    QStringList l_Texts;
    for (const auto& l_Message : m_Ui.Messages()) l_Texts << l_Message.Text;
    return l_Texts;
  }

  TTempDir m_Home;
  std::unique_ptr<TdmMain> m_Model;
  TTestViews m_Views;
};

// Users are read in windows of twenty. Zero users need no window request at all. Exactly twenty
// still need a second window, twenty-one need two, and forty-five need three.
TEST_F(RecordTransfer, ReadsEveryUserInWindowsOfTwenty) {
  struct TCase {
    int Users;
    int Windows;
  };
  for (const TCase l_Case : {TCase{0, 0}, TCase{20, 2}, TCase{21, 2}, TCase{45, 3}}) {
    SCOPED_TRACE(l_Case.Users);
    // The module's user table is reset for each case, so the counts do not add up across cases.
    ASSERT_TRUE(m_Module->Execute(QStringLiteral("VN => USR.RESET")).endsWith("OK\r\n"));
    m_Module->AddUsers(l_Case.Users);
    // Every window request has this prefix. The first window ends in "0,20]".
    const QString l_Window = QStringLiteral("USER::${name}&c$''::[+");
    const int l_WindowsBefore = RequestsWith(l_Window);
    const int l_FirstBefore = RequestsWith(l_Window + QStringLiteral("0,20]"));
    // What was there before the read goes.
    m_Model->mdUser.Append();
    // A local row that the module does not have. The row count after the read equals the module's
    // count, so the read replaces what was there.
    m_Model->User.NAME.SetAsString(QStringLiteral("Stale"));
    m_Model->mdUser.Post();
    m_Views.Positions.clear();

    EXPECT_TRUE(ReadRecords(g_User, QString(), tmNormal));
    EXPECT_EQ(m_Model->mdUser.RecordCount(), l_Case.Users);
    EXPECT_EQ(RequestsWith(l_Window) - l_WindowsBefore, l_Case.Windows);
    if (l_Case.Users > 0) {
      EXPECT_EQ(RequestsWith(l_Window + QStringLiteral("0,20]")) - l_FirstBefore, 1);
      // The bar's last position equals the number of users read.
      EXPECT_EQ(m_Views.Positions.last(), l_Case.Users) << "every line moves the bar, up to the count";
      // After the read the cursor is on the first row.
      EXPECT_EQ(m_Model->mdUser.RecNo(), 1);
    }
    EXPECT_TRUE(Messages().isEmpty());
  }
}

// Deleted records leave gaps: the next window starts after the last index received.
TEST_F(RecordTransfer, NextWindowStartsAfterTheLastIndexNotTheLineCount) {
  m_Module->AddUsers(25);
  // Deleting three users leaves gaps in the module's indexes, so 22 lines remain from 25.
  for (const char* l_Name : {"User0002", "User0007", "User0011"})
    ASSERT_TRUE(m_Module->Execute(QStringLiteral("VN => USR.DEL:<name=%1>").arg(QLatin1String(l_Name))).endsWith("OK\r\n"));
  const QStringList l_Lines = m_Module->RecordLines(g_User);
  ASSERT_EQ(l_Lines.size(), 22);
  // The first field of the twentieth line is its index, which is above 19 because of the gaps. If
  // it is 22, the second window must start at "+23,20]", not at "+20,20]".
  const int l_LastOfFirst = SplitRecord(l_Lines.at(19)).first().toInt();
  ASSERT_GT(l_LastOfFirst, 19);

  EXPECT_TRUE(ReadRecords(g_User, QString(), tmSilent));
  EXPECT_EQ(m_Model->mdUser.RecordCount(), 22);
  EXPECT_EQ(RequestsWith(QStringLiteral("::[+%1,20]").arg(l_LastOfFirst + 1)), 1);
}

TEST_F(RecordTransfer, CancelDuringABatchKeepsTheRowsRead) {
  m_Module->AddUsers(45);
  // The count and the first window are answered, the second window never; the cancel
  // button is pressed while the read waits for it.
  m_Backend.Faults().SparedRequests = 2;
  m_Backend.Faults().SwallowReplies = 1;
  // The flag lives in the lambda, so the cancel is posted only once, at the first position of 20
  // or more. It runs from the event loop while the second window is waited for.
  m_Views.OnProgress = [l_Once = false](int _Position) mutable {
    // The first window moves the bar by its lines, its closing line included.
    if (_Position >= 20 && !std::exchange(l_Once, true))
      QTimer::singleShot(0, [] { OperationRunner().CancelCurrent(); });
  };
  // A cancelled read returns false but keeps the twenty rows from the first window, and the table
  // is left in browse state.
  EXPECT_FALSE(ReadRecords(g_User, QString(), tmNormal));
  EXPECT_EQ(m_Model->mdUser.RecordCount(), 20);
  EXPECT_EQ(m_Model->mdUser.State(), tsBrowse);
  EXPECT_TRUE(Messages().isEmpty()) << "a cancelled read shows nothing";
}

TEST_F(RecordTransfer, AFailedReadShowsTheReadErrorOnlyInNormalMode) {
  // The same failure is run once per mode. Only normal mode must show the read-error text, and
  // silent mode shows nothing.
  for (const TTransferMode l_Mode : {tmNormal, tmSilent}) {
    // Messages are cleared for each mode, so each mode's check sees only its own.
    m_Ui.Clear();
    m_Module->AddUsers(3);
    m_Backend.Faults().ErrorCode = 999;
    m_Backend.Faults().ErrorReplies = 2;
    EXPECT_FALSE(ReadRecords(g_User, QString(), l_Mode));
    EXPECT_EQ(Messages(), l_Mode == tmNormal ? QStringList{Text("pnlErrorOnRead")} : QStringList{});
  }
}

// While not connected, every transfer call returns true and sends nothing. The count query is the
// exception.
TEST_F(RecordTransfer, NotConnectedReturnsAtOnceWithoutARequest) {
  SetConnected(false);
  const uint64_t l_Before = m_Module->RequestCount();
  uint32_t l_Error = 7;
  EXPECT_TRUE(ReadRecords(g_User, QString(), tmNormal));
  EXPECT_TRUE(AppendOrChangeRecord(g_User, StateInsert, true, true, false));
  EXPECT_TRUE(DeleteRecord(g_User, true));
  EXPECT_TRUE(EmptyTable(QStringLiteral("USR"), true, &m_Model->mdUser, l_Error));
  // The error starts at 7, so the check shows that EmptyTable writes zero into it.
  EXPECT_EQ(l_Error, 0u);
  // A holiday added meanwhile waits for the module instead of counting as sent.
  ASSERT_TRUE(m_Model->CreateHoliday(QDate(2026, 5, 1), false));
  EXPECT_TRUE(ApppendHolidays(false));
  // The holiday stays marked as added locally, to be sent later.
  EXPECT_EQ(m_Model->Holidays().Entry(0).m_State, hsAddedLocally);
  EXPECT_EQ(m_Module->RequestCount(), l_Before);
  EXPECT_TRUE(Messages().isEmpty());
  // The count asks whichever link is open.
  m_Module->AddUsers(4);
  EXPECT_EQ(GetCountOfRecords(g_User), 4);
}

// Emptying a table sends exactly one USR.RESET. Both the module's table and the local rows then
// hold zero.
TEST_F(RecordTransfer, EmptyTableResetsTheModuleTableAndTheRows) {
  m_Module->AddUsers(5);
  ASSERT_TRUE(ReadRecords(g_User, QString(), tmSilent));
  uint32_t l_Error = 0;
  EXPECT_TRUE(EmptyTable(QStringLiteral("USR"), true, &m_Model->mdUser, l_Error));
  EXPECT_EQ(RequestsWith(QStringLiteral("USR.RESET")), 1);
  EXPECT_EQ(m_Module->UserCount(), 0);
  EXPECT_EQ(m_Model->mdUser.RecordCount(), 0);
}

// A value that would end its group is refused by the record builder: nothing is sent and
// the reason is shown.
TEST_F(RecordTransfer, ARefusedRecordIsNotSent) {
  ASSERT_FALSE(m_Model->mdLocalization.IsEmpty());
  m_Model->mdLocalization.First();
  m_Model->mdLocalization.Edit();
  // A value containing '>' is stored locally in the first localization row.
  m_Model->Localization.LOCALIZATION.SetAsString(QStringLiteral("Kapu>nyitva"));
  m_Model->mdLocalization.Post();
  const uint64_t l_Before = m_Module->RequestCount();
  EXPECT_FALSE(AppendOrChangeRecord(g_Localization, StateEdit, false, true, false));
  EXPECT_EQ(m_Module->RequestCount(), l_Before);
  ASSERT_TRUE(m_Model->LastRecordRefusal().IsRefused());
  // The refusal's own message is the only message shown.
  EXPECT_EQ(Messages(), QStringList{m_Model->LastRecordRefusal().Message()});
}

// Three local holidays are sent in order. The hook makes the module refuse from position 1 onward,
// so the second addition fails, the third is never sent, and no entry is marked as in the module.
TEST_F(RecordTransfer, HolidayUpdateStopsAtTheFirstFailure) {
  const QDate l_Days[] = {QDate(2026, 1, 6), QDate(2026, 3, 15), QDate(2026, 8, 20)};
  for (const QDate& l_Day : l_Days) ASSERT_TRUE(m_Model->CreateHoliday(l_Day, false));
  m_Views.OnProgress = [this](int _Position) {
    // The second addition is refused (the link tries it twice).
    if (_Position != 1) return;
    m_Backend.Faults().ErrorCode = 999;
    m_Backend.Faults().ErrorReplies = 2;
  };
  EXPECT_FALSE(ApppendHolidays(false));
  EXPECT_EQ(RequestsWith(QStringLiteral("THL.ADD:<date=2026.01.06")), 1);
  EXPECT_EQ(RequestsWith(QStringLiteral("THL.ADD:<date=2026.08.20")), 0) << "the third is not sent";
  EXPECT_EQ(Messages(), QStringList{Text("pnlActualizeHolidaysFailed")});
  EXPECT_EQ(m_Model->Holidays().Entry(0).m_State, hsAddedLocally) << "the store is not settled";

  // Once all go through, the store is.
  ASSERT_TRUE(m_Module->Execute(QStringLiteral("VN => THL.DEL:<date=2026.01.06>")).endsWith("OK\r\n"));
  m_Ui.Clear();
  m_Views.OnProgress = nullptr;
  EXPECT_TRUE(ApppendHolidays(true));
  // After a run where every addition goes through, all three entries are marked as in the module.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(m_Model->Holidays().Entry(i).m_State, hsInModule);
  EXPECT_TRUE(Messages().isEmpty());
}
