/*
 * Each test drives varnokctl through the fixture's Run and then reloads the module with Module()
 * to compare its records with a snapshot taken earlier. The fixture adds Write and Read over the
 * temporary folder m_Dir, so a test can build a file to import or inspect one an export wrote.
 * Within a test the order matters: export, then empty, then import, always against copies held in
 * memory before the change. The check test calls RunProgram directly and passes no module file at
 * all.
 */
#include <QFile>

#include "CtlUsbFixture.h"

// Table files through varnokctl against the emulated module over USB, and the check of a
// file without any module.
namespace {
// Builds file bytes as the UTF-8 byte order mark, the lines joined by CR LF and a closing CR LF,
// so {"A", "B"} gives the mark followed by "A\r\nB\r\n".
QByteArray Lines(const QStringList& _Lines) { return ("\xEF\xBB\xBF" + _Lines.join(QStringLiteral("\r\n")) + "\r\n").toUtf8(); }

// Nine columns: the name and eight day windows (Monday to Sunday plus the holiday), matching the
// eight fields of c_Hours.
const QString c_ShemaHeader = QStringLiteral("NAME;MON_TEXT;TUE_TEXT;WED_TEXT;THU_TEXT;FRI_TEXT;SAT_TEXT;SUN_TEXT;HOL_TEXT");
// The day windows of a valid schema line.
const QByteArray c_Hours = "04:00-06:00;04:00-06:00;04:00-06:00;04:00-06:00;04:00-06:00;00:00-00:00;00:00-00:00;00:00-00:00\r\n";
}  // namespace

class TCtlFilesTest : public TCtlUsbTest {
protected:
  // Creates or overwrites the file and returns the path QFile resolved, the same as
  // m_Dir.File(_Name); a failed open is only an expectation failure, so the test goes on with a
  // path the program cannot read.
  QString Write(const QString& _Name, const QByteArray& _Data) {
    QFile l_File(m_Dir.File(_Name));
    EXPECT_TRUE(l_File.open(QIODevice::WriteOnly));
    l_File.write(_Data);
    return l_File.fileName();
  }
  // The bytes are decoded as UTF-8, so a byte order mark at the start stays in the text.
  QString Read(const QString& _Name) { return QString::fromUtf8(m_Dir.Read(_Name)); }
};

TEST_F(TCtlFilesTest, UsersAndHolidaysGoOutAndComeBackIntoAnEmptiedModule) {
  const std::unique_ptr<TModuleSim> l_Before = Module();
  const QStringList l_Users = l_Before->RecordLines(QStringLiteral("USER"));
  // At least two users, so the order compare below can catch a reordering.
  ASSERT_GT(l_Users.size(), 1);
  const QString l_UserFile = m_Dir.File(QStringLiteral("users.csv"));
  const QString l_HolidayFile = m_Dir.File(QStringLiteral("holidays.csv"));
  TProgramRun l_Run = Run({"export", "USR", l_UserFile});
  ASSERT_EQ(l_Run.ExitCode, 0) << l_Run.Err.toStdString();
  l_Run = Run({"export-holidays", l_HolidayFile});
  ASSERT_EQ(l_Run.ExitCode, 0) << l_Run.Err.toStdString();
  // One CR LF per line, a header plus each user, so three users give four line ends.
  EXPECT_EQ(Read(QStringLiteral("users.csv")).count(QStringLiteral("\r\n")), l_Users.size() + 1);

  // Both tables are emptied so the imports cannot merge with records already there.
  for (const char* l_Table : {"USER", "HOL"}) ASSERT_EQ(Run({"empty", "--yes", l_Table}).ExitCode, 0);
  ASSERT_EQ(Module()->UserCount(), 0);
  l_Run = Run({"import", "--yes", "USR", l_UserFile});
  ASSERT_EQ(l_Run.ExitCode, 0) << l_Run.Err.toStdString();
  l_Run = Run({"import-holidays", "--yes", l_HolidayFile});
  ASSERT_EQ(l_Run.ExitCode, 0) << l_Run.Err.toStdString();
  // l_Users was copied before the tables were emptied, so the compare is against the module's
  // original state.
  EXPECT_EQ(Module()->RecordLines(QStringLiteral("USER")), l_Users) << "the same records in the same order";
  EXPECT_EQ(Module()->RecordLines(QStringLiteral("HOL")), l_Before->RecordLines(QStringLiteral("HOL")));
}

