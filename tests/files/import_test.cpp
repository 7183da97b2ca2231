/*
 * Exercises the CSV import and export of the data model against one emulated module over the USB
 * link. Each test builds CSV bytes with the helpers below and writes them into a temporary home
 * folder through the fixture. It then runs an import or export and compares the module's requests
 * and records, the local tables and the messages the UI was asked to show. TTestViews is installed
 * as the transfer views for the fixture's whole life, so its OnProgress hook can act in the middle
 * of a row upload; the cancel and lock-renewal tests use this. Tests that expect requests to reach
 * the module call Connect first.
 */
#include <QFile>
#include <functional>
#include <memory>

#include "base/Clock.h"
#include "files/ExportImport.h"
#include "files/ImportCheck.h"
#include "link/USBLinkFixture.h"
#include "model/MainDM.h"
#include "model/TextBuffer.h"
#include "transfer/ModuleRecordTransfer.h"
#include "transfer/Operation.h"
#include "transfer/OperationRunner.h"
#include "transfer/TransferViews.h"

namespace {
// Column names of the user table in the order an export writes them; UserLine produces rows of the
// same 18 fields, and the export test compares the user file's first line with this string.
const QString c_UserHeader = QStringLiteral(
    "NAME;PHONE_NUMBER;RECORDER_PHONENUMBER;CALLBACK;CONTROL_SMS_REPLY;OUT1;OUT2;SHEMA_CAPTION;OVR_ID;OVR_TYPE;OVR_BEGIN;"
    "OVR_END;USER_ROLE;RING;CAM1;CAM2;PUSH_ERROR;APPIDS");

// Builds one semicolon-separated user row of 18 fields, named after _Number and using the schema
// Schema1 that SetUp creates on both sides. For _Number 5 and no phone it gives the name File05
// and the phone +36300000005, with OUT1 1, OUT2 0, role U and an empty APPIDS field at the end.
QString UserLine(int _Number, const QString& _Phone = {}) {
  const QString l_Phone = _Phone.isEmpty() ? QStringLiteral("+3630%1").arg(_Number, 7, 10, QLatin1Char('0')) : _Phone;
  return QStringLiteral("File%1;%2;;0;0;1;0;Schema1,;0;;;;U;0;0;0;0;").arg(_Number, 2, 10, QLatin1Char('0')).arg(l_Phone);
}

QByteArray UserFile(int _Lines, int _BadLine = 0) {
  QByteArray l_Data("\xEF\xBB\xBF");
  l_Data += (c_UserHeader + QStringLiteral("\r\n")).toUtf8();
  for (int i = 1; i <= _Lines; ++i)
    l_Data += ((i + 1 == _BadLine ? UserLine(i, QStringLiteral("not a phone")) : UserLine(i)) + QStringLiteral("\r\n")).toUtf8();
  return l_Data;
}

// Looks up a UI text by its entry name, so the expected messages follow the text resources rather
// than fixed wording.
QString Text(const char* _Entry) { return TextBuffer().Text(QString::fromLatin1(_Entry)); }

// The progress views as a test sees them, with a hook run at each position.
class TTestViews : public TTransferViews, public TProgressSink {
public:
  // Installs itself through SetTransferViews on construction and removes itself on destruction, so
  // it has to outlive every operation a test runs.
  TTestViews() { SetTransferViews(this); }
  ~TTestViews() override { SetTransferViews(nullptr); }
  // The transfer dialog and the backup progress both report to this one sink.
  TProgressSink& TransferDialog() override { return *this; }
  TProgressSink& BackupProgress() override { return *this; }
  void OperationStarted(const TOperation&) override {}
  // Calls the hook only for write transfers with more than one step, so it sees the positions of
  // multi-step uploads and nothing else.
  void ProgressChanged(const TOperation& _Operation) override {
    if (OnProgress && _Operation.TransferType() == TTWrite && _Operation.Maximum() > 1) OnProgress(_Operation.Position());
  }
  void OperationFinished(const TOperation&, const TOperationResult&) override {}
  // Set by a test to act at a chosen position; while it is empty, progress is ignored.
  std::function<void(int)> OnProgress;
};
}  // namespace

