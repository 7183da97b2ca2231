/*
 * Each test runs a varnokctl command through the fixture's Run and then reloads the module with
 * Module(), so every check sees what the command left in the module. The first test covers get,
 * set, count, read, send and status; the second covers exit codes and a setting value carrying CR
 * LF; the third parses the JSON that "rows" prints. Exit 1 marks a refused request and exit 2 a
 * usage or load error.
 */
#include <QJsonDocument>
#include <QJsonObject>

#include "CtlUsbFixture.h"

TEST_F(TCtlUsbTest, ModuleCommandsReachTheModule) {
  // get prints the bare value as its only line.
  TProgramRun l_Run = Run({"get", "GATE:UID"});
  EXPECT_EQ(l_Run.ExitCode, 0) << l_Run.Err.toStdString();
  EXPECT_EQ(l_Run.OutLines(), QStringList{Module()->UID()});

  l_Run = Run({"set", "GATE:EREP.SU", "Hátsó kapu"});
  EXPECT_EQ(l_Run.ExitCode, 0) << l_Run.Err.toStdString();
  EXPECT_EQ(Module()->Setting("GATE:EREP.SU"), QStringLiteral("Hátsó kapu"));

  l_Run = Run({"count", "USER"});
  // The count must equal a fresh load of the module.
  EXPECT_EQ(l_Run.OutLines(), QStringList{QString::number(Module()->UserCount())});
  l_Run = Run({"read", "USER"});
  EXPECT_EQ(l_Run.ExitCode, 0) << l_Run.Err.toStdString();
  EXPECT_EQ(l_Run.OutLines(), Module()->RecordLines("USER"));

  const int l_Users = Module()->UserCount();
  // The command text is sent as written; the count drops by one only if a user named in the
  // command exists in the module.
  l_Run = Run({"send", "USR.DEL:<name=Nagy Péter>"});
  EXPECT_EQ(l_Run.ExitCode, 0) << l_Run.Err.toStdString();
  EXPECT_EQ(Module()->UserCount(), l_Users - 1);

  l_Run = Run({"status"});
  EXPECT_EQ(l_Run.ExitCode, 0) << l_Run.Err.toStdString();
  // status prints KEY=VALUE lines, and DID carries the module's UID.
  EXPECT_TRUE(l_Run.OutLines().contains("DID=" + Module()->UID())) << l_Run.Out.toStdString();
}

TEST_F(TCtlUsbTest, RefusalsAndBadUsageAreTold) {
  struct TCase {
    QStringList Command;
    int Exit;
  };
  // An unknown key and an unknown user give exit 1; a missing argument and an unknown command give
  // exit 2.
  for (const TCase& l_Case : {TCase{{"get", "NOSUCH:KEY"}, 1}, TCase{{"send", "USR.DEL:<name=Senki>"}, 1},
                              TCase{{"get"}, 2}, TCase{{"fly"}, 2}}) {
    SCOPED_TRACE(l_Case.Command.join(' ').toStdString());
    const TProgramRun l_Run = Run(l_Case.Command);
    // Checked apart from the exit code, so a crash cannot be mistaken for a refusal.
    EXPECT_FALSE(l_Run.Crashed);
    EXPECT_EQ(l_Run.ExitCode, l_Case.Exit);
    EXPECT_FALSE(l_Run.Err.isEmpty());
  }
  // A value that would end the command and smuggle a second one is refused; the module
  // keeps its users and its setting.
  const int l_Users = Module()->UserCount();
  const QString l_Subject = Module()->Setting("GATE:EREP.SU");
  TProgramRun l_Refused = Run({"set", "GATE:EREP.SU", "Kapu\r\nVN => USR.RESET"});
  EXPECT_EQ(l_Refused.ExitCode, 1);
  EXPECT_TRUE(l_Refused.Err.contains("GATE:EREP.SU")) << l_Refused.Err.toStdString();
  // Both checks reload the module, so anything the refused value had passed on would show here.
  EXPECT_EQ(Module()->UserCount(), l_Users);
  EXPECT_EQ(Module()->Setting("GATE:EREP.SU"), l_Subject);

  // A --sim path that does not exist is a load error with exit 2.
  const TProgramRun l_Run = RunProgram(QStringLiteral(VARNOKCTL_PATH), {"--sim", m_Dir.File("missing.json"), "get", "GATE:UID"});
  EXPECT_EQ(l_Run.ExitCode, 2);
  EXPECT_TRUE(l_Run.Err.contains("cannot load")) << l_Run.Err.toStdString();
}

