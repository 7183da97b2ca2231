// A whole working session with every log switched on, then every file it wrote searched
// for every secret the session handled, in every form the program gives such values.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <memory>

#include "SecretScan.h"
#include "base/ProgramPaths.h"
#include "cloud/TCPServerCommunication.h"
#include "files/BackupArchive.h"
#include "files/BackupOperation.h"
#include "files/ExportImport.h"
#include "transfer/DataTransferDlg.h"
#include "transfer/DeviceCommands.h"
#include "transfer/DeviceParameters.h"
#include "transfer/ModuleRecordTransfer.h"
#include "transfer/SettingsTransferFixture.h"

using namespace SecretScan;

namespace {

// Long and unlike anything else in the files, so that a hit is never chance. The SIM
// PIN is four digits at most: its plain digits could match anything, so it is looked for
// in its other forms only.
const QString c_RelayUser = QStringLiteral("telepito");
const QString c_RelayPassword = QStringLiteral("Relay-Jelszo-Q7x4K9pZ2w");
const QString c_SmtpPassword = QStringLiteral("Smtp-Titok-8Hw3Rv5Lq2Nx");
const QString c_ApnPassword = QStringLiteral("Apn-Titok-5Tg7Wb2Ys9Kd");
const QString c_SimPin = QStringLiteral("7391");
const QString c_AccessToken = QStringLiteral("ya29.Titkos-Hozzaferesi-Token-4f7Q9xL2vB");
const QString c_RefreshToken = QStringLiteral("1//Titkos-Frissito-Token-8Zk3Pw6MnC");
const QString c_AppUser = QStringLiteral("Kovács Anna");
const QString c_AppPassword = QStringLiteral("Tavprog-Jelszo-6Rm2Xc9");

QList<TSecret> SessionSecrets() {
  return {{QStringLiteral("relay password"), c_RelayPassword, c_RelayUser + ':' + c_RelayPassword},
          {QStringLiteral("SMTP password"), c_SmtpPassword, {}},
          {QStringLiteral("APN password"), c_ApnPassword, {}},
          {QStringLiteral("SIM PIN"), c_SimPin, {}},
          {QStringLiteral("access token"), c_AccessToken, {}},
          {QStringLiteral("refresh token"), c_RefreshToken, {}},
          {QStringLiteral("app-ID password"), c_AppPassword, c_AppUser + ':' + c_AppPassword}};
}

QList<TForm> SessionForms() {
  QList<TForm> l_Forms;
  for (const TSecret& l_Secret : SessionSecrets())
    for (const TForm& l_Form : FormsOf(l_Secret))
      if (!(l_Secret.Plain == c_SimPin && l_Form.Bytes == c_SimPin.toLatin1())) l_Forms.append(l_Form);
  return l_Forms;
}

// Where a file's format must hold a secret, and in which form. Every such file is a table
// file of the installer settings, the users or the app IDs: a backup member or an export.
struct TAllowed {
  const char* File;  // the end of TScannedFile::Shown()
  const char* Secret;
  const char* Encoding;
  const char* Reason;
  bool InBackup;  // the session's archive holds it too
};
const TAllowed c_Allowed[] = {
    {"settings.csv", "SMTP password", "ciphered",
     "the module takes and gives the SMTP password only ciphered; a restore writes back what was read", true},
    {"settings.csv", "SIM PIN", "ciphered", "likewise the SIM PIN", true},
    {"settings.csv", "APN password", "plain",
     "the module stores the APN password as it is (GPRS:APN1.PW); a restore must write it back", true},
    {"users.csv", "app-ID password", "password digest",
     "the digest is the app ID itself, the key of the module's app-ID record; a restore re-creates it", true},
    // The archive's app-ID member holds the rows the app-ID table shows, those of the
    // current user, who after the backup's user read is another one.
    {"appids.csv", "app-ID password", "password digest", "likewise, the app-ID table file", false},
};

bool IsAllowed(const THit& _Hit) {
  for (const TAllowed& l_Allowed : c_Allowed)
    if (_Hit.File.endsWith(QLatin1String(l_Allowed.File)) && _Hit.Secret == QLatin1String(l_Allowed.Secret) &&
        _Hit.Encoding == QLatin1String(l_Allowed.Encoding))
      return true;
  return false;
}

// Nobody but the owner may read it: the file itself, or the folder it lies in.
bool IsPrivate(const QString& _Path) {
  constexpr QFileDevice::Permissions c_Others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                                 QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
  return (QFile::permissions(_Path) & c_Others) == 0 ||
         (QFile::permissions(QFileInfo(_Path).absolutePath()) & c_Others) == 0;
}

QString HitText(const THit& _Hit) { return _Hit.File + QStringLiteral(": ") + _Hit.Secret + QStringLiteral(" (") + _Hit.Encoding + ')'; }

// The program set up in a private home folder with a settings file that switches every
// log on, connected to one emulated module over USB or through the relay emulator.
class TSecretsSession : public TRelayTest, public ::testing::WithParamInterface<TLinkKind> {
protected:
  void SetUp() override {
    TRelayTest::SetUp();
    m_Server.AddAccount({c_RelayUser, c_RelayPassword, {{g_DeviceId, QStringLiteral("A")}}});
    TRelayCloudAnswers l_Answers;
    l_Answers.AccessToken = c_AccessToken;
    l_Answers.RefreshToken = c_RefreshToken;
    m_Server.SetCloudAnswers(l_Answers);
    qputenv(TProgramPaths::HomeVariable, m_Home.Path().toUtf8());
    WriteSettingsFile();
    m_Ui.Clear();
    SetUserInterface(&m_Ui);
    m_Log = std::make_unique<TLogger>(TProgramPaths::DebugLogsFolder());
    g_Logger = m_Log.get();
    if (GetParam() == lkUSB) {
      m_Backend.SetSystemLogPeriod(0);
      m_Backend.AddModule(m_Module);
      SetHIDBackend(&m_Backend);
      CreateHIDConnection();
    }
    m_Model = std::make_unique<TdmMain>();
    m_Model->DataModuleCreate();
    InstallRecordTransfer();
    m_Model->mdSettings.Edit();
    m_Model->Settings.CONNECTION_MODE.SetAsInteger(GetParam() == lkUSB ? cmUSB : cmInternet);
    m_Model->Settings.CONNECTION_IP.SetAsString(QStringLiteral("127.0.0.1"));
    m_Model->Settings.CONNECTION_PORT.SetAsInteger(m_Server.Port());
    m_Model->Settings.CONNECTION_DEVICE.SetAsString(g_DeviceId);
    if (GetParam() == lkUSB) {
      ASSERT_TRUE(g_HIDConnection->Open(false));
    } else {
      OpenSlot(c_RelayUser, c_RelayPassword);
      ASSERT_TRUE(WaitForLogin());
    }
    m_Model->Settings.CONNECTED.SetAsBoolean(true);
    m_Model->mdSettings.Post();
  }