// The data model over the USB link to one emulated module.
class CsvImport : public TUSBLinkTest {
protected:
  void SetUp() override {
    // Set before the base fixture and the model are started, so both see the temporary folder as
    // home.
    qputenv("VARNOK_HOME", m_Home.Path().toUtf8());
    TUSBLinkTest::SetUp();
    m_Model = std::make_unique<TdmMain>();
    m_Model->DataModuleCreate();
    InstallRecordTransfer();
    m_Model->mdSettings.Edit();
    // Selects the USB connection mode, the link this fixture emulates, for the model's transfers.
    m_Model->Settings.CONNECTION_MODE.SetAsInteger(cmUSB);
    m_Model->mdSettings.Post();
    // The users of the files refer to this schema, which both sides hold.
    m_Module->AddSchemas(1);
    m_Model->mdShemas.Append();
    m_Model->Shemas.NAME.SetAsString(QStringLiteral("Schema1"));
    ASSERT_TRUE(m_Model->mdShemas.Post());
  }
  void TearDown() override {
    // Undoes SetUp in reverse order: the record transfer installed for this model goes before the
    // model is destroyed, then the link, and the home variable last.
    SetRecordTransfer(nullptr);
    m_Model.reset();
    TUSBLinkTest::TearDown();
    qunsetenv("VARNOK_HOME");
  }
  // Connects the emulated link, then records the connection in the settings table. ASSERT_TRUE
  // returns only from this helper, so a failed connection also shows up as later failing
  // expectations in the test.
  void Connect() {
    ASSERT_TRUE(TUSBLinkTest::Connect());
    m_Model->mdSettings.Edit();
    m_Model->Settings.CONNECTED.SetAsBoolean(true);
    m_Model->mdSettings.Post();
  }
  // Writes _Data unchanged into the temporary home, replacing any file of that name, and returns
  // the full path. The QFile is closed at scope exit, before the caller uses the path.
  QString Write(const QString& _Name, const QByteArray& _Data) {
    const QString l_Path = m_Home.File(_Name);
    QFile l_File(l_Path);
    EXPECT_TRUE(l_File.open(QIODevice::WriteOnly));
    l_File.write(_Data);
    return l_Path;
  }
  // Counts the module's last requests whose text contains _Text, for example USR.ADD for added
  // users or the lock commands.
  int RequestsWith(const QString& _Text) const {
    int l_Count = 0;
    for (const QString& l_Request : m_Module->LastRequests()) l_Count += l_Request.contains(_Text) ? 1 : 0;
    return l_Count;
  }
  // Texts of every message the UI was asked to show since the last m_Ui.Clear(), in order.
  QStringList Messages() const {
    QStringList l_Texts;
    for (const auto& l_Message : m_Ui.Messages()) l_Texts << l_Message.Text;
    return l_Texts;
  }
  // Imports a user file with the USR code, no schema names and the old-format flag off. The row
  // where the import stops is written through _ErrorPos, which must not be null.
  TImportResult ImportUsers(const QString& _Path, int* _ErrorPos) {
    return ImportDatasetFromCSV(QStringLiteral("USR"), m_Model->mdUser, _Path, {}, {}, false, *_ErrorPos, false);
  }

  // Declared first, so it is destroyed last, after the model that used it as home.
  TTempDir m_Home;
  std::unique_ptr<TdmMain> m_Model;
  // Built with the fixture, so it is installed before SetUp runs and removed only when the fixture
  // is destroyed.
  TTestViews m_Views;
};