TEST_F(TCtlFilesTest, ImportIsRefusedBeforeAnythingIsSent) {
  const QString l_Good = m_Dir.File(QStringLiteral("schemas.csv"));
  ASSERT_EQ(Run({"export", "SCH", l_Good}).ExitCode, 0);
  const QString l_Bad = Write(QStringLiteral("bad.csv"), m_Dir.Read(QStringLiteral("schemas.csv")) + "Hajnal<x>;" + c_Hours);
  const QStringList l_Before = Module()->RecordLines(QStringLiteral("SCHEMAS"));
  struct TCase {
    QStringList Command;
    int Exit;
    const char* Says;
    bool NoUsers = false;  // schemas are imported only into a module without users
  };
  // Exit 2 marks usage errors (no --yes, unknown table, --migration without --general-schema),
  // exit 1 marks refusals (unreadable file, users present, a bad line).
  for (const TCase& l_Case : {TCase{{"import", "SCH", l_Good}, 2, "--yes"},
                              TCase{{"import", "--yes", "SCH", m_Dir.File(QStringLiteral("none.csv"))}, 1, "cannot read"},
                              TCase{{"import", "--yes", "XYZ", l_Good}, 2, "no table XYZ"},
                              TCase{{"import", "--yes", "--migration", "USR", l_Good}, 2, "--general-schema"},
                              TCase{{"import", "--yes", "SCH", l_Good}, 1, "felhasználókat"},
                              TCase{{"import", "--yes", "SCH", l_Bad}, 1, "bad.csv:5:", true}}) {
    SCOPED_TRACE(l_Case.Command.join(u' ').toStdString());
    // Only the last case empties the users, and since it is last no other case sees the module
    // without them.
    if (l_Case.NoUsers) ASSERT_EQ(Run({"empty", "--yes", "USER"}).ExitCode, 0);
    const TProgramRun l_Run = Run(l_Case.Command);
    EXPECT_EQ(l_Run.ExitCode, l_Case.Exit);
    EXPECT_TRUE(l_Run.Err.contains(QString::fromUtf8(l_Case.Says))) << l_Run.Err.toStdString();
    // Checked after every case: no refusal may leave a trace in SCHEMAS.
    EXPECT_EQ(Module()->RecordLines(QStringLiteral("SCHEMAS")), l_Before);
  }
}

TEST_F(TCtlFilesTest, OldVersionUserListIsImportedOntoTheChosenSchemas) {
  const std::unique_ptr<TModuleSim> l_Module = Module();
  const QStringList l_Schemas = l_Module->RecordLines(QStringLiteral("SCHEMAS"));
  ASSERT_GE(l_Schemas.size(), 2);
  // For a line "a>bc>d", split gives "bc" at index 1 and mid(1) drops its first character, leaving
  // "c"; the checks below need it to stand between semicolons in a user line.
  const QString l_General = l_Schemas[0].split(u'>')[1].mid(1);
  const QString l_NonStop = l_Schemas[1].split(u'>')[1].mid(1);
  // Comma-separated with a header line first; the assertions below tie Anna's X in the fifth field
  // to the general schema and Béla's X in the sixth to the non-stop one.
  const QString l_File = Write(QStringLiteral("old.csv"), QStringLiteral("header\r\n1,+36201111111,Régi Anna,AB,X,\r\n2,+36202222222,Régi Béla,A,,X\r\n").toUtf8());
  const TProgramRun l_Run = Run({"import", "--yes", "--migration", "--general-schema", l_General, "--nonstop-schema", l_NonStop, "USR", l_File});
  ASSERT_EQ(l_Run.ExitCode, 0) << l_Run.Err.toStdString();
  const QStringList l_Users = Module()->RecordLines(QStringLiteral("USER"));
  // Only the file's two users may be in the module after the import.
  ASSERT_EQ(l_Users.size(), 2);
  EXPECT_TRUE(l_Users[0].contains(QStringLiteral("Régi Anna")) && l_Users[0].contains(QLatin1Char(';') + l_General + QLatin1Char(';')));
  EXPECT_TRUE(l_Users[1].contains(QStringLiteral("Régi Béla")) && l_Users[1].contains(QLatin1Char(';') + l_NonStop + QLatin1Char(';')));
}

