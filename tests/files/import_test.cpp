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
const QString c_UserHeader = QStringLiteral(
    "NAME;PHONE_NUMBER;RECORDER_PHONENUMBER;CALLBACK;CONTROL_SMS_REPLY;OUT1;OUT2;SHEMA_CAPTION;OVR_ID;OVR_TYPE;OVR_BEGIN;"
    "OVR_END;USER_ROLE;RING;CAM1;CAM2;PUSH_ERROR;APPIDS");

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

QString Text(const char* _Entry) { return TextBuffer().Text(QString::fromLatin1(_Entry)); }

// The progress views as a test sees them, with a hook run at each position.
class TTestViews : public TTransferViews, public TProgressSink {
public:
  TTestViews() { SetTransferViews(this); }
  ~TTestViews() override { SetTransferViews(nullptr); }
  TProgressSink& TransferDialog() override { return *this; }
  TProgressSink& BackupProgress() override { return *this; }
  void OperationStarted(const TOperation&) override {}
  void ProgressChanged(const TOperation& _Operation) override {
    if (OnProgress && _Operation.TransferType() == TTWrite && _Operation.Maximum() > 1) OnProgress(_Operation.Position());
  }
  void OperationFinished(const TOperation&, const TOperationResult&) override {}
  std::function<void(int)> OnProgress;
};
}  // namespace

// The data model over the USB link to one emulated module.
class CsvImport : public TUSBLinkTest {
protected:
  void SetUp() override {
    qputenv("VARNOK_HOME", m_Home.Path().toUtf8());
    TUSBLinkTest::SetUp();
    m_Model = std::make_unique<TdmMain>();
    m_Model->DataModuleCreate();
    InstallRecordTransfer();
    m_Model->mdSettings.Edit();
    m_Model->Settings.CONNECTION_MODE.SetAsInteger(cmUSB);
    m_Model->mdSettings.Post();
    // The users of the files refer to this schema, which both sides hold.
    m_Module->AddSchemas(1);
    m_Model->mdShemas.Append();
    m_Model->Shemas.NAME.SetAsString(QStringLiteral("Schema1"));
    ASSERT_TRUE(m_Model->mdShemas.Post());
  }
  void TearDown() override {
    SetRecordTransfer(nullptr);
    m_Model.reset();
    TUSBLinkTest::TearDown();
    qunsetenv("VARNOK_HOME");
  }
  void Connect() {
    ASSERT_TRUE(TUSBLinkTest::Connect());
    m_Model->mdSettings.Edit();
    m_Model->Settings.CONNECTED.SetAsBoolean(true);
    m_Model->mdSettings.Post();
  }
  QString Write(const QString& _Name, const QByteArray& _Data) {
    const QString l_Path = m_Home.File(_Name);
    QFile l_File(l_Path);
    EXPECT_TRUE(l_File.open(QIODevice::WriteOnly));
    l_File.write(_Data);
    return l_Path;
  }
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
  TImportResult ImportUsers(const QString& _Path, int* _ErrorPos) {
    return ImportDatasetFromCSV(QStringLiteral("USR"), m_Model->mdUser, _Path, {}, {}, false, *_ErrorPos, false);
  }

  TTempDir m_Home;
  std::unique_ptr<TdmMain> m_Model;
  TTestViews m_Views;
};

TEST_F(CsvImport, LongerFileAsksWithTheLimitAndImportsOnlyWhatTheModuleHolds) {
  Connect();
  const QString l_Path = Write(QStringLiteral("users.csv"), UserFile(25));
  const QString l_Question = FillPlaceholders(Text("pnlManyData"), {QStringLiteral("20"), Text("pnlUser"), QStringLiteral("20")});
  int l_ErrorPos = 0;
  m_Ui.SetQueryAnswer(mrNo);
  EXPECT_EQ(ImportUsers(l_Path, &l_ErrorPos), irDeclined);
  EXPECT_EQ(Messages(), QStringList{l_Question});
  EXPECT_EQ(RequestsWith(QStringLiteral("USR.ADD")), 0);

  m_Ui.Clear();
  m_Module->AddUsers(3);
  EXPECT_EQ(ImportUsers(l_Path, &l_ErrorPos), irSuccess);
  EXPECT_EQ(Messages(), QStringList{l_Question});
  EXPECT_EQ(m_Module->UserCount(), 20);
  EXPECT_EQ(m_Model->mdUser.RecordCount(), 20);
  EXPECT_TRUE(m_Module->RecordLines(QStringLiteral("USER")).join(QString()).contains(QStringLiteral("File20")));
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

  int l_ErrorPos = 0;
  EXPECT_EQ(ImportUsers(l_Path, &l_ErrorPos), irFailure);
  EXPECT_EQ(l_ErrorPos, 4);
}