TEST_F(CsvImport, LongerFileAsksWithTheLimitAndImportsOnlyWhatTheModuleHolds) {
  Connect();
  const QString l_Path = Write(QStringLiteral("users.csv"), UserFile(25));
  // The limit 20, the user table's name and the limit again fill the pnlManyData text: the module
  // takes 20 users and the file has 25 rows.
  const QString l_Question = FillPlaceholders(Text("pnlManyData"), {QStringLiteral("20"), Text("pnlUser"), QStringLiteral("20")});
  int l_ErrorPos = 0;
  // Answering No declines the whole import before any user is added.
  m_Ui.SetQueryAnswer(mrNo);
  EXPECT_EQ(ImportUsers(l_Path, &l_ErrorPos), irDeclined);
  EXPECT_EQ(Messages(), QStringList{l_Question});
  EXPECT_EQ(RequestsWith(QStringLiteral("USR.ADD")), 0);

  m_Ui.Clear();
  // The module's 3 existing users are replaced, not added to. Afterwards it holds exactly 20
  // users, File20 among them, so rows 21 to 25 are left out.
  m_Module->AddUsers(3);
  EXPECT_EQ(ImportUsers(l_Path, &l_ErrorPos), irSuccess);
  EXPECT_EQ(Messages(), QStringList{l_Question});
  EXPECT_EQ(m_Module->UserCount(), 20);
  EXPECT_EQ(m_Model->mdUser.RecordCount(), 20);
  EXPECT_TRUE(m_Module->RecordLines(QStringLiteral("USER")).join(QString()).contains(QStringLiteral("File20")));
  // The module lock taken for the upload is released on success.
  EXPECT_FALSE(m_Module->IsLocked());
}

TEST_F(CsvImport, BadLineIsRefusedBeforeAnythingIsErasedOrSent) {
  Connect();
  m_Module->AddUsers(2);
  m_Model->mdUser.Append();
  m_Model->User.NAME.SetAsString(QStringLiteral("Kept"));
  m_Model->mdUser.Post();
  const QString l_Path = Write(QStringLiteral("users.csv"), UserFile(5, 4));
  const QString l_ModuleBefore = m_Module->RecordLines(QStringLiteral("USER")).join(QString());
  const uint64_t l_RequestsBefore = m_Module->RequestCount();

  EXPECT_FALSE(ImportDataset(QStringLiteral("USR"), m_Model->mdUser, {}, {}, l_Path, false, {}, false));
  EXPECT_EQ(m_Module->RequestCount(), l_RequestsBefore) << "nothing at all is sent";
  EXPECT_EQ(m_Module->RecordLines(QStringLiteral("USER")).join(QString()), l_ModuleBefore);
  EXPECT_EQ(m_Model->mdUser.RecordCount(), 1);
  EXPECT_EQ(Messages(), QStringList{FillPlaceholders(Text("pnlImportError"), {QStringLiteral("4")})});

  // The lower-level import reports the same line through its out-parameter.
  int l_ErrorPos = 0;
  EXPECT_EQ(ImportUsers(l_Path, &l_ErrorPos), irFailure);
  EXPECT_EQ(l_ErrorPos, 4);
}

