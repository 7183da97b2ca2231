/*
 * Runs varnokctl's diagnostic commands as separate processes and checks the exact output, the exit
 * code and standard error. Known answers exit 0, and 1 for a failed validation. Bad input must
 * exit 2 with a message that starts with "varnokctl: ". Module commands must be recognised even
 * without their arguments, and the help text must list each diagnostic command.
 */
#include <gtest/gtest.h>

#include "support/ProgramRun.h"

namespace {
TProgramRun RunCtl(const QStringList& _Args) { return RunProgram(VARNOKCTL_PATH, _Args); }

// Cut to 80 characters, since some cases pass 70000-character arguments.
std::string Describe(const QStringList& _Args) { return _Args.join(' ').left(80).toStdString(); }

// The output must be the expected text plus one newline, with nothing on standard error. Decrypt
// accepts lowercase hex, unbase64 skips a space and a CR LF inside its input, an empty text
// encrypts to an empty line, and validate prints "invalid" but exits 1.
TEST(VarnokctlTest, Results) {
  const struct {
    QStringList Args;
    const char* Out;  // UTF-8, without the line end
    int ExitCode;
  } l_Cases[] = {
      {{"crc16", "123456789"}, "31C3", 0},
      {{"crc8", "123456789"}, "BC", 0},
      // Known answers computed outside the program (AES-128-ECB under the default key).
      {{"encrypt", "abc"}, "725A49346DA928B7E19C751A7FB43985", 0},
      {{"encrypt", "Árvíztűrő"}, "5BBC46CA4B75E1A928402DF56D68FF0C", 0},
      {{"encrypt", ""}, "", 0},
      {{"decrypt", "725A49346DA928B7E19C751A7FB43985"}, "abc", 0},
      {{"decrypt", "5bbc46ca4b75e1a928402df56d68ff0c"}, "Árvíztűrő", 0},
      {{"md5", "abc"}, "900150983CD24FB0D6963F7D28E17F72", 0},
      {{"hash-password", "abcdefghijklmnopqrst"}, "19B7E5B58C245AA57B762D4A16186272", 0},
      {{"hash-password", "admin:secret"}, "7B4CD0F575010B230E92DDFE7BC3321A", 0},
      {{"base64", "ÁÉ"}, "w4HDiQ==", 0},
      {{"unbase64", "w4HDiQ=="}, "ÁÉ", 0},
      {{"unbase64", "YW I="}, "ab", 0},
      {{"unbase64", "w4HD\r\niQ=="}, "ÁÉ", 0},
      {{"validate", "name", "Kovács Árpád"}, "valid", 0},
      {{"validate", "name", "a<b"}, "invalid", 1},
      {{"validate", "phone", "+36301234567"}, "valid", 0},
      {{"validate", "phone", "06-30-1234567"}, "invalid", 1},
      {{"validate", "email", "john.smith@example.com"}, "valid", 0},
      {{"validate", "email", "john@localhost"}, "invalid", 1},
      {{"validate", "message", "Kapu nyitva"}, "valid", 0},
      {{"validate", "message", "100$"}, "invalid", 1},
  };
  for (const auto& l_Case : l_Cases) {
    const TProgramRun l_Run = RunCtl(l_Case.Args);
    ASSERT_FALSE(l_Run.Crashed) << Describe(l_Case.Args);
    EXPECT_EQ(l_Run.ExitCode, l_Case.ExitCode) << Describe(l_Case.Args);
    EXPECT_EQ(l_Run.Out, QString::fromUtf8(l_Case.Out) + "\n") << Describe(l_Case.Args);
    EXPECT_TRUE(l_Run.Err.isEmpty()) << Describe(l_Case.Args) << ": " << l_Run.Err.toStdString();
  }
}

// Every module command is also a command of its own for the USB module, as it is after
// "--sim MODULE.json" and the relay's address.
TEST(VarnokctlTest, EveryModuleCommandNamesTheUsbModule) {
  // Without arguments each command must fail with a nonzero exit, but its error must not say
  // "unknown command"; that shows the name was recognised.
  for (const char* l_Name : {"get", "set", "count", "read", "rows", "send", "status", "read-settings", "write-settings",
                             "sync-clock", "test-mail", "delete", "empty", "report", "export", "import",
                             "export-holidays", "import-holidays"}) {
    const TProgramRun l_Run = RunCtl({QString::fromLatin1(l_Name)});
    ASSERT_FALSE(l_Run.Crashed) << l_Name;
    EXPECT_FALSE(l_Run.Err.contains(QStringLiteral("unknown command"))) << l_Name << ": " << l_Run.Err.toStdString();
    EXPECT_NE(l_Run.ExitCode, 0) << l_Name << " without its arguments or a module";
  }
}

TEST(VarnokctlTest, BadInputIsAnErrorNotACrash) {
  // The cases cover a non-hex digit or a space in hex input, 70000-character inputs, a character
  // outside base64, padding before data, missing or extra arguments, an unknown validate kind and
  // an unknown command.
  const QStringList l_Cases[] = {
      {"decrypt", "725A49346DA928B7E19C751A7FB4398G"},
      {"decrypt", "12 34"},
      {"base64", QString(70000, 'a')},
      {"unbase64", "Zm9v!"},
      {"unbase64", "Zg=A"},
      {"unbase64", QString(70000, 'A')},
      {"encrypt"},
      {"encrypt", "a", "b"},
      {"md5"},
      {"hash-password"},
      {"validate", "name"},
      {"validate", "postcode", "1111"},
      {"crc16"},
      {"no-such-command"},
  };
  for (const QStringList& l_Args : l_Cases) {
    const TProgramRun l_Run = RunCtl(l_Args);
    ASSERT_FALSE(l_Run.Crashed) << Describe(l_Args);
    EXPECT_EQ(l_Run.ExitCode, 2) << Describe(l_Args);
    EXPECT_TRUE(l_Run.Out.isEmpty()) << Describe(l_Args);
    EXPECT_TRUE(l_Run.Err.startsWith("varnokctl: ")) << Describe(l_Args) << ": " << l_Run.Err.toStdString();
  }
}

TEST(VarnokctlTest, HelpListsTheDiagnosticCommands) {
  const TProgramRun l_Run = RunCtl({"--help"});
  EXPECT_EQ(l_Run.ExitCode, 0);
  // Each name must follow a newline and two spaces and be followed by a space, so a name that only
  // appears inside another line does not count.
  for (const char* l_Name : {"crc16", "crc8", "encrypt", "decrypt", "md5", "hash-password", "base64", "unbase64",
                             "validate"})
    EXPECT_TRUE(l_Run.Out.contains(QString("\n  ") + l_Name + " ")) << l_Name;
}
}  // namespace