// No module at all: a path to a module file that does not exist is never needed.
TEST_F(TCtlFilesTest, CheckNamesEveryBadLineWithoutAModule) {
  const QString l_Header = QStringLiteral(
      "NAME;PHONE_NUMBER;RECORDER_PHONENUMBER;CALLBACK;CONTROL_SMS_REPLY;OUT1;OUT2;SHEMA_CAPTION;OVR_ID;OVR_TYPE;OVR_BEGIN;"
      "OVR_END;USER_ROLE;RING;CAM1;CAM2;PUSH_ERROR;APPIDS");
  const QString l_Good = Write(QStringLiteral("users.csv"), Lines({l_Header, QStringLiteral("Anna;+36301111111;;0;0;1;0;Nappali,;0;;;;U;0;0;0;0;"),
                                                              QStringLiteral("Béla;+36302222222;;0;0;1;0;Nappali,;0;;;;U;0;0;0;0;")}));
  const QString l_Bad = Write(QStringLiteral("bad.csv"), Lines({l_Header, QStringLiteral("Anna;+36301111111;;0;0;1;0;Nappali,;0;;;;U;0;0;0;0;"),
                                                            QStringLiteral("Béla;not a phone;;0;0;1;0;Nappali,;0;;;;U;0;0;0;0;"),
                                                            QStringLiteral("Anna;+36303333333;;0;0;1;0;Nappali,;0;;;;U;0;0;0;0;")}));
  // trimmed drops the CR LF that ends c_Hours, because Lines adds its own line ends.
  const QString l_Shemas = Write(QStringLiteral("schemas.csv"), Lines({c_ShemaHeader, QStringLiteral("Nappali;") + QString::fromLatin1(c_Hours).trimmed()}));
  // Run directly with no --sim argument: the check must work with no module at all.
  const QString l_Program = QStringLiteral(VARNOKCTL_PATH);
  struct TCase {
    QStringList Args;
    int Exit;
    QStringList Lines;  // the start of each output line
  };
  for (const TCase& l_Case :
       {TCase{{"check", l_Good}, 0, {l_Good + QStringLiteral(": OK")}},
        TCase{{"check", "--table", "USR", "--schemas", l_Shemas, l_Good}, 0, {l_Good + QStringLiteral(": OK")}},
        TCase{{"check", "--users", "20", l_Bad}, 1, {l_Bad + QStringLiteral(":3: "), l_Bad + QStringLiteral(":4: ")}},
        TCase{{"check", "--table", "LOC", l_Shemas}, 1, {l_Shemas + QStringLiteral(":2: ")}},
        TCase{{"check", l_Shemas}, 0, {l_Shemas + QStringLiteral(": OK")}}}) {
    SCOPED_TRACE(l_Case.Args.join(u' ').toStdString());
    const TProgramRun l_Run = RunProgram(l_Program, l_Case.Args);
    EXPECT_EQ(l_Run.ExitCode, l_Case.Exit) << l_Run.Err.toStdString();
    // Empty pieces are dropped, so a trailing newline adds no line; each line only has to start
    // with the expected prefix, which leaves the reason text free.
    const QStringList l_Out = l_Run.Out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(l_Out.size(), l_Case.Lines.size()) << l_Run.Out.toStdString();
    for (qsizetype i = 0; i < l_Out.size(); ++i) EXPECT_TRUE(l_Out[i].startsWith(l_Case.Lines[i])) << l_Out[i].toStdString();
  }
}
