#include <QJsonObject>

#include "CtlUsbFixture.h"
#include "link/AES.h"
#include "model/records/DeviceSettingsLists.h"

// read-settings and write-settings against the emulated module over USB: the installer
// settings through the program's own group transfer, files checked line by line before
// anything is written.
namespace {
const QStringList c_Secrets{"GPRS:APN1.PW", "MAIL:SMTP.UPW", "GPRS:APN1.PIN"};

// What read-settings lists: every key of the backup group once, in the group's order.
QStringList ListedKeys() {
  QStringList l_Keys;
  for (const TDeviceSettingsKey& l_Entry : g_AllSettings)
    if (!l_Keys.contains(QLatin1String(l_Entry.m_Key))) l_Keys << QLatin1String(l_Entry.m_Key);
  return l_Keys;
}

class TCtlSettingsTest : public TCtlUsbTest {
protected:
  void SetUp() override {
    TCtlUsbTest::SetUp();
    auto l_Module = Module();
    ASSERT_EQ(l_Module->SetSetting("GPRS:APN1.PW", "apn-titok"), seNone);
    ASSERT_EQ(l_Module->SetSetting("MAIL:SMTP.UPW", EncryptString("Levelezes-7")), seNone);
    ASSERT_EQ(l_Module->SetSetting("GPRS:APN1.PIN", EncryptString("4321")), seNone);
    SaveModule(*l_Module);
  }

  QJsonObject Settings() { return Module()->ToJsonObject().value("settings").toObject(); }

  // Writes _Lines as the settings file (CR LF line ends, as an editor on Windows leaves them).
  QString SettingsFile(const QStringList& _Lines, const QByteArray& _Tail = {}) {
    const QString l_Path = m_Dir.File(QStringLiteral("settings.txt"));
    QFile l_File(l_Path);
    EXPECT_TRUE(l_File.open(QIODevice::WriteOnly | QIODevice::Truncate));
    l_File.write(_Lines.join("\r\n").toUtf8() + "\r\n" + _Tail);
    return l_Path;
  }
};
}  // namespace

TEST_F(TCtlSettingsTest, ReadSettingsListsEverySettingOnceWithItsModuleValue) {
  const auto l_Module = Module();
  for (const bool l_ShowSecrets : {false, true}) {
    SCOPED_TRACE(l_ShowSecrets ? "secrets shown" : "secrets hidden");
    const TProgramRun l_Run = Run(l_ShowSecrets ? QStringList{"read-settings", "--show-secrets"} : QStringList{"read-settings"});
    ASSERT_EQ(l_Run.ExitCode, 0) << l_Run.Err.toStdString();
    // Not on a terminal: no progress bar, nothing on standard error.
    EXPECT_TRUE(l_Run.Err.isEmpty()) << l_Run.Err.toStdString();
    QStringList l_Keys;
    for (const QString& l_Line : l_Run.OutLines()) {
      const QString l_Key = l_Line.section('=', 0, 0);
      const QString l_Value = l_Line.section('=', 1);
      l_Keys << l_Key;
      QString l_Expected = l_Key == "VNP:UMAX" ? QString::number(l_Module->Level()) : l_Module->Setting(l_Key);
      if (!l_ShowSecrets && c_Secrets.contains(l_Key)) l_Expected = "***";
      EXPECT_EQ(l_Value, l_Expected) << l_Key.toStdString();
    }
    EXPECT_EQ(l_Keys, ListedKeys());
  }
}