TEST_F(CsvImport, TheCheckReportsEveryBadLineWithoutAModule) {
  QByteArray l_Data = UserFile(4, 3);
  l_Data += (UserLine(1) + QStringLiteral("\r\n")).toUtf8();                  // line 6 repeats line 2
  l_Data += (UserLine(9) + QStringLiteral("<x>\r\n")).toUtf8();               // line 7 carries a command text
  const QString l_Path = Write(QStringLiteral("users.csv"), l_Data);
  // The check only reads the file. It needs no connection, adds nothing locally and shows no
  // message, and it returns each problem as a line with a reason.
  const QList<TImportLineError> l_Errors = CheckImportFile(QStringLiteral("USR"), l_Path, *m_Model);
  QList<int> l_Lines;
  for (const TImportLineError& l_Error : l_Errors) {
    l_Lines << l_Error.Line;
    EXPECT_FALSE(l_Error.Reason.isEmpty());
  }
  EXPECT_EQ(l_Lines, (QList<int>{3, 6, 7}));
  EXPECT_EQ(m_Model->mdUser.RecordCount(), 0);
  EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(CsvImport, FilesThatAreNotUtf8OrHoldNoDataImportNothing) {
  Connect();
  m_Module->AddUsers(2);
  // The first file holds bytes that are not valid UTF-8; the second has a header and no rows. Each
  // one shows the encoding message, still returns irSuccess and leaves the module's 2 users as
  // they were.
  for (const QByteArray& l_Data : {QByteArray("NAME;PHONE_NUMBER\r\nJ\xE1nos;+3612\r\n"), (c_UserHeader + QStringLiteral("\r\n")).toUtf8()}) {
    m_Ui.Clear();
    int l_ErrorPos = 0;
    EXPECT_EQ(ImportUsers(Write(QStringLiteral("users.csv"), l_Data), &l_ErrorPos), irSuccess);
    EXPECT_EQ(Messages(), QStringList{Text("pnlFileEncodingError")});
    EXPECT_EQ(m_Module->UserCount(), 2);
  }
  // Without the byte-order mark a UTF-8 file imports all the same.
  int l_ErrorPos = 0;
  // mid(3) drops the three-byte mark, and the 3 rows then replace the module's 2 users.
  EXPECT_EQ(ImportUsers(Write(QStringLiteral("plain.csv"), UserFile(3).mid(3)), &l_ErrorPos), irSuccess);
  EXPECT_EQ(m_Module->UserCount(), 3);
}

TEST_F(CsvImport, NotConnectedTheRowsAreAddedAndNothingIsSent) {
  m_Model->mdUser.Append();
  m_Model->User.NAME.SetAsString(QStringLiteral("Held"));
  m_Model->mdUser.Post();
  const uint64_t l_Before = m_Module->RequestCount();
  int l_ErrorPos = 0;
  EXPECT_EQ(ImportUsers(Write(QStringLiteral("users.csv"), UserFile(3)), &l_ErrorPos), irSuccess);
  // Without a connection the rows are appended to the local table: the 1 row already there plus 3
  // from the file gives 4, and the module gets no request.
  EXPECT_EQ(m_Model->mdUser.RecordCount(), 4);
  EXPECT_EQ(m_Module->RequestCount(), l_Before);
}

TEST_F(CsvImport, CancelFailsTheImportAtItsLineAndEmptiesTheTable) {
  Connect();
  // Cancels from inside the progress callback when position 2 is reported, while the upload is
  // still running.
  m_Views.OnProgress = [](int _Position) {
    if (_Position == 2) OperationRunner().CancelCurrent();
  };
  int l_ErrorPos = 0;
  EXPECT_EQ(ImportUsers(Write(QStringLiteral("users.csv"), UserFile(5)), &l_ErrorPos), irFailure);
  EXPECT_EQ(l_ErrorPos, 3);
  EXPECT_EQ(m_Module->UserCount(), 0);
  EXPECT_EQ(m_Model->mdUser.RecordCount(), 0);
  EXPECT_FALSE(m_Module->IsLocked());
}

TEST_F(CsvImport, TheLockIsRenewedOnceFiftySecondsHavePassed) {
  Connect();
  // A manual clock, so time moves only when the hook advances it.
  TClock::SetManual(QDateTime(QDate(2024, 1, 1), QTime(12, 0)));
  m_Views.OnProgress = [](int _Position) {
    // Jumping just past the renewal interval in the middle of the upload must make the import
    // renew the lock once. That gives two lock requests, the first one and the renewal, and a
    // single unlock at the end.
    if (_Position == 2) TClock::Advance(c_LockRenewalMs + 1);
  };
  int l_ErrorPos = 0;
  EXPECT_EQ(ImportUsers(Write(QStringLiteral("users.csv"), UserFile(4)), &l_ErrorPos), irSuccess);
  EXPECT_EQ(RequestsWith(QStringLiteral("VN => LCK")), 2);
  EXPECT_EQ(RequestsWith(QStringLiteral("UNLCK")), 1);
}

TEST_F(CsvImport, ExportWritesTheHeaderAndRowsOfEveryTable) {
  m_Model->mdUser.Append();
  m_Model->User.NAME.SetAsString(QStringLiteral("Anna"));
  m_Model->User.OUT1.SetAsBoolean(true);
  ASSERT_TRUE(m_Model->mdUser.Post());
  struct TCase {
    TMemTable* Table;
    QString Header;
  };
  // Each table paired with the exact header its export must write.
  for (const TCase& l_Case :
       {TCase{&m_Model->mdShemas, QStringLiteral("NAME;MON_TEXT;TUE_TEXT;WED_TEXT;THU_TEXT;FRI_TEXT;SAT_TEXT;SUN_TEXT;HOL_TEXT")},
        TCase{&m_Model->mdUser, c_UserHeader},
        TCase{&m_Model->mdLocalization, QStringLiteral("DEVICE_KEY;LOCALIZATION;GROUP_ORDER;LENGTH")},
        TCase{&m_Model->mdEventLog, QStringLiteral("TIME;TYPE;DESCRIPTION;RECORD_ID;UNAME;EID")},
        TCase{&m_Model->mdAppids, QStringLiteral("USER_NAME;NAME;RING;APP_ID;PUSH_ERROR")}}) {
    SCOPED_TRACE(l_Case.Table->Name().toStdString());
    const QString l_Path = m_Home.File(l_Case.Table->Name() + QStringLiteral(".csv"));
    ASSERT_TRUE(ExprotDatasetToCSV(*l_Case.Table, l_Path, true));
    const QByteArray l_Data = m_Home.Read(l_Case.Table->Name() + QStringLiteral(".csv"));
    ASSERT_TRUE(l_Data.startsWith("\xEF\xBB\xBF"));
    // Split on CR LF, a file of n records gives n + 2 pieces: the header, the rows, and an empty
    // piece after the final CR LF. The user table with its one row gives 3.
    const QStringList l_Lines = QString::fromUtf8(l_Data.mid(3)).split(QStringLiteral("\r\n"));
    EXPECT_EQ(l_Lines.first(), l_Case.Header);
    EXPECT_EQ(l_Lines.size(), l_Case.Table->RecordCount() + 2) << "CR LF after every line, the last included";
    // Every row has as many separators as the header, so empty fields are still written.
    for (qsizetype i = 1; i + 1 < l_Lines.size(); ++i) EXPECT_EQ(l_Lines[i].count(u';'), l_Case.Header.count(u';'));
  }
  const QString l_User = QString::fromUtf8(m_Home.Read(QStringLiteral("mdUser.csv")).mid(3)).split(QStringLiteral("\r\n"))[1];
  const QStringList l_Values = l_User.split(u';');
  // The indexes follow c_UserHeader: 0 is NAME, 5 is OUT1 and 10 is OVR_BEGIN.
  EXPECT_EQ(l_Values[0], QStringLiteral("Anna"));
  EXPECT_EQ(l_Values[5], QStringLiteral("1")) << "OUT1";
  EXPECT_EQ(l_Values[10], QString()) << "an unset OVR_BEGIN";
  EXPECT_TRUE(l_User.endsWith(u';')) << "no app IDs: an empty list";
}

TEST_F(CsvImport, InstallerSettingsFileIsReadableByItsOwnerOnly) {
  const QString l_Path = m_Home.File(QStringLiteral("settings.csv"));
  ASSERT_TRUE(ExprotDatasetToCSV(m_Model->mdDeviceSettings, l_Path, true));
  // Masking out owner and user read and write leaves only group, other or execute bits, and none
  // of them may be set.
  EXPECT_EQ(QFile::permissions(l_Path) & ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser),
            QFileDevice::Permissions());
  const QStringList l_Header = QString::fromUtf8(m_Home.Read(QStringLiteral("settings.csv")).mid(3)).section(QStringLiteral("\r\n"), 0, 0).split(u';');
  EXPECT_EQ(l_Header.size(), 83);
  EXPECT_FALSE(l_Header.contains(QStringLiteral("SMTP_PASSWORD")));
}