  void TearDown() override {
    StopSession();
    qunsetenv(TProgramPaths::HomeVariable);
    TRelayTest::TearDown();
  }

  void WriteSettingsFile() {
    QFile l_File(TProgramPaths::SettingsFile());
    ASSERT_TRUE(l_File.open(QIODevice::WriteOnly));
    l_File.write("[Debug]\r\nLogInfo=1\r\nLogWarning=1\r\nLogError=1\r\nLogDebug=1\r\nLogEvent=1\r\n"
                 "[Logging]\r\nLogSystemEvents=1\r\n");
  }

  // Ends the program's side: no thread is left that could still write a log line.
  void StopSession() {
    if (m_Stopped) return;
    m_Stopped = true;
    SetRecordTransfer(nullptr);
    m_Model.reset();
    if (GetParam() == lkUSB) {
      DestroyHIDConnection();
      QCoreApplication::processEvents();
      SetHIDBackend(nullptr);
    }
    // The data module's end may already have closed the links.
    if (g_TCPSlot) g_TCPSlot->Close();
    if (g_TCPClient) g_TCPClient->Stop();
    FinishWorkers();
    SetUserInterface(nullptr);
    g_Logger = nullptr;
    m_Log.reset();
  }

  // The installer settings with the three secrets of the settings page, written to the
  // module and read back.
  void WriteCodedSettings() {
    auto& l_Fields = m_Model->DeviceSettings;
    ASSERT_TRUE(TranferDeviceParameters(TTRead, tmDeviceParams));
    m_Model->mdDeviceSettings.Edit();
    l_Fields.SMTP_PASSWORD.SetAsString(c_SmtpPassword);
    l_Fields.SIM_PIN.SetAsString(c_SimPin);
    l_Fields.APN_PASSWORD.SetAsString(c_ApnPassword);
    m_Model->mdDeviceSettings.Post();
    ASSERT_TRUE(TranferDeviceParameters(TTWrite, tmDeviceParams));
    EXPECT_EQ(m_Module->Setting(QStringLiteral("MAIL:SMTP.UPW")), EncryptString(c_SmtpPassword));
    EXPECT_EQ(m_Module->Setting(QStringLiteral("GPRS:APN1.PIN")), EncryptString(c_SimPin));
    EXPECT_EQ(m_Module->Setting(QStringLiteral("GPRS:APN1.PW")), c_ApnPassword);
    m_Model->mdDeviceSettings.Edit();
    l_Fields.SMTP_PASSWORD.SetAsString(QString());
    l_Fields.APN_PASSWORD.SetAsString(QString());
    m_Model->mdDeviceSettings.Post();
    ASSERT_TRUE(TranferDeviceParameters(TTRead, tmDeviceParams));
    EXPECT_EQ(l_Fields.SMTP_PASSWORD.AsString(), c_SmtpPassword);
    EXPECT_EQ(l_Fields.APN_PASSWORD.AsString(), c_ApnPassword);
  }

