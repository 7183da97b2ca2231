/*
 * Runs varnokctl's frame and deframe commands as separate processes and checks their exit code and
 * output lines. Frame turns a slot number and a text into hex reports, one per output line.
 * Deframe takes a slot, a splitting mode and such reports, and prints each message it finds as a
 * JSON string. The shared report arrays serve both as frame's expected output and as deframe's
 * input, so both directions are checked against the same bytes.
 */
#include <gtest/gtest.h>

#include "support/ProgramRun.h"

// varnokctl frame / deframe. The expected reports were computed outside the program from
// the report and frame layout (CRC-16/XMODEM over the first 22 frame bytes).
namespace {
TProgramRun RunFrameCtl(const QStringList& _Args) { return RunProgram(VARNOKCTL_PATH, _Args); }

// The reply fits in one report; it is frame's output for the GATE reply with counter 200 and
// deframe's input for slot 6.
const char* const g_ReplyReports[] = {
    "000130000055AAC8100600474154453A5549443D304131423243339C2355AAC9070600440D0A4F4B0D0A000000000000000000E26C000000000000000000000000"};
// The log line needs two reports; frame prints them in this order, and deframe is given them in
// the same order.
const char* const g_LogReports[] = {
    "00013C000055AA011003000D0A323032362E31322E31322031303A5F8355AA0210030030303A303020233030313C494E464F3E486155AA031003002831303A3030",
    "00012400003A3030294B617075206E2DC055AA0407030079697476610D0A0000000000000000006A03000000000000000000000000000000000000000000000000"};
}  // namespace

// An empty text still exits 0 but prints no report; the --counter cases show 200 and 254 being
// accepted.
TEST(FrameCommand, ReportsInSendingOrder) {
  const struct {
    QStringList Args;
    QStringList Reports;
  } l_Cases[] = {
      {{"frame", "6", "AB"},
       {"000118000055AA0102060041420000000000000000000000000000FD37000000000000000000000000000000000000000000000000000000000000000000000000"}},
      {{"frame", "4", "get status", "--counter", "254"},
       {"000118000055AAFE0A040067657420737461747573000000000000E817000000000000000000000000000000000000000000000000000000000000000000000000"}},
      {{"frame", "6", "GATE:UID=0A1B2C3D\r\nOK\r\n", "--counter", "200"}, {g_ReplyReports[0]}},
      {{"frame", "3", "\r\n2026.12.12 10:00:00 #001<INFO>(10:00:00)Kapu nyitva\r\n"}, {g_LogReports[0], g_LogReports[1]}},
      {{"frame", "6", ""}, {}},
  };
  for (const auto& l_Case : l_Cases) {
    const TProgramRun l_Run = RunFrameCtl(l_Case.Args);
    EXPECT_EQ(l_Run.ExitCode, 0) << l_Case.Args.join(' ').toStdString();
    EXPECT_EQ(l_Run.OutLines(), l_Case.Reports) << l_Case.Args.join(' ').toStdString();
  }
}

// The KeyValuePair case gets two messages out of one report. Deframing slot 4 frames with slot 6,
// or a report whose hex characters 2 and 3 are replaced by 02, exits 0 with no output.
TEST(FrameCommand, DeframePrintsMessagesAsJsonStrings) {
  const struct {
    QStringList Args;
    QStringList Messages;
  } l_Cases[] = {
      {QStringList{"deframe", "6", "Parenthetical"} << g_ReplyReports[0], {"\"GATE:UID=0A1B2C3D\""}},
      {QStringList{"deframe", "6", "Parenthetical",
                   "000118000055AA010D06000D0A4552524F52283132290D0A000000757F000000000000000000000000000000000000000000000000000000000000000000000000"},
       {"\"#ERROR#12#\""}},
      {QStringList{"deframe", "4", "KeyValuePair",
                   "000130000055AA011004007B4449443D304131427D7B4657763D31A6BA55AA020304002E327D00000000000000000000000000ED10000000000000000000000000"},
       {"\"DID=0A1B\"", "\"FWv=1.2\""}},
      // Lines keep the LF of the line end before them.
      {QStringList{"deframe", "3", "Line"} << g_LogReports[0] << g_LogReports[1],
       {"\"\"", "\"\\n2026.12.12 10:00:00 #001<INFO>(10:00:00)Kapu nyitva\""}},
      // Another slot's frames, and a report whose byte 1 is not 0x01, give nothing.
      {QStringList{"deframe", "4", "Parenthetical"} << g_ReplyReports[0], {}},
      {QStringList{"deframe", "6", "Parenthetical"} << QString(g_ReplyReports[0]).replace(2, 2, "02"), {}},
  };
  for (const auto& l_Case : l_Cases) {
    const TProgramRun l_Run = RunFrameCtl(l_Case.Args);
    EXPECT_EQ(l_Run.ExitCode, 0) << l_Case.Args.join(' ').toStdString();
    EXPECT_EQ(l_Run.OutLines(), l_Case.Messages) << l_Case.Args.join(' ').toStdString();
  }
}

// Frame's output lines go straight into deframe; the expected message stops before the first CR LF
// and escapes each double quote with a backslash, as a JSON string does.
TEST(FrameCommand, RoundTripOfAccentedText) {
  const QString l_Text = QString::fromUtf8("SCH.ADD:<name=Hétvége \"A\">\r\nOK\r\n");
  const TProgramRun l_Frames = RunFrameCtl({"frame", "6", l_Text});
  ASSERT_EQ(l_Frames.ExitCode, 0);
  const TProgramRun l_Messages = RunFrameCtl(QStringList{"deframe", "6", "Parenthetical"} << l_Frames.OutLines());
  EXPECT_EQ(l_Messages.OutLines(), QStringList{QString::fromUtf8("\"SCH.ADD:<name=Hétvége \\\"A\\\">\"")});
}

// Each case must exit 2, print nothing and report an error that starts with the program name: a
// missing argument, slot 70000 or a non-number, counter 0 or 255, --counter without a value, a
// 65536-character text, no reports, an unknown mode, a short report, or non-hex characters.
TEST(FrameCommand, BadInputIsRefused) {
  const QStringList l_Cases[] = {
      {"frame"},
      {"frame", "6"},
      {"frame", "70000", "x"},
      {"frame", "six", "x"},
      {"frame", "6", "x", "--counter", "0"},
      {"frame", "6", "x", "--counter", "255"},
      {"frame", "6", "x", "--counter"},
      {"frame", "6", QString(65536, 'a')},
      {"deframe", "6"},
      {"deframe", "6", "Custom", "00"},
      {"deframe", "6", "Line", "0001"},
      {"deframe", "6", "Line", QString(130, 'G')},
  };
  for (const QStringList& l_Args : l_Cases) {
    const TProgramRun l_Run = RunFrameCtl(l_Args);
    // The failure text is cut to 60 characters because one case is 65536 characters long.
    EXPECT_EQ(l_Run.ExitCode, 2) << l_Args.join(' ').left(60).toStdString();
    EXPECT_TRUE(l_Run.OutLines().isEmpty());
    EXPECT_TRUE(l_Run.Err.startsWith("varnokctl: ")) << l_Run.Err.toStdString();
  }
}