TEST_F(CsvImport, HolidaysGoOutAndComeBackWhateverTheFirstLineHolds) {
  // Two local holidays; the export writes them under an EVENT line in year.month.day form.
  for (const QDate& l_Date : {QDate(2024, 12, 24), QDate(2025, 1, 1)}) ASSERT_TRUE(m_Model->CreateHoliday(l_Date, false));
  const QString l_Path = m_Home.File(QStringLiteral("holidays.csv"));
  ASSERT_TRUE(ExportSchedulerStorageToCSV(l_Path, true));
  EXPECT_EQ(m_Home.Read(QStringLiteral("holidays.csv")), QByteArray("EVENT\r\n2024.12.24\r\n2025.01.01\r\n"));

  Connect();
  // The import skips the first line whatever it holds. The one date in the file replaces both
  // local holidays and is the only holiday on the module.
  const QString l_Other = Write(QStringLiteral("other.csv"), QByteArray("whatever\r\n2026.03.15\r\n"));
  EXPECT_TRUE(ImportSchedulerStorageFromCSV(l_Other, false));
  ASSERT_EQ(m_Model->Holidays().Count(), 1);
  EXPECT_EQ(m_Model->Holidays().Entry(0).m_Date, QDate(2026, 3, 15));
  EXPECT_EQ(m_Module->RecordCount(QStringLiteral("HOL")), 1);
}