// "rows" reads a table through the program's read path and record codecs and prints every
// row as JSON with the data module's field names: the module's values come back typed.
TEST_F(TCtlUsbTest, RowsPrintsEveryTableAsTheProgramReadsIt) {
  // Only the listed members of the chosen row are compared; other fields are ignored.
  struct TCase {
    const char* Table;
    int Rows;
    const char* KeyField;  // picks the row to look at
    const char* Key;
    QJsonObject Expected;  // members of that row
  };
  // Empty fields are expected as JSON null and flags as booleans; TRANSL expects the fixed 42
  // entries of the program, not the module's count, and HOL checks only that the date is there.
  const TCase l_Cases[] = {
      {"USER", Module()->UserCount(), "NAME", "Kovács Éva",
       {{"PHONE_NUMBER", "+36301112233"}, {"USER_ROLE", "A"}, {"CALLBACK", 0}, {"CONTROL_SMS_REPLY", 1},
        {"RING", true}, {"CAM2", false}, {"SHEMA_CAPTION", QJsonValue::Null}, {"OVR_BEGIN", QJsonValue::Null}}},
      {"APPIDS", Module()->RecordCount("APPIDS"), "APP_ID", "a9f3c2e1-0001",
       {{"USER_NAME", "Kovács Éva"}, {"NAME", "Éva telefonja"}, {"RING", true}, {"PUSH_ERROR", true}}},
      {"SCHEMAS", Module()->RecordCount("SCHEMAS"), "NAME", "Munkaidő",
       {{"MON_TEXT", "07:00-18:00"}, {"FRI_TEXT", "07:00-16:00"}, {"SUN_TEXT", "00:00-00:00"}}},
      // The outputs of a timed-control schema survive the read.
      {"FSCH", Module()->RecordCount("FSCH"), "NAME", "Reggeli nyitás",
       {{"MON_TEXT", "06:30-08:00"}, {"OUT1", 1}, {"OUT2", 0}}},
      {"HOL", Module()->RecordCount("HOL"), "DATE", "2026.12.24", {}},
      {"LOG", Module()->RecordCount("LOG"), "TIME", "2026.12.10. 07:58:12",
       {{"TYPE", "Vezérlés"}, {"UNAME", "Szabó Anna"}, {"EID", "+36303334455"}}},
      // Every localisation entry of the program, the module's texts filled in.
      {"TRANSL", 42, "DEVICE_KEY", "gent_ReportMailSub", {{"LOCALIZATION", "Fő utcai kapu - heti riport"}}},
  };
  for (const TCase& l_Case : l_Cases) {
    SCOPED_TRACE(l_Case.Table);
    const TProgramRun l_Run = Run({"rows", l_Case.Table});
    ASSERT_EQ(l_Run.ExitCode, 0) << l_Run.Err.toStdString();
    const QStringList l_Lines = l_Run.OutLines();
    EXPECT_EQ(l_Lines.size(), l_Case.Rows);
    QJsonObject l_Row;
    for (const QString& l_Line : l_Lines) {
      // Each output line must be a JSON document on its own; a parse error stops the case.
      QJsonParseError l_Error{};
      const QJsonDocument l_Document = QJsonDocument::fromJson(l_Line.toUtf8(), &l_Error);
      ASSERT_EQ(l_Error.error, QJsonParseError::NoError) << l_Line.toStdString();
      // If more rows match, the last one is kept.
      if (l_Document.object().value(l_Case.KeyField) == QJsonValue(l_Case.Key)) l_Row = l_Document.object();
    }
    ASSERT_FALSE(l_Row.isEmpty()) << "no row with " << l_Case.KeyField << " " << l_Case.Key;
    for (auto l_Member = l_Case.Expected.begin(); l_Member != l_Case.Expected.end(); ++l_Member)
      EXPECT_EQ(l_Row.value(l_Member.key()), l_Member.value()) << l_Member.key().toStdString();
  }
  // An unknown table is a usage error.
  EXPECT_EQ(Run({"rows", "NOSUCH"}).ExitCode, 2);
}