// Only what the file changes reaches the module; a secret given as *** keeps the module's
// value, a secret given in its coded form replaces it.
TEST_F(TCtlSettingsTest, WriteSettingsPutsTheFilesValuesOverTheModules) {
  const TProgramRun l_Read = Run({"read-settings"});
  ASSERT_EQ(l_Read.ExitCode, 0) << l_Read.Err.toStdString();
  const QString l_NewPin = EncryptString("9876");
  const QMap<QString, QString> l_Changes{{"GATE:CMOD.Y", "60"},
                                         {"GATE:EREP.SU", "Hátsó kapu"},
                                         {"LANG:CONF.LANG", "DE"},  // the module offers HU, EN, DE
                                         {"GATE:GPRM.ON", "2027.01.02. 08:00:00"},
                                         {"GPRS:APN1.PIN", l_NewPin}};
  QStringList l_Lines{"# the module's settings, changed by hand", ""};
  for (const QString& l_Line : l_Read.OutLines()) {
    const QString l_Key = l_Line.section('=', 0, 0);
    l_Lines << (l_Changes.contains(l_Key) ? l_Key + '=' + l_Changes.value(l_Key) : l_Line);
  }
  QJsonObject l_Expected = Settings();
  for (auto l_Change = l_Changes.begin(); l_Change != l_Changes.end(); ++l_Change)
    l_Expected.insert(l_Change.key(), l_Change.value());

  const TProgramRun l_Write = Run({"write-settings", SettingsFile(l_Lines)});
  EXPECT_EQ(l_Write.ExitCode, 0) << l_Write.Err.toStdString();
  EXPECT_EQ(l_Write.OutLines(), QStringList{"OK"});
  EXPECT_EQ(Settings(), l_Expected);
}

TEST_F(TCtlSettingsTest, AFileWithBadLinesIsRefusedWholeWithEveryBadLineNamed) {
  struct TBad {
    QString Line;
    QString Reason;
  };
  const TBad l_Bad[] = {
      {"GATE:CMOD.A=86401", "not from 0 to 86400"},
      {"GATE:CMOD.MOD=6", "not one of 1, 2, 3, 4, 5"},
      {"GATE:INE1.CTIM=9", "not from 10 to 60"},
      {"GATE:CMOD.Y=045", "not a whole number"},
      {"GATE:ENR1.PN=+36 30 123", "not a phone number"},
      {"GATE:INE2.MA=a@pelda.hu,rossz", "not e-mail addresses"},
      {"GATE:EREP.SU=" + QString(41, 'K'), "longer than 40 characters"},
      {"GATE:IN3.SMS=Kapu><name=X", "may not contain \">\""},
      {"GATE:IN1.SMS=Kapu\rVN => USR.RESET", "may not contain \"CR\""},
      {"GATE:IN2.SMS=Kapu\tnyitva", "holds a control character"},
      {"GATE:GPRM.ON=2026.02.30. 10:00:00", "not empty nor a moment"},
      {"GATE:EREP.ST=7:30", "not a time of day"},
      {"MAIL:SMTP.UPW=nem-kodolt", "does not decode"},
      {"GATE:NOSUCH.KEY=1", "not an installer setting"},
      {"GATE:CMOD.Y", "not KEY=VALUE"},
      {"GATE:CMOD.B=2", "given again (first on line 1)"},
  };
  // Good lines around the bad ones, changes that must not be written either.
  const QStringList l_Good{"GATE:CMOD.X=5",     "GATE:CMOD.Z=2",      "GATE:IN3.SEN=20",     "GATE:IN4.SEN=30",
                           "GATE:INE3.AMOD=2",  "GATE:INE4.AMOD=2",   "GSM:CONF.SLM=40",     "GSM:CONF.SLMF=40",
                           "GATE:TSMS.FR=7",    "GATE:CTM.OC=3",      "GATE:IN4.SMS=Negyedik", "GATE:INE3.CTIM=20",
                           "GATE:INE4.CTIM=20", "REM:IPR2.PORT=2017", "GATE:CAM1.TYPE=P",    "GATE:CAM2.TYPE=P"};
  ASSERT_EQ(std::size(l_Bad), static_cast<size_t>(l_Good.size()));
  QStringList l_Lines{"GATE:CMOD.B=1"};
  QMap<int, QString> l_Expected;
  for (size_t i = 0; i < std::size(l_Bad); ++i) {
    l_Lines << l_Bad[i].Line;
    l_Expected.insert(l_Lines.size(), l_Bad[i].Reason);
    l_Lines << l_Good[static_cast<qsizetype>(i)];
  }
  const QJsonObject l_Before = Settings();

  const QString l_File = SettingsFile(l_Lines);
  const TProgramRun l_Run = Run({"write-settings", l_File});
  EXPECT_EQ(l_Run.ExitCode, 1);
  EXPECT_TRUE(l_Run.Out.isEmpty());
  const QStringList l_Errors = l_Run.Err.split('\n', Qt::SkipEmptyParts);
  for (auto l_Line = l_Expected.begin(); l_Line != l_Expected.end(); ++l_Line) {
    const QString l_Where = QStringLiteral("varnokctl: %1:%2: ").arg(l_File).arg(l_Line.key());
    const bool l_Named = std::any_of(l_Errors.begin(), l_Errors.end(), [&](const QString& _Error) {
      return _Error.startsWith(l_Where) && _Error.contains(l_Line.value());
    });
    EXPECT_TRUE(l_Named) << "line " << l_Line.key() << ": " << l_Line.value().toStdString() << "\n" << l_Run.Err.toStdString();
  }
  // One message per bad line and the closing one: the good lines are not blamed.
  EXPECT_EQ(l_Errors.size(), l_Expected.size() + 1) << l_Run.Err.toStdString();
  EXPECT_TRUE(l_Errors.last().contains("nothing was sent to the module"));
  EXPECT_EQ(Settings(), l_Before);
}