TEST_F(CsvImport, TheCheckReportsEveryBadLineWithoutAModule) {
  QByteArray l_Data = UserFile(4, 3);
  l_Data += (UserLine(1) + QStringLiteral("\r\n")).toUtf8();                  // line 6 repeats line 2
  l_Data += (UserLine(9) + QStringLiteral("<x>\r\n")).toUtf8();               // line 7 carries a command text
  const QString l_Path = Write(QStringLiteral("users.csv"), l_Data);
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
  for (const QByteArray& l_Data : {QByteArray("NAME;PHONE_NUMBER\r\nJ\xE1nos;+3612\r\n"), (c_UserHeader + QStringLiteral("\r\n")).toUtf8()}) {
    m_Ui.Clear();
    int l_ErrorPos = 0;
    EXPECT_EQ(ImportUsers(Write(QStringLiteral("users.csv"), l_Data), &l_ErrorPos), irSuccess);
    EXPECT_EQ(Messages(), QStringList{Text("pnlFileEncodingError")});
    EXPECT_EQ(m_Module->UserCount(), 2);
  }
  // Without the byte-order mark a UTF-8 file imports all the same.
  int l_ErrorPos = 0;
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
  EXPECT_EQ(m_Model->mdUser.RecordCount(), 4);
  EXPECT_EQ(m_Module->RequestCount(), l_Before);
}

TEST_F(CsvImport, CancelFailsTheImportAtItsLineAndEmptiesTheTable) {
  Connect();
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
  TClock::SetManual(QDateTime(QDate(2024, 1, 1), QTime(12, 0)));
  m_Views.OnProgress = [](int _Position) {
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
    const QStringList l_Lines = QString::fromUtf8(l_Data.mid(3)).split(QStringLiteral("\r\n"));
    EXPECT_EQ(l_Lines.first(), l_Case.Header);
    EXPECT_EQ(l_Lines.size(), l_Case.Table->RecordCount() + 2) << "CR LF after every line, the last included";
    for (qsizetype i = 1; i + 1 < l_Lines.size(); ++i) EXPECT_EQ(l_Lines[i].count(u';'), l_Case.Header.count(u';'));
  }
  const QString l_User = QString::fromUtf8(m_Home.Read(QStringLiteral("mdUser.csv")).mid(3)).split(QStringLiteral("\r\n"))[1];
  const QStringList l_Values = l_User.split(u';');
  EXPECT_EQ(l_Values[0], QStringLiteral("Anna"));
  EXPECT_EQ(l_Values[5], QStringLiteral("1")) << "OUT1";
  EXPECT_EQ(l_Values[10], QString()) << "an unset OVR_BEGIN";
  EXPECT_TRUE(l_User.endsWith(u';')) << "no app IDs: an empty list";
}

TEST_F(CsvImport, InstallerSettingsFileIsReadableByItsOwnerOnly) {
  const QString l_Path = m_Home.File(QStringLiteral("settings.csv"));
  ASSERT_TRUE(ExprotDatasetToCSV(m_Model->mdDeviceSettings, l_Path, true));
  EXPECT_EQ(QFile::permissions(l_Path) & ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser),
            QFileDevice::Permissions());
  const QStringList l_Header = QString::fromUtf8(m_Home.Read(QStringLiteral("settings.csv")).mid(3)).section(QStringLiteral("\r\n"), 0, 0).split(u';');
  EXPECT_EQ(l_Header.size(), 83);
  EXPECT_FALSE(l_Header.contains(QStringLiteral("SMTP_PASSWORD")));
}

TEST_F(CsvImport, HolidaysGoOutAndComeBackWhateverTheFirstLineHolds) {
  for (const QDate& l_Date : {QDate(2024, 12, 24), QDate(2025, 1, 1)}) ASSERT_TRUE(m_Model->CreateHoliday(l_Date, false));
  const QString l_Path = m_Home.File(QStringLiteral("holidays.csv"));
  ASSERT_TRUE(ExportSchedulerStorageToCSV(l_Path, true));
  EXPECT_EQ(m_Home.Read(QStringLiteral("holidays.csv")), QByteArray("EVENT\r\n2024.12.24\r\n2025.01.01\r\n"));

  Connect();
  const QString l_Other = Write(QStringLiteral("other.csv"), QByteArray("whatever\r\n2026.03.15\r\n"));
  EXPECT_TRUE(ImportSchedulerStorageFromCSV(l_Other, false));
  ASSERT_EQ(m_Model->Holidays().Count(), 1);
  EXPECT_EQ(m_Model->Holidays().Entry(0).m_Date, QDate(2026, 3, 15));
  EXPECT_EQ(m_Module->RecordCount(QStringLiteral("HOL")), 1);
}