// Each table code replaces the module's table by the file's rows, every field as the file
// has it (the timed-control outputs included).
TEST_F(CsvImport, EveryTableCodeReplacesTheModulesTableByTheFile) {
  Connect();
  // A user named User0001 on both sides; the APP rows refer to this user by USER_NAME.
  m_Module->AddUsers(1);
  m_Model->mdUser.Append();
  m_Model->User.NAME.SetAsString(QStringLiteral("User0001"));
  ASSERT_TRUE(m_Model->mdUser.Post());
  const QString c_Days = QStringLiteral("MON_TEXT;TUE_TEXT;WED_TEXT;THU_TEXT;FRI_TEXT;SAT_TEXT;SUN_TEXT;HOL_TEXT");
  // Five weekday windows, then Saturday, Sunday and holiday. The second SCH row swaps only the
  // five weekday windows.
  const QString c_Windows = QStringLiteral("06:00-07:30;06:00-07:30;06:00-07:30;06:00-07:30;06:00-07:30;10:00-11:00;00:00-00:00;00:00-00:00");
  struct TCase {
    const char* Code;
    TMemTable* Table;
    const char* ModuleTable;
    QStringList Lines;     // the file's, header first
    QStringList Expected;  // the module's records afterwards, without their index
  };
  // The expected lines show the module's field order, which differs from the file's: TCN puts OUT1
  // and OUT2 after the day texts, and APP puts APP_ID before NAME.
  const TCase l_Cases[] = {
      {"SCH", &m_Model->mdShemas, "SCHEMAS",
       {QStringLiteral("NAME;") + c_Days, QStringLiteral("Reggel;") + c_Windows, QStringLiteral("Este;") + QString(c_Windows).replace(QStringLiteral("06:00-07:30"), QStringLiteral("18:00-22:15"))},
       {QStringLiteral("<Reggel><06:00-07:30><06:00-07:30><06:00-07:30><06:00-07:30><06:00-07:30><10:00-11:00><00:00-00:00><00:00-00:00>"),
        QStringLiteral("<Este><18:00-22:15><18:00-22:15><18:00-22:15><18:00-22:15><18:00-22:15><10:00-11:00><00:00-00:00><00:00-00:00>")}},
      {"TCN", &m_Model->mdGlobalShemas, "FSCH",
       {QStringLiteral("OUT1;OUT2;NAME;") + c_Days, QStringLiteral("1;0;Kapu;") + c_Windows, QStringLiteral("0;1;Lámpa;") + c_Windows},
       {QStringLiteral("<Kapu><06:00-07:30><06:00-07:30><06:00-07:30><06:00-07:30><06:00-07:30><10:00-11:00><00:00-00:00><00:00-00:00><1><0>"),
        QStringLiteral("<Lámpa><06:00-07:30><06:00-07:30><06:00-07:30><06:00-07:30><06:00-07:30><10:00-11:00><00:00-00:00><00:00-00:00><0><1>")}},
      {"APP", &m_Model->mdAppids, "APPIDS",
       {QStringLiteral("USER_NAME;NAME;RING;APP_ID;PUSH_ERROR"), QStringLiteral("User0001;Anna telefonja;1;app-1;0"),
        QStringLiteral("User0001;Tablet;0;app-2;1")},
       {QStringLiteral("<User0001><app-1><Anna telefonja><1><0>"), QStringLiteral("<User0001><app-2><Tablet><0><1>")}},
  };
  for (const TCase& l_Case : l_Cases) {
    SCOPED_TRACE(l_Case.Code);
    // Each file is the mark, the header and the rows, with CR LF after every line, the last one
    // included.
    const QString l_Path = Write(QString::fromLatin1(l_Case.Code) + QStringLiteral(".csv"),
                                 ("\xEF\xBB\xBF" + l_Case.Lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    int l_ErrorPos = 0;
    ASSERT_EQ(ImportDatasetFromCSV(QString::fromLatin1(l_Case.Code), *l_Case.Table, l_Path, {}, {}, false, l_ErrorPos, false),
              irSuccess)
        << Messages().join(u'\n').toStdString();
    QStringList l_Records;
    // Drops everything up to the first '>', the record's leading index field, so the comparison
    // ignores where the module stored each record.
    for (const QString& l_Line : m_Module->RecordLines(QString::fromLatin1(l_Case.ModuleTable)))
      l_Records << l_Line.mid(l_Line.indexOf(u'>') + 1);
    EXPECT_EQ(l_Records, l_Case.Expected);
    EXPECT_EQ(l_Case.Table->RecordCount(), l_Case.Expected.size());
  }
}

TEST_F(CsvImport, TextsAreChangedByKeyAndTheOthersKept) {
  Connect();
  // The module's text records before the import, for a line-by-line comparison.
  const QStringList l_Before = m_Module->RecordLines(QStringLiteral("TRANSL"));
  const QString l_Path = Write(QStringLiteral("loc.csv"), QByteArray("\xEF\xBB\xBF") +
                                                             QStringLiteral("DEVICE_KEY;LOCALIZATION;GROUP_ORDER;LENGTH\r\n"
                                                                            "gent_Open;Kapu nyitva;3;125\r\n")
                                                                 .toUtf8());
  int l_ErrorPos = 0;
  ASSERT_EQ(ImportDatasetFromCSV(QStringLiteral("LOC"), m_Model->mdLocalization, l_Path, {}, {}, false, l_ErrorPos, false), irSuccess);
  const QStringList l_After = m_Module->RecordLines(QStringLiteral("TRANSL"));
  // LOC keeps the record count: one key changes in place and the others stay, so exactly one line
  // differs, and it ends with the key and its new text.
  ASSERT_EQ(l_After.size(), l_Before.size());
  int l_Changed = 0;
  for (qsizetype i = 0; i < l_After.size(); ++i) {
    if (l_After[i] == l_Before[i]) continue;
    ++l_Changed;
    EXPECT_TRUE(l_After[i].endsWith(QStringLiteral("<gent_Open><Kapu nyitva>"))) << l_After[i].toStdString();
  }
  EXPECT_EQ(l_Changed, 1);
  ASSERT_TRUE(m_Model->mdLocalization.Locate(m_Model->Localization.DEVICE_KEY.Name(), QStringLiteral("gent_Open")));
  EXPECT_EQ(m_Model->Localization.LOCALIZATION.AsString(), QStringLiteral("Kapu nyitva"));
}

// The file carries the visible settings only: the secrets and the zone's rules the program
// holds stay as they are.
TEST_F(CsvImport, InstallerSettingsTakeTheFilesValuesAndKeepTheHiddenOnes) {
  TMemTable& l_Table = m_Model->mdDeviceSettings;
  // The settings table is used as a single record: it is appended when the table is empty and
  // edited otherwise.
  if (l_Table.IsEmpty()) l_Table.Append();
  else l_Table.Edit();
  m_Model->DeviceSettings.SMTP_PASSWORD.SetAsString(QStringLiteral("titok"));
  m_Model->DeviceSettings.CAM1_CODED.SetAsString(QStringLiteral("A1B2"));
  m_Model->DeviceSettings.TIME_ZONE_SHIFT.SetAsInteger(120);
  m_Model->DeviceSettings.SMS_LIMIT.SetAsInteger(7);
  ASSERT_TRUE(l_Table.Post());
  const QString l_Path = m_Home.File(QStringLiteral("settings.csv"));
  ASSERT_TRUE(ExprotDatasetToCSV(l_Table, l_Path, true));
  QByteArray l_Data = m_Home.Read(QStringLiteral("settings.csv"));
  const QStringList l_Lines = QString::fromUtf8(l_Data.mid(3)).split(QStringLiteral("\r\n"));
  // The file is edited by column name, so the test does not depend on the column order.
  const qsizetype l_Column = l_Lines[0].split(u';').indexOf(QStringLiteral("SMS_LIMIT"));
  ASSERT_GE(l_Column, 0);
  ASSERT_FALSE(l_Lines[0].contains(QStringLiteral("SMTP_PASSWORD;")));
  QStringList l_Values = l_Lines[1].split(u';');
  l_Values[l_Column] = QStringLiteral("9");
  // Rewrites the same file with the header and the one changed row.
  Write(QStringLiteral("settings.csv"), "\xEF\xBB\xBF" + (l_Lines[0] + QStringLiteral("\r\n") + l_Values.join(u';') + QStringLiteral("\r\n")).toUtf8());

  int l_ErrorPos = 0;
  ASSERT_EQ(ImportDatasetFromCSV(QStringLiteral("Prop"), l_Table, l_Path, {}, {}, false, l_ErrorPos, false), irSuccess);
  // Commits an edit the import may have left open before the values are read back.
  if (l_Table.IsEditing()) l_Table.Post();
  EXPECT_EQ(m_Model->DeviceSettings.SMS_LIMIT.AsInteger(), 9);
  EXPECT_EQ(m_Model->DeviceSettings.SMTP_PASSWORD.AsString(), QStringLiteral("titok"));
  EXPECT_EQ(m_Model->DeviceSettings.CAM1_CODED.AsString(), QStringLiteral("A1B2"));
  EXPECT_EQ(m_Model->DeviceSettings.TIME_ZONE_SHIFT.AsInteger(), 120);
}

TEST_F(CsvImport, OldVersionUserListIsMappedOntoTheUserFields) {
  Connect();
  // A second schema on both sides, so the two old rows can each get one of the two schema names
  // passed to the import.
  m_Module->AddSchemas(2);
  m_Model->mdShemas.Append();
  m_Model->Shemas.NAME.SetAsString(QStringLiteral("Schema2"));
  ASSERT_TRUE(m_Model->mdShemas.Post());
  // An old-format file: comma-separated, no byte-order mark, and a first line that is not the
  // header. The two schema names and the flag true select that mapping.
  const QString l_Path = Write(QStringLiteral("old.csv"), QStringLiteral("fejléc\r\n7,+36000000001,User1,AB,X,\r\n8,+36000000002,User2,B,,X\r\n").toUtf8());
  int l_ErrorPos = 0;
  ASSERT_EQ(ImportDatasetFromCSV(QStringLiteral("USR"), m_Model->mdUser, l_Path, QStringLiteral("Schema1"),
                                 QStringLiteral("Schema2"), true, l_ErrorPos, false),
            irSuccess)
      << Messages().join(u'\n').toStdString();
  struct TExpected {
    const char* Name;
    const char* Phone;
    const char* Role;
    const char* Schema;
    const char* Out1;
    const char* Out2;
  };
  // What each old row must become on the module, checked below field by field under the module's
  // own field names.
  const TExpected l_Expected[] = {{"User1", "+36000000001", "M", ";Schema1;", "1", "1"},
                                  {"User2", "+36000000002", "U", ";Schema2;", "0", "1"}};
  ASSERT_EQ(m_Module->UserCount(), 2);
  for (const TExpected& l_User : l_Expected) {
    SCOPED_TRACE(l_User.Name);
    const TSimRecord l_Record = m_Module->FindRecord(QStringLiteral("USER"), {{"name", QString::fromLatin1(l_User.Name)}});
    EXPECT_EQ(l_Record.value("phnr"), QString::fromLatin1(l_User.Phone));
    EXPECT_EQ(l_Record.value("master"), QString::fromLatin1(l_User.Role));
    EXPECT_EQ(l_Record.value("schem"), QString::fromLatin1(l_User.Schema));
    EXPECT_EQ(l_Record.value("out1"), QString::fromLatin1(l_User.Out1));
    EXPECT_EQ(l_Record.value("out2"), QString::fromLatin1(l_User.Out2));
    // Both rows get the pnlRemoter text as mphnr.
    EXPECT_EQ(l_Record.value("mphnr"), Text("pnlRemoter"));
  }
}