TEST_F(TCtlSettingsTest, AFileTooLargeOrNotUtf8IsRefused) {
  struct TCase {
    const char* Name;
    QStringList Lines;
    QByteArray Tail;
    const char* Reason;
  };
  const TCase l_Cases[] = {
      {"too large", {"GATE:CMOD.Y=60"}, "#" + QByteArray(64 * 1024, 'x') + "\n", "larger than 65536 bytes"},
      {"not UTF-8", {"GATE:CMOD.Y=60"}, "GATE:EREP.SU=Kapu \xff\xfe\n", "not UTF-8 text"},
  };
  const QJsonObject l_Before = Settings();
  for (const TCase& l_Case : l_Cases) {
    SCOPED_TRACE(l_Case.Name);
    const TProgramRun l_Run = Run({"write-settings", SettingsFile(l_Case.Lines, l_Case.Tail)});
    EXPECT_EQ(l_Run.ExitCode, 1);
    EXPECT_TRUE(l_Run.Err.contains(l_Case.Reason)) << l_Run.Err.toStdString();
  }
  EXPECT_EQ(Settings(), l_Before);
}

// What can be checked only against the module's own settings, after reading them: the
// push languages it offers, and a value the program's rules would change because of
// another change of the file.
TEST_F(TCtlSettingsTest, ValuesTheModulesSettingsRuleOutAreRefused) {
  struct TCase {
    QStringList Lines;
    const char* Reason;
  };
  const TCase l_Cases[] = {
      {{"LANG:CONF.LANG=FR"}, "settings.txt:1: LANG:CONF.LANG=FR: not one of HU, EN, DE"},
      // Outside "NET" mode the program keeps no incoming call open.
      {{"GATE:CTM.IC=7", "SYS:CONF.SMODE=GSM"}, "settings.txt:1: GATE:CTM.IC: the program's rules make it \"0\""},
      {{"GATE:CMOD.MOD=5", "GATE:GPRM.TYPE=C"}, "control mode 5 does not allow the global rule \"C\""},
  };
  const QJsonObject l_Before = Settings();
  for (const TCase& l_Case : l_Cases) {
    SCOPED_TRACE(l_Case.Reason);
    const TProgramRun l_Run = Run({"write-settings", SettingsFile(l_Case.Lines)});
    EXPECT_EQ(l_Run.ExitCode, 1);
    EXPECT_TRUE(l_Run.Err.contains(l_Case.Reason)) << l_Run.Err.toStdString();
    EXPECT_TRUE(l_Run.Err.contains("nothing was written to the module")) << l_Run.Err.toStdString();
  }
  EXPECT_EQ(Settings(), l_Before);
}