  // A user with an app ID made from a remote-programming password, as the app-ID dialog
  // makes it.
  void AddAppId() {
    m_Module->AddSchemas(1);
    ASSERT_EQ(m_Module->AddRecord(QStringLiteral("USER"), TSimRecord{{"name", c_AppUser}, {"phnr", "+36209876543"}}), seNone);
    const QString l_AppId = HashPassword(c_AppUser + ':' + c_AppPassword, true);
    ASSERT_TRUE(m_Model->AppendAppid(c_AppUser + ',' + l_AppId + QStringLiteral(",Telefon,1,0"), true));
    ASSERT_TRUE(m_Module->RecordLines(QStringLiteral("APPIDS")).join('\n').contains(l_AppId));
  }

  // The cloud-storage attachment's second half: the tokens from the server into the module.
  void AttachCloudStorage() {
    QString l_Reply;
    {
      TTCPServerCommunication l_Channel(QStringLiteral("127.0.0.1"), m_Server.Port());
      ASSERT_TRUE(l_Channel.Query(QStringLiteral("SRTOKEN=?"), l_Reply));
    }
    if (l_Reply.startsWith(QLatin1String("SRTOKEN="))) l_Reply = l_Reply.mid(8);
    const QStringList l_Tokens = l_Reply.split('|');
    ASSERT_EQ(l_Tokens.size(), 2) << l_Reply.size();
    ASSERT_TRUE(SendDeviceParameter(QStringLiteral("GDRV:DEVID.VAL"), QStringLiteral("relay-device-0001")));
    ASSERT_TRUE(SendDeviceParameter(QStringLiteral("GDRV:RTOK.VAL"), l_Tokens[1]));
    ASSERT_TRUE(SendDeviceParameter(QStringLiteral("GDRV:ATOK.VAL"), l_Tokens[0]));
    EXPECT_EQ(m_Module->Setting(QStringLiteral("GDRV:RTOK.VAL")), c_RefreshToken);
    EXPECT_EQ(m_Module->Setting(QStringLiteral("GDRV:ATOK.VAL")), c_AccessToken);
  }

