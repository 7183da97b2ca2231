/*
 * Checks InformationOptionText against a table of argument lists. It returns text only for a
 * version or help request, even after a -platform pair. It returns nothing for no arguments, for
 * -platform alone or for an unknown option such as --versions.
 */
#include <gtest/gtest.h>

#include "base/Version.h"
#include "ui/CommandLine.h"

namespace {

TEST(CommandLine, VersionAndHelpAnswerWithoutStartingTheWindows) {
  struct TCase {
    QStringList Arguments;
    const char* Starts;  // nullptr: the windows start
  };
  const TCase c_Cases[] = {
      {{}, nullptr},
      {{"--version"}, "Varnok Pro " VARNOK_VERSION "\n"},
      {{"--help"}, "Usage: VarnokPro"},
      {{"-h"}, "Usage: VarnokPro"},
      {{"-platform", "offscreen", "--version"}, "Varnok Pro "},
      {{"-platform", "offscreen"}, nullptr},
      {{"--versions"}, nullptr},
  };
  for (const TCase& l_Case : c_Cases) {
    const std::optional<QString> l_Text = InformationOptionText(l_Case.Arguments);
    const std::string l_Name = l_Case.Arguments.join(' ').toStdString();
    ASSERT_EQ(l_Text.has_value(), l_Case.Starts != nullptr) << l_Name;
    if (l_Text) EXPECT_TRUE(l_Text->startsWith(QString::fromUtf8(l_Case.Starts))) << l_Name;
  }
}

}  // namespace
