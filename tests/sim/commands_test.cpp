/*
 * Tests the module emulator by sending request text to Execute and comparing the exact reply
 * bytes. The tests cover property reads and writes with their value rules, the clock, link locking
 * and the cloud keys, record tables with their read layouts, filters, windows, capacities and
 * uniqueness rules, the status report, and saving to and loading from JSON. Helpers build request
 * and window strings and split a window reply into record lines. Each test that sets the manual
 * clock returns TClock to automatic at its end.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>

#include "base/Clock.h"
#include "module-sim/ModuleSim.h"
#include "support/TempDir.h"

namespace {
// A window suffix appended after the filter: %1 is the first record index to look from, and %2 is
// how many present records to return.
const QString g_Window = QStringLiteral("::[+%1,%2]::{<__INDEXL()?><()?>}\r\n");

// Example: Query("USER", "${name}&c$''") gives "USER::${name}&c$''::[+0,20]::" followed by the
// fixed field part and CRLF. The first arg fills %1 and the second fills %2.
QString Query(const QString& _Table, const QString& _Filter, int _First = 0, int _Count = 20) {
  return _Table + "::" + _Filter + g_Window.arg(_First).arg(_Count);
}

// The record lines of a window reply (without the closing empty line and OK).
QStringList Lines(const QByteArray& _Reply) {
  // A window reply is record lines, each ended by CRLF, then CRLF, OK, CRLF. Chopping those six
  // bytes and splitting on CRLF leaves a trailing empty item, which is removed. An empty window
  // "\r\nOK\r\n" therefore gives no lines.
  EXPECT_TRUE(_Reply.endsWith("\r\nOK\r\n")) << _Reply.constData();
  QString l_Text = QString::fromUtf8(_Reply.chopped(6));
  QStringList l_Lines = l_Text.split("\r\n");
  EXPECT_TRUE(l_Lines.last().isEmpty());
  l_Lines.removeLast();
  return l_Lines;
}

// The arguments fill %1 to %4 in order, so the name goes into <name=> and the phone into <phnr=>,
// even though phnr comes first in the text. All other fields are fixed; the defaults are no
// schemas and role U.
QString UserAdd(const QString& _Name, const QString& _Phone, const QString& _Schemas = {}, const QString& _Role = "U") {
  return QStringLiteral(
             "VN => USR.ADD:<mphnr=Szoftver><phnr=%2><name=%1><schem=%3><master=%4><callb=0><csmsr=1><out1=1><out2=0>"
             "<ovrm=><ovrt=><ovrs=><ovre=><ring=1><cam1=0><cam2=1><pushe=0>\r\n")
      .arg(_Name, _Phone, _Schemas, _Role);
}

// Only Monday's range varies. Tuesday to Thursday are 07:00-18:00, Friday is 07:00-16:00, and the
// weekend and holiday ranges are 00:00-00:00.
QString SchemaAdd(const QString& _Name, const QString& _Monday = "07:00-18:00") {
  return QStringLiteral(
             "VN => SCH.ADD:<name=%1><mon=%2><tue=07:00-18:00><wed=07:00-18:00><thu=07:00-18:00><fri=07:00-16:00>"
             "<sat=00:00-00:00><sun=00:00-00:00><hol=00:00-00:00>\r\n")
      .arg(_Name, _Monday);
}

// The reply to an accepted write or command.
const QByteArray g_Ok = "\r\nOK\r\n";
// Expected error replies come from the emulator's own SimError, so these tests compare codes
// rather than a separately written text.
QByteArray Err(int _Code) { return SimError(_Code); }
}  // namespace

// A read is "PROP => KEY?" and answers "KEY=value" then OK, even when the value is empty. An
// unknown key gives error 4. GDRV:RTOK.VAL cannot be read (10), though
// LockPermissionAndCloudDetach shows it can be written. A request with neither ? nor = gives 2,
// and text that is no request at all gives 1.
TEST(ModuleSimProperties, ReadsAnswerKeyEqualsValue) {
  TModuleSim l_Module("0A1B2C3D");
  struct TCase {
    const char* Request;
    const char* Reply;
  };
  const TCase l_Cases[] = {
      {"PROP => GATE:UID?\r\n", "GATE:UID=0A1B2C3D\r\nOK\r\n"},
      {"PROP => GATE:CMOD.Y?\r\n", "GATE:CMOD.Y=30\r\nOK\r\n"},
      {"PROP => SYS:DATE.FMT?\r\n", "SYS:DATE.FMT=YYYY.MM.DD. hh:mm:ss\r\nOK\r\n"},
      {"PROP => VNP:UMAX?\r\n", "VNP:UMAX=1000\r\nOK\r\n"},
      {"PROP => LANG:CONF.LANGS?\r\n", "LANG:CONF.LANGS=HU,EN,DE\r\nOK\r\n"},
      {"PROP => GATE:GPRM.ON?\r\n", "GATE:GPRM.ON=\r\nOK\r\n"},
      {"PROP => GATE:NOSUCH.KEY?\r\n", "\r\nERROR(4)\r\n"},
      {"PROP => GDRV:RTOK.VAL?\r\n", "\r\nERROR(10)\r\n"},
      {"PROP => GATE:UID\r\n", "\r\nERROR(2)\r\n"},
      {"HELLO\r\n", "\r\nERROR(1)\r\n"},
  };
  for (const TCase& l_Case : l_Cases) EXPECT_EQ(l_Module.Execute(l_Case.Request), QByteArray(l_Case.Reply)) << l_Case.Request;
  // Every request is counted, refused ones included: ten cases, ten counted.
  EXPECT_EQ(l_Module.RequestCount(), std::size(l_Cases));
  // The last request is kept without its CRLF.
  EXPECT_EQ(l_Module.LastRequest(), QString("HELLO"));
}

// Each key is read and its value written straight back, and every such write must be accepted, so
// the emulator's defaults pass its own rules.
TEST(ModuleSimProperties, EveryInstallerKeyOfTheProgramIsReadableAndTakesBackItsValue) {
  // The keys the installer-settings page reads and writes, in its order.
  const QStringList l_Keys = {
      "GATE:EREP.SU",   "GATE:CMOD.MOD",  "GATE:CMOD.A",    "GATE:CMOD.B",    "GATE:CMOD.IT",   "GATE:CMOD.X",
      "GATE:CMOD.Y",    "GATE:CMOD.Z",    "GATE:CMOD.S",    "GATE:IN1.POL",   "GATE:IN1.SEN",   "GATE:IN1.SMS",
      "GATE:INE1.AMOD", "GATE:INE1.CTIM", "GATE:INE1.MA",   "GATE:ENR1.PN",   "GATE:IN2.POL",   "GATE:IN2.SEN",
      "GATE:IN2.SMS",   "GATE:INE2.AMOD", "GATE:INE2.CTIM", "GATE:INE2.MA",   "GATE:ENR2.PN",   "GATE:IN3.POL",
      "GATE:IN3.SEN",   "GATE:IN3.SMS",   "GATE:INE3.AMOD", "GATE:INE3.CTIM", "GATE:INE3.MA",   "GATE:ENR3.PN",
      "GATE:IN4.POL",   "GATE:IN4.SEN",   "GATE:IN4.SMS",   "GATE:INE4.AMOD", "GATE:INE4.CTIM", "GATE:INE4.MA",
      "GATE:ENR4.PN",   "CALL:FWNR1.PN",  "GSM:CONF.SLM",   "GSM:CONF.SLMF",  "SYS:DATE.FMT",   "GATE:DATE.SD",
      "GATE:TSMS.EN",   "GATE:TSMS.FR",   "GATE:TSMS.ST",   "GATE:TSMS.PH",   "GATE:TSMS.MA",   "GATE:CTM.OC",
      "GATE:CTM.IC",    "GPRS:APN1.APN",  "GPRS:APN1.UN",   "GPRS:APN1.PW",   "MAIL:SMTP.SEL",  "MAIL:SMTP.UAC",
      "MAIL:SMTP.UPW",  "GATE:EREP.MA",   "GATE:EREP.TYPE", "GATE:EREP.FR",   "GATE:EREP.WDAY", "GATE:EREP.ST",
      "SYS:CONF.SMODE", "SYS:CONF.SCID",  "GATE:SMAIL.VAL", "GATE:CAM1.URL",  "GATE:CAM1.TYPE", "GATE:CAM2.URL",
      "GATE:CAM2.TYPE", "REM:IPR1.IP",    "REM:IPR1.PORT",  "REM:IPR2.IP",    "REM:IPR2.PORT",  "SYS:DATE.TZI",
      "SYS:DATE.TZ",    "SYS:DATE.DLEN",  "SYS:DATE.DLSUM", "SYS:DATE.DLWIN", "GPRS:APN1.PIN",  "LANG:CONF.LANG",
      "GATE:GPRM.TYPE", "GATE:GPRM.ON",   "GATE:GPRM.OFF"};
  // Guards the list against a dropped or doubled entry.
  ASSERT_EQ(l_Keys.size(), 81);
  TModuleSim l_Module;
  for (const QString& l_Key : l_Keys) {
    const QByteArray l_Reply = l_Module.Execute("PROP => " + l_Key + "?\r\n");
    ASSERT_TRUE(l_Reply.startsWith((l_Key + "=").toUtf8()) && l_Reply.endsWith(g_Ok)) << l_Reply.constData();
    // The value starts after the key's UTF-8 length plus the "=", and ends before the six bytes of
    // CRLF, OK, CRLF. Example: for "GATE:CMOD.Y=30\r\nOK\r\n" that is mid(12) then chopped(6),
    // giving "30".
    const QString l_Value = QString::fromUtf8(l_Reply.mid(l_Key.toUtf8().size() + 1).chopped(6));
    EXPECT_EQ(l_Module.Execute("PROP => " + l_Key + "=" + l_Value + "\r\n"), g_Ok) << l_Key.toStdString();
  }
}

TEST(ModuleSimProperties, WritesAreCheckedByTheKeysRule) {
  TModuleSim l_Module;
  struct TCase {
    const char* Key;
    const char* Value;
    int Error;  // 0: accepted
  };
  // Error 5 marks a value the key's rule refuses, 10 a key that can only be read, and 4 an unknown
  // key. Examples: CMOD.MOD takes 5 but not 6, IN2.POL takes NC but not nc, EREP.SU takes 40
  // characters but not 41, and an empty phone number is allowed.
  const TCase l_Cases[] = {
      {"GATE:CMOD.MOD", "5", 0},           {"GATE:CMOD.MOD", "6", 5},           {"GATE:CMOD.MOD", "x", 5},
      {"GATE:IN2.POL", "NC", 0},           {"GATE:IN2.POL", "nc", 5},           {"GATE:ENR1.PN", "+36301234567", 0},
      {"GATE:ENR1.PN", "06-30-123", 5},    {"GATE:ENR1.PN", "", 0},             {"GATE:EREP.SU", "Kapu", 0},
      {"GATE:EREP.SU", "", 0},             {"SYS:DATE.FMT", "DD/MM/YYYY hh:mm:ss", 0},
      {"SYS:DATE.FMT", "MM-DD", 5},        {"GATE:TSMS.ST", "07:30", 0},        {"GATE:TSMS.ST", "24:00", 5},
      {"GATE:GPRM.TYPE", "C", 0},          {"GATE:GPRM.TYPE", "E", 5},          {"GATE:GPRM.ON", "2016.05.10. 14:03:00", 0},
      {"GATE:GPRM.ON", "2016.05.10 14:03", 5}, {"GATE:GPRM.OFF", "", 0},        {"SYS:DATE.DLSUM", "3;5;1;120;60", 0},
      {"SYS:DATE.DLWIN", "10;5;1;180;-60", 0}, {"SYS:DATE.DLWIN", "10;5;1", 5}, {"SYS:DATE.TZ", "-300", 0},
      {"LANG:CONF.LANG", "DE", 0},         {"LANG:CONF.LANG", "FR", 5},         {"LANG:CONF.LANGS", "HU", 10},
      {"GATE:UID", "FFFF", 10},            {"VNP:UMAX", "1000", 0},             {"VNP:UMAX", "500", 5},
      {"GATE:CAM1.URL", "aHR0cDovL2thbWVyYQ==", 0}, {"GATE:NOSUCH", "1", 4},    {"GATE:TMAIL", "teszt@pelda.hu", 0},
      {"GATE:TMAIL", "nincs-kukac", 5},    {"GATE:EREP.SU", "12345678901234567890123456789012345678901", 5},
  };
  for (const TCase& l_Case : l_Cases) {
    const QByteArray l_Reply = l_Module.Execute(QStringLiteral("PROP => %1=%2\r\n").arg(l_Case.Key, QString::fromUtf8(l_Case.Value)));
    EXPECT_EQ(l_Reply, l_Case.Error ? Err(l_Case.Error) : g_Ok) << l_Case.Key << " = " << l_Case.Value;
    // GATE:TMAIL and VNP:UMAX are checked below through the test-mail and level accessors instead
    // of Setting.
    if (!l_Case.Error && QString(l_Case.Key) != "GATE:TMAIL" && QString(l_Case.Key) != "VNP:UMAX") {
      EXPECT_EQ(l_Module.Setting(l_Case.Key), QString::fromUtf8(l_Case.Value));
    }
  }
  // A value may itself hold "=": only the first one separates key and value.
  EXPECT_EQ(l_Module.Execute("PROP => GATE:CAM2.URL=a=b==\r\n"), g_Ok);
  EXPECT_EQ(l_Module.Execute("PROP => GATE:CAM2.URL?\r\n"), QByteArray("GATE:CAM2.URL=a=b==\r\nOK\r\n"));
  // Only the accepted address counts as a sent test mail; the refused "nincs-kukac" adds none.
  EXPECT_EQ(l_Module.TestMailAddress(), QString("teszt@pelda.hu"));
  EXPECT_EQ(l_Module.TestMailCount(), 1);
  // The accepted 1000 set the level, and the refused 500 left it as it was.
  EXPECT_EQ(l_Module.Level(), 1000);
}

TEST(ModuleSimProperties, ClockIsSetFromUtcAndShownInTheModulesZone) {
  TClock::SetManual(QDateTime(QDate(2024, 3, 1), QTime(9, 0, 0), Qt::UTC));
  TModuleSim l_Module;
  // A clock write is "format|value", with the value taken as UTC; reads return module time.
  EXPECT_EQ(l_Module.Execute("PROP => DateTime:NowStr=YYYY.MM.DD. hh:mm:ss|2024.03.31. 08:15:00\r\n"), g_Ok);
  // Zone shift 60 minutes by default.
  EXPECT_EQ(l_Module.Execute("PROP => DateTime:NowStr?\r\n"), QByteArray("DateTime:NowStr=2024.03.31. 09:15:00\r\nOK\r\n"));
  // 61 seconds of test clock move the module's time from 09:15:00 to 09:16:01, so module time
  // follows TClock.
  TClock::Advance(61000);
  EXPECT_EQ(l_Module.ModuleTime().toString("yyyy.MM.dd. HH:mm:ss"), QString("2024.03.31. 09:16:01"));
  // Month 13 is refused with error 5.
  EXPECT_EQ(l_Module.Execute("PROP => DateTime:NowStr=YYYY.MM.DD. hh:mm:ss|2024.13.31. 08:15:00\r\n"), Err(5));
  // Puts TClock back so later tests don't run on the manual time.
  TClock::SetAutomatic();
}

TEST(ModuleSimCommands, LockPermissionAndCloudDetach) {
  TModuleSim l_Module;
  // The default permission is A; SetPermission changes what PERM? reports.
  EXPECT_EQ(l_Module.Execute("VN => PERM?\r\n"), QByteArray("PERM=A\r\nOK\r\n"));
  l_Module.SetPermission("M");
  EXPECT_EQ(l_Module.Execute("VN => PERM?\r\n"), QByteArray("PERM=M\r\nOK\r\n"));

  // Execute without a link argument uses the default link, which here takes the lock.
  EXPECT_EQ(l_Module.Execute("VN => LCK\r\n"), g_Ok);
  EXPECT_TRUE(l_Module.IsLocked());
  // The locking link goes on writing; the other link is refused until the unlock.
  EXPECT_EQ(l_Module.Execute(SchemaAdd("A")), g_Ok);
  EXPECT_EQ(l_Module.Execute(SchemaAdd("B"), ssRelay), Err(9));
  EXPECT_EQ(l_Module.Execute("PROP => GATE:CMOD.MOD=2\r\n", ssRelay), Err(9));
  // Reads stay open to the other link while the lock is held, and the value 1 shows the refused
  // write of 2 did not land.
  EXPECT_EQ(l_Module.Execute("PROP => GATE:CMOD.MOD?\r\n", ssRelay), QByteArray("GATE:CMOD.MOD=1\r\nOK\r\n"));
  EXPECT_EQ(l_Module.Execute("VN => UNLCK\r\n"), g_Ok);
  EXPECT_FALSE(l_Module.IsLocked());
  EXPECT_EQ(l_Module.Execute(SchemaAdd("B"), ssRelay), g_Ok);

  // The three GDRV keys accept writes; DGDRV then clears the stored token and device ID to empty.
  for (const char* l_Key : {"GDRV:DEVID.VAL", "GDRV:RTOK.VAL", "GDRV:ATOK.VAL"})
    EXPECT_EQ(l_Module.Execute(QStringLiteral("PROP => %1=x-%1\r\n").arg(l_Key)), g_Ok);
  EXPECT_EQ(l_Module.Execute("PROP => GDRV:DEVID.VAL?\r\n"), QByteArray("GDRV:DEVID.VAL=x-GDRV:DEVID.VAL\r\nOK\r\n"));
  EXPECT_EQ(l_Module.Setting("GDRV:ATOK.VAL"), QString("x-GDRV:ATOK.VAL"));
  EXPECT_EQ(l_Module.Execute("VN => DGDRV\r\n"), g_Ok);
  EXPECT_EQ(l_Module.Setting("GDRV:ATOK.VAL"), QString());
  EXPECT_EQ(l_Module.Setting("GDRV:DEVID.VAL"), QString());
}

// A lock taken by the relay link makes the other link's LCK fail with 9. Once five minutes of
// clock time have passed, the lock is granted to that link.
TEST(ModuleSimCommands, LockLeftBehindExpires) {
  TClock::SetManual(QDateTime(QDate(2024, 3, 1), QTime(9, 0, 0)));
  TModuleSim l_Module;
  EXPECT_EQ(l_Module.Execute("VN => LCK\r\n", ssRelay), g_Ok);
  EXPECT_EQ(l_Module.Execute("VN => LCK\r\n"), Err(9));
  TClock::Advance(5 * 60 * 1000);
  EXPECT_EQ(l_Module.Execute("VN => LCK\r\n"), g_Ok);
  TClock::SetAutomatic();
}

// A count request answers valid=N. TRANSL starts with 42 localisation texts and HOL with none. An
// unknown table name gives 3, and a request without the <==>valid=V part gives 2.
TEST(ModuleSimRecords, CountsAnswerValidEqualsTheNumber) {
  TModuleSim l_Module;
  l_Module.AddUsers(3);
  EXPECT_EQ(l_Module.Execute("TAB => USER<00>STAT<==>valid=V\r\n"), QByteArray("valid=3\r\nOK\r\n"));
  EXPECT_EQ(l_Module.Execute("TAB => TRANSL<00>STAT<==>valid=V\r\n"), QByteArray("valid=42\r\nOK\r\n"));
  EXPECT_EQ(l_Module.Execute("TAB => HOL<00>STAT<==>valid=V\r\n"), QByteArray("valid=0\r\nOK\r\n"));
  EXPECT_EQ(l_Module.Execute("TAB => USERS<00>STAT<==>valid=V\r\n"), Err(3));
  EXPECT_EQ(l_Module.Execute("TAB => USER<00>STAT\r\n"), Err(2));
}

// The read layout differs from the add request's order. It runs: index, name, phone, mphnr, schem,
// master, then callb, csmsr, out1, out2, the four ovr fields, ring, cam1, cam2 and pushe.
TEST(ModuleSimRecords, UserRecordsComeBackInTheReadLayout) {
  TModuleSim l_Module;
  ASSERT_EQ(l_Module.Execute(SchemaAdd("A")), g_Ok);
  ASSERT_EQ(l_Module.Execute(SchemaAdd("B")), g_Ok);
  ASSERT_EQ(l_Module.Execute(UserAdd("Kovács Éva", "+36301234567", ";A;B;")), g_Ok);
  const QStringList l_Lines = Lines(l_Module.Execute(Query("USER", "${name}&c$''")));
  ASSERT_EQ(l_Lines.size(), 1);
  EXPECT_EQ(l_Lines[0], QString("<0><Kovács Éva><+36301234567><Szoftver><;A;B;><U><0><1><1><0><><><><><1><0><1><0>"));

  // USR.MOD picks the record by the fields before "*" and changes only the fields after it; all
  // other fields keep their values.
  EXPECT_EQ(l_Module.Execute("VN => USR.MOD:<name=Kovács Éva>*<ovrm=Szoftver><ovrt=A><ovrs=2024.01.01. 00:00:00>"
                             "<ovre=2024.01.02. 00:00:00><master=M>\r\n"),
            g_Ok);
  EXPECT_EQ(Lines(l_Module.Execute(Query("USER", "${name}&c$''")))[0],
            QString("<0><Kovács Éva><+36301234567><Szoftver><;A;B;><M><0><1><1><0><Szoftver><A><2024.01.01. 00:00:00>"
                    "<2024.01.02. 00:00:00><1><0><1><0>"));
}

TEST(ModuleSimRecords, SchemaTimedSchemaHolidayAndAppIdLayouts) {
  TModuleSim l_Module;
  ASSERT_EQ(l_Module.Execute(SchemaAdd("Reggel", "06:00-09:30")), g_Ok);
  // FSCH records come from a TCN request and carry o1 and o2 after their eight day ranges. The LOG
  // record is added directly with AddEvent, not through a request.
  ASSERT_EQ(l_Module.Execute("VN => TCN.ADDR:<name=Locsolás><mon=05:00-05:30><tue=00:00-00:00><wed=05:00-05:30>"
                             "<thu=00:00-00:00><fri=05:00-05:30><sat=00:00-00:00><sun=00:00-00:00><hol=00:00-00:00>"
                             "<o1=0><o2=1>\r\n"),
            g_Ok);
  ASSERT_EQ(l_Module.Execute("VN => THL.ADD:<date=2024.12.25>\r\n"), g_Ok);
  ASSERT_EQ(l_Module.Execute(UserAdd("Anna", "+3611")), g_Ok);
  ASSERT_EQ(l_Module.Execute("VN => APP.ADD:<uname=Anna><appid=f00d-1><hwname=Telefon><ring=1><pushe=0>\r\n"), g_Ok);
  l_Module.AddEvent("Vezérlés", "Anna", "+3611", QDateTime(QDate(2016, 5, 10), QTime(14, 3)), "Nyitás (belépési séma alapján)");
  struct TCase {
    QString Query;
    QString Line;
  };
  const TCase l_Cases[] = {
      {Query("SCHEMAS", ""),
       "<0><Reggel><06:00-09:30><07:00-18:00><07:00-18:00><07:00-18:00><07:00-16:00><00:00-00:00><00:00-00:00><00:00-00:00>"},
      {Query("FSCH", ""),
       "<0><Locsolás><05:00-05:30><00:00-00:00><05:00-05:30><00:00-00:00><05:00-05:30><00:00-00:00><00:00-00:00>"
       "<00:00-00:00><0><1>"},
      {Query("HOL", "${date}&c$''"), "<0><2024.12.25>"},
      {Query("APPIDS", "${uname}&E$'Anna'"), "<0><Anna><f00d-1><Telefon><1><0>"},
      {Query("LOG", "${type}&c$''"), "<0><Vezérlés><Anna><+3611><2016.05.10. 14:03:00><Nyitás (belépési séma alapján)>"},
      {Query("TRANSL", "${key}&E$'ltType_gcall'"), "<0><ltType_gcall><Vezérlés>"},
  };
  // Each filter must select exactly one line in that table's layout.
  for (const TCase& l_Case : l_Cases) {
    const QStringList l_Lines = Lines(l_Module.Execute(l_Case.Query));
    ASSERT_EQ(l_Lines.size(), 1) << l_Case.Query.toStdString();
    EXPECT_EQ(l_Lines[0], l_Case.Line);
  }
}

TEST(ModuleSimRecords, WindowsContinueAfterTheLastIndexAcrossGaps) {
  TModuleSim l_Module;
  // 25 users fill slots 0 to 24; deleting User0003 and User0010 empties slots 2 and 9.
  l_Module.AddUsers(25);
  for (const char* l_Name : {"User0003", "User0010"})
    ASSERT_EQ(l_Module.Execute(QStringLiteral("VN => USR.DEL:<name=%1>\r\n").arg(l_Name)), g_Ok);
  // The window counts present records and skips gaps. Its 20 records run from slot 0 to slot 21,
  // so position 2 holds slot 3 and the last position holds slot 21.
  const QStringList l_First = Lines(l_Module.Execute(Query("USER", "${name}&c$''", 0, 20)));
  ASSERT_EQ(l_First.size(), 20);
  EXPECT_TRUE(l_First[2].startsWith("<3><User0004>"));
  EXPECT_TRUE(l_First.last().startsWith("<21><User0022>"));
  // The next window starts after the last index seen, at 22, and finds slots 22 to 24.
  const QStringList l_Second = Lines(l_Module.Execute(Query("USER", "${name}&c$''", 22, 20)));
  ASSERT_EQ(l_Second.size(), 3);
  EXPECT_TRUE(l_Second.last().startsWith("<24><User0025>"));
  // Past the last record the reply is only the closing CRLF, OK, CRLF.
  EXPECT_TRUE(Lines(l_Module.Execute(Query("USER", "${name}&c$''", 25, 20))).isEmpty());
  EXPECT_EQ(l_Module.Execute(Query("USER", "${name}&c$''", 25, 20)), QByteArray("\r\nOK\r\n"));
  // A new user takes the lowest free slot.
  ASSERT_EQ(l_Module.Execute(UserAdd("Új", "+3699")), g_Ok);
  // The new user lands in slot 2, the lower of the two freed slots.
  EXPECT_TRUE(Lines(l_Module.Execute(Query("USER", "${name}&E$'Új'")))[0].startsWith("<2><Új>"));
}

// These cases show the operators: C is a case-sensitive contains, c is a case-insensitive
// contains, and E is an exact match. An empty value with c, or an empty filter, selects every
// record; E with an empty value selects records whose field is empty.
TEST(ModuleSimRecords, FilterTermsSelectRecords) {
  TModuleSim l_Module;
  for (const char* l_Name : {"A", "B", "Hétvége"}) ASSERT_EQ(l_Module.Execute(SchemaAdd(l_Name)), g_Ok);
  ASSERT_EQ(l_Module.Execute(UserAdd("Kapu Béla", "+36301111111", ";A;", "M")), g_Ok);
  ASSERT_EQ(l_Module.Execute(UserAdd("kapus Jenő", "+36302222222", ";B;Hétvége;")), g_Ok);
  ASSERT_EQ(l_Module.Execute(UserAdd("O'Brien", "+44123", "", "A")), g_Ok);
  // Only kapus Jenő gets a non-empty ovrt, which the ovrt cases rely on.
  ASSERT_EQ(l_Module.Execute("VN => USR.MOD:<name=kapus Jenő>*<ovrt=D><ovrm=Szoftver>\r\n"), g_Ok);
  auto l_Names = [&](const QString& _Filter) {
    QStringList l_Result;
    const QByteArray l_Reply = l_Module.Execute(Query("USER", _Filter));
    // A refused query yields its trimmed error text as the single item, so error cases compare
    // like name lists.
    if (!l_Reply.endsWith(g_Ok)) return QStringList{QString::fromUtf8(l_Reply.trimmed())};
    // Section 1 on '>' of "<0><Kapu Béla><..." is "<Kapu Béla", and mid(1) drops the "<".
    for (const QString& l_Line : Lines(l_Reply)) l_Result.append(l_Line.section('>', 1, 1).mid(1));
    return l_Result;
  };
  struct TCase {
    QString Filter;
    QStringList Names;
  };
  // A quote inside a quoted value does not end it, and terms join with <AND>. An unknown field, an
  // unknown operator, an unquoted value or a dangling <AND> each give error 2.
  const TCase l_Cases[] = {
      {"${name}&c$''", {"Kapu Béla", "kapus Jenő", "O'Brien"}},
      {"", {"Kapu Béla", "kapus Jenő", "O'Brien"}},
      {"${name}&C$'Kapu'", {"Kapu Béla"}},
      {"${name}&c$'KAPU'", {"Kapu Béla", "kapus Jenő"}},
      {"${name}&E$'Kapu'", {}},
      {"${name}&C$'O'Brien'", {"O'Brien"}},
      {"${phnr}&C$'+3630'", {"Kapu Béla", "kapus Jenő"}},
      {"${master}&C$'M'", {"Kapu Béla"}},
      {"${schem}&C$';B;'", {"kapus Jenő"}},
      {"${schem}&C$';A;'", {"Kapu Béla"}},
      {"${ovrt}&C$'D'", {"kapus Jenő"}},
      {"${ovrt}&E$''", {"Kapu Béla", "O'Brien"}},
      {"${name}&c$'kapu'<AND>${schem}&C$';Hétvége;'", {"kapus Jenő"}},
      {"${name}&C$'Kapu'<AND>${master}&C$'U'", {}},
      {"${nick}&C$'x'", {"ERROR(2)"}},
      {"${name}&X$'x'", {"ERROR(2)"}},
      {"${name}&C$x", {"ERROR(2)"}},
      {"${name}&C$'x'<AND>", {"ERROR(2)"}},
  };
  for (const TCase& l_Case : l_Cases) EXPECT_EQ(l_Names(l_Case.Filter), l_Case.Names) << l_Case.Filter.toStdString();
}

TEST(ModuleSimRecords, EventLogFiltersByTypeUserResultAndPeriod) {
  TModuleSim l_Module;
  const QDate l_Day(2024, 1, 31);
  l_Module.AddEvent("Vezérlés", "Anna", "+3611", QDateTime(l_Day, QTime(8, 0)), "Nyitás (belépési séma alapján)");
  l_Module.AddEvent("Vezérlés", "Béla", "+3622", QDateTime(l_Day, QTime(23, 59)), "Elutasítva");
  l_Module.AddEvent("Bejövő SMS", "", "+3633", QDateTime(l_Day.addDays(1), QTime(0, 0)), "STATUS");
  auto l_Ids = [&](const QString& _Filter) {
    QStringList l_Result;
    // Section 3 of a log line is the phone number, which serves here as each event's identity.
    for (const QString& l_Line : Lines(l_Module.Execute(Query("LOG", _Filter)))) l_Result.append(l_Line.section('>', 3, 3).mid(1));
    return l_Result;
  };
  EXPECT_EQ(l_Ids("${type}&c$''"), (QStringList{"+3611", "+3622", "+3633"}));
  EXPECT_EQ(l_Ids("${type}&E$'Vezérlés'<AND>${res}&C$'Elutasítva'"), QStringList{"+3622"});
  EXPECT_EQ(l_Ids("${uname}&C$'Ann'"), QStringList{"+3611"});
  // u is an inclusive upper bound: 23:59:00 keeps both the 08:00 and the 23:59 events.
  EXPECT_EQ(l_Ids("${dtime}&u$'2024.01.31. 23:59:00'"), (QStringList{"+3611", "+3622"}));
  // t is an inclusive lower bound: the 23:59 event and the next day's midnight event both pass.
  EXPECT_EQ(l_Ids("${dtime}&t$'2024.01.31. 23:59:00'"), (QStringList{"+3622", "+3633"}));
  EXPECT_EQ(l_Ids("${dtime}&t$'2024.01.31. 08:00:01'<AND>${dtime}&u$'2024.02.01. 00:00:00'"), (QStringList{"+3622", "+3633"}));
  // A date that does not parse is refused with 5.
  EXPECT_EQ(l_Module.Execute(Query("LOG", "${dtime}&t$'tegnap'")), Err(5));
}

TEST(ModuleSimRecords, AddRefusalsAndCapacities) {
  TModuleSim l_Module;
  // At level 20 the capacities checked below are 20 users, 50 schemas and 10 FSCH records; raising
  // the level lifts the user limit.
  l_Module.SetLevel(20);
  ASSERT_EQ(l_Module.Execute(SchemaAdd("A")), g_Ok);
  struct TCase {
    QString Request;
    int Error;
  };
  // Error 7 marks a taken name or phone number, 6 a reference to something absent, 5 a bad value,
  // and 2 an unknown field or an unclosed bracket. Error 1 marks a request without ":" or an
  // unsupported command, and 3 an unknown table code.
  const TCase l_Cases[] = {
      {UserAdd("Anna", "+3611", ";A;"), 0},
      {UserAdd("Anna", "+3699"), 7},                 // name taken
      {UserAdd("Anna2", "+3611"), 7},                // phone number taken
      {UserAdd("Anna3", "+36-11"), 5},               // not a phone number
      {UserAdd("Anna4", "", ";Z;"), 6},              // unknown schema
      {UserAdd("Anna5", "", "A"), 5},                // list not enclosed in ";"
      {UserAdd("Anna6", "", ";A;", "X"), 5},         // unknown role
      {UserAdd("", "+3612"), 5},                     // no name
      {UserAdd(QString(41, 'n'), ""), 5},            // name too long
      {"VN => USR.ADD:<name=Anna7><phnr=+3613><color=red>\r\n", 2},
      {"VN => USR.ADD:<name=Anna8><phnr=+3613\r\n", 2},
      {"VN => USR.ADD<name=Anna9>\r\n", 1},
      {"VN => XYZ.ADD:<name=Anna9>\r\n", 3},
      {"VN => SCH.ADD:<name=B><mon=7:00-18:00>\r\n", 5},
      {"VN => SCH.ADD:<name=B><mon=07:00-24:00>\r\n", 5},
      {"VN => SCH.ADD:<name=NagyonHosszúNév1>\r\n", 5},
      {"VN => THL.ADD:<date=2024.02.30>\r\n", 5},
      {"VN => APP.ADD:<uname=Senki><appid=x1><hwname=T><ring=1><pushe=0>\r\n", 6},
      {"VN => CUS.ADD:<key=ltType_sms><val=SMS>\r\n", 1},
      {"VN => CUS.MOD:<key=ltType_sms>*<val=" + QString(50, 's') + ">\r\n", 5},
      {"VN => CUS.MOD:<key=nincs_ilyen>*<val=x>\r\n", 6},
      {"VN => CUS.MOD:<key=ltType_sms>*<val=Üzenet>\r\n", 0},
  };
  for (const TCase& l_Case : l_Cases)
    EXPECT_EQ(l_Module.Execute(l_Case.Request), l_Case.Error ? Err(l_Case.Error) : g_Ok) << l_Case.Request.toStdString();
  // The accepted CUS.MOD changed the text of ltType_sms, which is stored at index 2.
  EXPECT_EQ(Lines(l_Module.Execute(Query("TRANSL", "${key}&E$'ltType_sms'")))[0], QString("<2><ltType_sms><Üzenet>"));

  // AddUsers stops at capacity: Anna plus 19 more reach 20, and a further USR.ADD is refused with
  // 8.
  l_Module.AddUsers(30);
  EXPECT_EQ(l_Module.UserCount(), 20);
  EXPECT_EQ(l_Module.Execute(UserAdd("Huszonegy", "+3621")), Err(8));
  // Likewise, schema A plus 49 more reach 50.
  l_Module.AddSchemas(60);
  EXPECT_EQ(l_Module.RecordCount("SCHEMAS"), 50);
  EXPECT_EQ(l_Module.Execute(SchemaAdd("Ötvenegy")), Err(8));
  for (int i = 0; i < 10; ++i)
    ASSERT_EQ(l_Module.Execute(QStringLiteral("VN => TCN.ADD:<name=T%1>\r\n").arg(i)), g_Ok);
  EXPECT_EQ(l_Module.Execute("VN => TCN.ADD:<name=T10>\r\n"), Err(8));
  // A higher level lifts the user limit for the same request.
  l_Module.SetLevel(1000);
  EXPECT_EQ(l_Module.Execute(UserAdd("Huszonegy", "+3621")), g_Ok);
}

TEST(ModuleSimRecords, ModifyDeleteAndResetFollowTheKeys) {
  TModuleSim l_Module;
  ASSERT_EQ(l_Module.Execute(SchemaAdd("A")), g_Ok);
  ASSERT_EQ(l_Module.Execute(UserAdd("Anna", "+3611", ";A;")), g_Ok);
  ASSERT_EQ(l_Module.Execute(UserAdd("Béla", "+3622")), g_Ok);
  ASSERT_EQ(l_Module.Execute("VN => APP.ADD:<uname=Anna><appid=i1><hwname=T1><ring=1><pushe=0>\r\n"), g_Ok);
  ASSERT_EQ(l_Module.Execute("VN => APP.ADD:<uname=Béla><appid=i2><hwname=T2><ring=0><pushe=1>\r\n"), g_Ok);
  struct TCase {
    QString Request;
    int Error;
  };
  // Error 11 marks a change to a schema that a user still references: deleting it, renaming it or
  // resetting the table. Changing its holiday range is allowed.
  const TCase l_Cases[] = {
      {"VN => USR.MOD:<name=Nincs>*<out2=1>\r\n", 6},
      {"VN => USR.MOD:<name=Anna><out2=1>\r\n", 2},      // no "*"
      {"VN => USR.MOD:<name=Anna>*<phnr=+3622>\r\n", 7},  // Béla's number
      {"VN => USR.MOD:<name=Anna>*<out2=2>\r\n", 5},
      {"VN => USR.MOD:<name=Anna>*<out2=1>\r\n", 0},
      {"VN => APP.MOD:<uname=Anna><appid=i1>*<hwname=Tablet><ring=0><pushe=1>\r\n", 0},
      {"VN => APP.DEL:<uname=Anna><appid=i2>\r\n", 6},
      {"VN => SCH.DEL:<name=A>\r\n", 11},                 // Anna uses it
      {"VN => SCH.RESET\r\n", 11},
      {"VN => SCH.MOD:<name=A>*<name=A2>\r\n", 11},
      {"VN => SCH.MOD:<name=A>*<hol=10:00-12:00>\r\n", 0},
      {"VN => THL.DEL:<date=2024.12.25>\r\n", 6},
      {"VN => USR.DEL:<name=Anna>\r\n", 0},               // her app ID goes with her
      {"VN => SCH.DEL:<name=A>\r\n", 0},
      {"VN => USR.DEL:<name=Anna>\r\n", 6},
      {"VN => LOG.RESET\r\n", 3},
      {"VN => CUS.RESET\r\n", 1},
  };
  for (const TCase& l_Case : l_Cases)
    EXPECT_EQ(l_Module.Execute(l_Case.Request), l_Case.Error ? Err(l_Case.Error) : g_Ok) << l_Case.Request.toStdString();
  // Deletes do not renumber: Béla's app ID keeps index 1 after Anna's, at index 0, went with her.
  EXPECT_EQ(l_Module.RecordLines("APPIDS"), QStringList{"<1><Béla><i2><T2><0><1>"});
  EXPECT_TRUE(l_Module.FindRecord("USER", {{"name", "Anna"}}).isEmpty());

  // Renaming a user carries the app IDs along.
  ASSERT_EQ(l_Module.Execute("VN => USR.MOD:<name=Béla>*<name=Bálint>\r\n"), g_Ok);
  // A rename carries the uname of the user's app IDs along.
  EXPECT_EQ(l_Module.FindRecord("APPIDS", {{"appid", "i2"}}).value("uname"), QString("Bálint"));

  // USR.RESET empties USER and, with it, APPIDS.
  EXPECT_EQ(l_Module.Execute("VN => USR.RESET\r\n"), g_Ok);
  EXPECT_EQ(l_Module.UserCount(), 0);
  EXPECT_EQ(l_Module.RecordCount("APPIDS"), 0);
  // With no users left nothing references a schema, so SCH.RESET, refused earlier with 11, now
  // passes.
  for (const char* l_Code : {"SCH", "TCN", "APP", "THL"})
    EXPECT_EQ(l_Module.Execute(QStringLiteral("VN => %1.RESET\r\n").arg(l_Code)), g_Ok) << l_Code;
  // RESET takes no arguments; adding one gives 2.
  EXPECT_EQ(l_Module.Execute("VN => USR.RESET:<name=x>\r\n"), Err(2));
}

// The module's uniqueness and per-user rules follow every change: what a delete, a
// rename or a reset frees is taken again, and what they keep stays refused.
TEST(ModuleSimRecords, FreedNamesPhoneNumbersAndAppIdsAreTakenAgain) {
  TModuleSim l_Module;
  auto l_App = [](const QString& _User, int _Id) {
    return QStringLiteral("VN => APP.ADD:<uname=%1><appid=i%2><hwname=T><ring=0><pushe=0>\r\n").arg(_User).arg(_Id);
  };
  auto l_Apps = [&](const QString& _User, int _From, int _To) {
    for (int i = _From; i <= _To; ++i) ASSERT_EQ(l_Module.Execute(l_App(_User, i)), g_Ok) << _User.toStdString() << i;
  };
  // Anna gets i1 to i10 and is then renamed Anikó, which takes the ten app IDs and the phone
  // number along.
  ASSERT_EQ(l_Module.Execute(UserAdd("Anna", "+3611")), g_Ok);
  l_Apps("Anna", 1, 10);
  ASSERT_EQ(l_Module.Execute("VN => USR.MOD:<name=Anna>*<name=Anikó>\r\n"), g_Ok);
  struct TCase {
    QString Request;
    int Error;
  };
  // Each user may hold ten app IDs, and an app ID need only be unique per user: i1 is accepted
  // again under Anna. APP.MOD changes hwname but keeps i4, so adding i4 again is a duplicate (7).
  // Deleting i3 frees both its key and a place among the ten.
  const TCase l_Cases[] = {
      {l_App("Anikó", 11), 8},                                   // the ten came along with the rename
      {l_App("Anna", 1), 6},                                     // no such user any more
      {UserAdd("Anna", "+3611"), 7},                             // the number went along too
      {UserAdd("Anna", "+3612"), 0},                             // the old name is free
      {l_App("Anna", 1), 0},                                     // the same app ID under another user
      {"VN => USR.MOD:<name=Anikó>*<phnr=+3613>\r\n", 0},
      {"VN => USR.MOD:<name=Anna>*<phnr=+3611>\r\n", 0},         // freed by the change above
      {"VN => USR.MOD:<name=Anna>*<phnr=+3613>\r\n", 7},
      {"VN => APP.DEL:<uname=Anikó><appid=i3>\r\n", 0},
      {l_App("Anikó", 3), 0},                                    // key and one of the ten freed
      {l_App("Anikó", 12), 8},
      {"VN => APP.MOD:<uname=Anikó><appid=i4>*<hwname=Telefon>\r\n", 0},
      {l_App("Anikó", 4), 7},
      {"VN => USR.DEL:<name=Anikó>\r\n", 0},
      {UserAdd("Anikó", "+3613"), 0},                            // name and number free, no app IDs left
      {l_App("Anikó", 4), 0},
  };
  for (const TCase& l_Case : l_Cases)
    EXPECT_EQ(l_Module.Execute(l_Case.Request), l_Case.Error ? Err(l_Case.Error) : g_Ok) << l_Case.Request.toStdString();
  // Anikó holds i4 from the last case, so i5 to i13 bring her to ten and i14 is refused.
  l_Apps("Anikó", 5, 13);
  EXPECT_EQ(l_Module.Execute(l_App("Anikó", 14)), Err(8));
  // Anikó's ten plus Anna's i1.
  EXPECT_EQ(l_Module.RecordCount("APPIDS"), 11);

  ASSERT_EQ(l_Module.Execute("VN => USR.RESET\r\n"), g_Ok);
  ASSERT_EQ(l_Module.Execute(UserAdd("Anikó", "+3613")), g_Ok);
  // After the reset, i1 to i10 take slots 0 to 9.
  l_Apps("Anikó", 1, 10);
  EXPECT_EQ(l_Module.Execute(l_App("Anikó", 11)), Err(8));
  // Slots freed anywhere are taken lowest first.
  EXPECT_TRUE(l_Module.RecordLines("APPIDS").first().startsWith("<0><Anikó><i1>"));
  // Deleting i7 and i3 frees slots 6 and 2; i20 then takes slot 2 and i21 takes slot 6.
  ASSERT_EQ(l_Module.Execute("VN => APP.DEL:<uname=Anikó><appid=i7>\r\n"), g_Ok);
  ASSERT_EQ(l_Module.Execute("VN => APP.DEL:<uname=Anikó><appid=i3>\r\n"), g_Ok);
  ASSERT_EQ(l_Module.Execute(l_App("Anikó", 20)), g_Ok);
  EXPECT_TRUE(l_Module.RecordLines("APPIDS")[2].startsWith("<2><Anikó><i20>"));
  ASSERT_EQ(l_Module.Execute(l_App("Anikó", 21)), g_Ok);
  EXPECT_TRUE(l_Module.RecordLines("APPIDS")[6].startsWith("<6><Anikó><i21>"));
}

TEST(ModuleSimStatus, ReportHoldsEveryStatusKeyWithLiveValues) {
  TClock::SetManual(QDateTime(QDate(2024, 3, 1), QTime(9, 0, 0)));
  TModuleSim l_Module("0A1B2C3D");
  // Input 2's polarity is set to NC and the input raised, and output 1 is on. The report then
  // shows IN2S=NC and IN2V=1, while the untouched input 1 keeps polarity NO.
  ASSERT_EQ(l_Module.Execute("PROP => GATE:IN2.POL=NC\r\n"), g_Ok);
  l_Module.SetInput(2, true);
  l_Module.SetOutput(1, true);
  // The report is {KEY=value} groups back to back. Stripping the outer braces and splitting on
  // "}{" gives the groups, and each value is everything after the first "=".
  auto l_Items = [&] {
    QMap<QString, QString> l_Map;
    const QString l_Report = QString::fromUtf8(l_Module.StatusReport());
    EXPECT_TRUE(l_Report.startsWith('{') && l_Report.endsWith('}'));
    for (const QString& l_Group : l_Report.mid(1, l_Report.size() - 2).split("}{"))
      l_Map.insert(l_Group.section('=', 0, 0), l_Group.section('=', 1));
    return l_Map;
  };
  const QMap<QString, QString> l_Before = l_Items();
  const QStringList l_Keys = {"DID", "TPv", "HWv", "FWv", "GSMP", "RFP", "GUTM", "RFE", "VSU", "VSE", "DTS", "SUTM",
                              "GIPA", "IUTM", "IN1S", "IN2S", "IN3S", "IN4S", "IN1V", "IN2V", "IN3V", "IN4V", "RE1",
                              "RE2", "IRIP"};
  for (const QString& l_Key : l_Keys) EXPECT_TRUE(l_Before.contains(l_Key)) << l_Key.toStdString();
  // Exactly these 25 keys and no others.
  EXPECT_EQ(l_Before.size(), l_Keys.size());
  EXPECT_EQ(l_Before["DID"], QString("0A1B2C3D"));
  EXPECT_EQ(l_Before["IN2S"], QString("NC"));
  EXPECT_EQ(l_Before["IN1S"], QString("NO"));
  EXPECT_EQ(l_Before["IN2V"], QString("1"));
  EXPECT_EQ(l_Before["IN3V"], QString("0"));
  EXPECT_EQ(l_Before["RE1"], QString("1"));
  EXPECT_EQ(l_Before["RE2"], QString("0"));
  bool l_Ok = false;
  // VSU must parse as a number above 10000, and RFP as a number.
  EXPECT_GT(l_Before["VSU"].toInt(&l_Ok), 10000);
  EXPECT_TRUE(l_Ok);
  l_Before["RFP"].toInt(&l_Ok);
  EXPECT_TRUE(l_Ok);
  TClock::Advance(3 * 3600 * 1000 + 5000);
  const QMap<QString, QString> l_After = l_Items();
  EXPECT_NE(l_After["SUTM"], l_Before["SUTM"]);
  // Three hours and five seconds after the module was made, SUTM reads 0d 03:00:05, so uptime is
  // counted on TClock from construction.
  EXPECT_EQ(l_After["SUTM"], QString("0d 03:00:05"));
  EXPECT_NE(l_After["DTS"], l_Before["DTS"]);
  TClock::SetAutomatic();
}

TEST(ModuleSimJson, SaveAndLoadKeepTablesSettingsIndexesAndForeignSections) {
  TTempDir l_Dir;
  // Saves a module that has a deleted user slot, a level, settings, a token, an event, an input
  // state and a section it does not interpret, then loads the file into a fresh module.
  TModuleSim l_Module("11223344");
  l_Module.SetLevel(20);
  ASSERT_EQ(l_Module.Execute(SchemaAdd("A")), g_Ok);
  l_Module.AddUsers(5);
  ASSERT_EQ(l_Module.Execute(UserAdd("Éva", "+3655", ";A;", "A")), g_Ok);
  ASSERT_EQ(l_Module.Execute("VN => USR.DEL:<name=User0002>\r\n"), g_Ok);
  ASSERT_EQ(l_Module.Execute("VN => APP.ADD:<uname=Éva><appid=a1><hwname=T><ring=1><pushe=1>\r\n"), g_Ok);
  ASSERT_EQ(l_Module.Execute("VN => THL.ADD:<date=2024.12.25>\r\n"), g_Ok);
  ASSERT_EQ(l_Module.Execute("VN => TCN.ADD:<name=T><mon=05:00-06:00><o1=1>\r\n"), g_Ok);
  ASSERT_EQ(l_Module.Execute("VN => CUS.MOD:<key=gent_Open>*<val=Kapu nyílt>\r\n"), g_Ok);
  ASSERT_EQ(l_Module.Execute("PROP => GATE:CMOD.MOD=4\r\n"), g_Ok);
  ASSERT_EQ(l_Module.Execute("PROP => GDRV:RTOK.VAL=titok\r\n"), g_Ok);
  l_Module.AddEvent("Vezérlés", "Éva", "+3655", QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)), "Nyitás");
  l_Module.SetInput(3, true);
  l_Module.SetSection("relay", QJsonObject{{"device", "11223344"}});
  ASSERT_TRUE(l_Module.SaveJson(l_Dir.File("m.json")));
  EXPECT_FALSE(l_Dir.Read("m.json").contains("titok"));  // cloud tokens stay in the module

  TModuleSim l_Copy;
  QString l_Error;
  ASSERT_TRUE(l_Copy.LoadJson(l_Dir.File("m.json"), &l_Error)) << l_Error.toStdString();
  EXPECT_EQ(l_Copy.UID(), QString("11223344"));
  EXPECT_EQ(l_Copy.Level(), 20);
  // Record lines compare with their indexes, so the gap left by User0002 survives the round trip.
  for (const char* l_Table : {"USER", "SCHEMAS", "FSCH", "HOL", "LOG", "TRANSL", "APPIDS"})
    EXPECT_EQ(l_Copy.RecordLines(l_Table), l_Module.RecordLines(l_Table)) << l_Table;
  EXPECT_EQ(l_Copy.Setting("GATE:CMOD.MOD"), QString("4"));
  // The token was not saved, so the copy has it empty.
  EXPECT_EQ(l_Copy.Setting("GDRV:RTOK.VAL"), QString());
  EXPECT_EQ(l_Copy.Section("relay").value("device").toString(), QString("11223344"));
  EXPECT_EQ(l_Copy.StatusReport(), l_Copy.StatusReport());
  EXPECT_TRUE(l_Copy.StatusReport().contains("{IN3V=1}"));
  // Slot 1 stays empty, so the second line is User0003 at index 2.
  EXPECT_TRUE(l_Copy.RecordLines("USER")[1].startsWith("<2><User0003>"));
}

TEST(ModuleSimJson, BadFilesAreRefusedAndLeaveTheModuleAsItWas) {
  TTempDir l_Dir;
  struct TCase {
    const char* Json;
    const char* Error;
  };
  // Each bad file must fail with an error naming the offending key or list position, such as
  // "users[1]: duplicate" for a repeated name, and must leave the module's user count and UID as
  // they were.
  const TCase l_Cases[] = {
      {"{", "unterminated"},
      {"[1]", "not an object"},
      {R"({"level": 50})", "level"},
      {R"({"settings": {"GATE:CMOD.MOD": "9"}})", "GATE:CMOD.MOD"},
      {R"({"settings": {"GATE:NOPE": "1"}})", "GATE:NOPE"},
      {R"({"users": [{"name": "A", "schem": ";X;"}]})", "users[0]"},
      {R"({"users": [{"name": "A"}, {"name": "A"}]})", "users[1]: duplicate"},
      {R"({"holidays": ["2024.02.30"]})", "holidays[0]"},
      {R"({"localization": {"nincs": "x"}})", "localization nincs"},
  };
  for (const TCase& l_Case : l_Cases) {
    QFile l_File(l_Dir.File("bad.json"));
    ASSERT_TRUE(l_File.open(QIODevice::WriteOnly | QIODevice::Truncate));
    l_File.write(l_Case.Json);
    l_File.close();
    TModuleSim l_Module("55667788");
    l_Module.AddUsers(1);
    QString l_Error;
    EXPECT_FALSE(l_Module.LoadJson(l_File.fileName(), &l_Error)) << l_Case.Json;
    EXPECT_TRUE(l_Error.contains(l_Case.Error)) << l_Error.toStdString();
    EXPECT_EQ(l_Module.UserCount(), 1);
    EXPECT_EQ(l_Module.UID(), QString("55667788"));
  }
  TModuleSim l_Module;
  // A missing file fails too, and the error-text argument may be left out.
  EXPECT_FALSE(l_Module.LoadJson(l_Dir.File("missing.json")));
}

TEST(ModuleSimJson, DemoModuleLoads) {
  TModuleSim l_Module;
  QString l_Error;
  // The demo module must load and hold at least the listed record counts, with three accounts in
  // its relay section.
  ASSERT_TRUE(l_Module.LoadJson(QStringLiteral(VARNOK_SOURCE_DIR "/tools/module-sim/demo.json"), &l_Error))
      << l_Error.toStdString();
  EXPECT_GE(l_Module.UserCount(), 5);
  EXPECT_GE(l_Module.RecordCount("SCHEMAS"), 2);
  EXPECT_GE(l_Module.RecordCount("FSCH"), 1);
  EXPECT_GE(l_Module.RecordCount("HOL"), 3);
  EXPECT_GE(l_Module.RecordCount("LOG"), 5);
  EXPECT_GE(l_Module.RecordCount("APPIDS"), 1);
  EXPECT_EQ(l_Module.Section("relay").value("accounts").toArray().size(), 3);
}