  void BackUpAndExport() {
    ASSERT_TRUE(QDir().mkpath(TProgramPaths::BackupsFolder()));
    const QString l_Archive = ProposedBackupFileName(TProgramPaths::BackupsFolder(), TClock::Now(), g_DeviceId);
    TRecordingSink l_Stages;
    ASSERT_TRUE(RunBackup(*m_Model, l_Archive, l_Stages).Succeeded());
    ASSERT_TRUE(QFileInfo::exists(l_Archive));
    const QString l_Exports = m_Home.File(QStringLiteral("Exports"));
    ASSERT_TRUE(QDir().mkpath(l_Exports));
    ASSERT_TRUE(ExprotDatasetToCSV(m_Model->mdDeviceSettings, l_Exports + QStringLiteral("/settings.csv"), false));
    ASSERT_TRUE(ExprotDatasetToCSV(m_Model->mdUser, l_Exports + QStringLiteral("/users.csv"), false));
    // The app-ID table shows the current user's app IDs.
    ASSERT_TRUE(m_Model->mdUser.Locate(QStringLiteral("NAME"), c_AppUser));
    ASSERT_TRUE(m_Model->GettAppiddForExport());
    ASSERT_TRUE(m_Model->mdUser.Locate(QStringLiteral("NAME"), c_AppUser));
    ASSERT_EQ(m_Model->mdAppids.RecordCount(), 1);
    ASSERT_TRUE(ExprotDatasetToCSV(m_Model->mdAppids, l_Exports + QStringLiteral("/appids.csv"), false));
  }

  // Each step with every secret; the first that fails ends the session.
  void RunSession() {
    for (void (TSecretsSession::*l_Step)() : {&TSecretsSession::WriteCodedSettings, &TSecretsSession::AddAppId,
                                               &TSecretsSession::AttachCloudStorage, &TSecretsSession::BackUpAndExport}) {
      (this->*l_Step)();
      if (HasFatalFailure()) return;
    }
  }

  TTempDir m_Home;
  TEmulatedHIDBackend m_Backend;
  THeadlessUserInterface m_Ui;
  TRecordingViews m_Views;  // what the operations report to, in place of the windows
  std::unique_ptr<TLogger> m_Log;
  std::unique_ptr<TdmMain> m_Model;
  bool m_Stopped = false;
};

TEST_P(TSecretsSession, NoFileHoldsASecretItsFormatDoesNotNeed) {
  RunSession();
  if (HasFatalFailure()) return;
  StopSession();

  TTempDir l_Scratch;
  QStringList l_Unreadable;
  const QList<TScannedFile> l_Files = FilesBelow(m_Home.Path(), l_Scratch.Path(), l_Unreadable);
  EXPECT_TRUE(l_Unreadable.isEmpty()) << l_Unreadable.join('\n').toStdString();
  // The session wrote what it should have: the program log with the link's lines, the
  // settings file, the archive with its members and the exports.
  QStringList l_Names;
  for (const TScannedFile& l_File : l_Files) l_Names << l_File.Shown();
  const QString l_DebugLog = QDir(m_Home.Path()).relativeFilePath(TProgramPaths::DebugLogsFolder());
  QByteArray l_Logged;
  for (const TScannedFile& l_File : l_Files)
    if (l_File.Path.startsWith(l_DebugLog)) l_Logged += l_File.Bytes;
  EXPECT_TRUE(l_Logged.contains(GetParam() == lkUSB ? "Write (HIDSlot)" : "TCPClient # WriteToCM")) << l_Names.join('\n').toStdString();
  // The requests that carried the secrets were logged, in their redacted form.
  for (const char* l_Redacted : {"MAIL:SMTP.UPW=***", "GPRS:APN1.PIN=***", "GPRS:APN1.PW=***", "GDRV:RTOK.VAL=***",
                                 "GDRV:ATOK.VAL=***", "<appid=***>", "SRTOKEN=***"})
    EXPECT_TRUE(l_Logged.contains(l_Redacted)) << l_Redacted;
  if (GetParam() == lkRelay) {
    EXPECT_TRUE(l_Logged.contains("SRID=CLIENT,00000000,VarnokPro,***"));
  }
  for (const char* l_Member : {"settings.csv", "users.csv"})
    EXPECT_EQ(l_Names.filter(QRegularExpression(QStringLiteral("^Backups/.*\\.zip : .*") + l_Member)).size(), 1) << l_Member;
  EXPECT_EQ(l_Names.filter(QStringLiteral("Exports/")).size(), 3);
  EXPECT_EQ(l_Names.filter(QFileInfo(TProgramPaths::SettingsFile()).fileName()).size(), 1);

  QStringList l_Leaks, l_Kept;
  for (const THit& l_Hit : Scan(l_Files, SessionForms())) {
    if (!IsAllowed(l_Hit)) {
      l_Leaks << HitText(l_Hit) + QStringLiteral("\n    in: ") + QString::fromUtf8(l_Hit.Line).section(QLatin1Char(0x0A), 0, 0);
      continue;
    }
    l_Kept << HitText(l_Hit);
    const QString l_OnDisk = m_Home.File(l_Hit.File.section(QStringLiteral(" : "), 0, 0));
    EXPECT_TRUE(IsPrivate(l_OnDisk)) << l_OnDisk.toStdString() << " holds " << HitText(l_Hit).toStdString();
  }
  EXPECT_TRUE(l_Leaks.isEmpty()) << l_Leaks.join('\n').toStdString();
  // Every allowed case was met, in the archive and in the exports alike: the scan saw
  // the files where the secrets had to be.
  for (const TAllowed& l_Allowed : c_Allowed)
    for (const char* l_Where : {"Backups/", "Exports/"}) {
      if (!l_Allowed.InBackup && QLatin1String(l_Where) == QLatin1String("Backups/")) continue;
      const QString l_Expected =
          QStringLiteral("%1: %2 (%3)").arg(QLatin1String(l_Allowed.File), QLatin1String(l_Allowed.Secret), QLatin1String(l_Allowed.Encoding));
      EXPECT_EQ(l_Kept.filter(l_Expected).filter(QLatin1String(l_Where)).size(), 1) << l_Where << l_Expected.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(BothLinks, TSecretsSession, ::testing::Values(lkUSB, lkRelay));

// The scan finds a secret planted in each of its forms, in a file and in an archive
// member, in a nested folder, and nothing in a file without it.
TEST(SecretScan, FindsEveryFormPlantedInAFileOrAnArchive) {
  const TSecret l_Secret{QStringLiteral("planted"), QStringLiteral("Ultet-Titok-3Vb8Nq1Zr"), QStringLiteral("nev:Ultet-Titok-3Vb8Nq1Zr")};
  const QList<TForm> l_Forms = FormsOf(l_Secret);
  ASSERT_GE(l_Forms.size(), 15);
  for (const TForm& l_Form : l_Forms) {
    SCOPED_TRACE(l_Form.Encoding.toStdString());
    TTempDir l_Root, l_Scratch;
    ASSERT_TRUE(QDir(l_Root.Path()).mkpath(QStringLiteral("a/b")));
    const QByteArray l_Content = "line one\r\nvalue=" + l_Form.Bytes + ";tail\r\n";
    for (const char* l_Name : {"a/b/.hidden.log", "a/member.csv", "a/clean.txt"}) {
      QFile l_File(l_Root.File(QLatin1String(l_Name)));
      ASSERT_TRUE(l_File.open(QIODevice::WriteOnly));
      l_File.write(QByteArray(l_Name).endsWith("clean.txt") ? QByteArray("nothing here\r\n") : l_Content);
    }
    ASSERT_TRUE(CreateZipFile(l_Root.File(QStringLiteral("a/b/archive.zip")), {l_Root.File(QStringLiteral("a/member.csv"))}));
    ASSERT_TRUE(QFile::remove(l_Root.File(QStringLiteral("a/member.csv"))));
    QStringList l_Unreadable;
    const QList<THit> l_Hits = Scan(FilesBelow(l_Root.Path(), l_Scratch.Path(), l_Unreadable), {l_Form});
    EXPECT_TRUE(l_Unreadable.isEmpty());
    QStringList l_Found;
    for (const THit& l_Hit : l_Hits) l_Found << l_Hit.File;
    l_Found.sort();
    EXPECT_EQ(l_Found, QStringList({"a/b/.hidden.log", "a/b/archive.zip : member.csv"}));
    // An archive that cannot be unpacked is reported, not passed over.
    QFile l_Broken(l_Root.File(QStringLiteral("a/broken.zip")));
    ASSERT_TRUE(l_Broken.open(QIODevice::WriteOnly));
    l_Broken.write("PK\x03\x04" + l_Form.Bytes);
    l_Broken.close();
    FilesBelow(l_Root.Path(), l_Scratch.Path(), l_Unreadable);
    EXPECT_EQ(l_Unreadable.size(), 1);
  }
}

}  // namespace
