/*
 * Returns the fixed text of the first argument that is an information option. With both options
 * present, the earlier argument decides, and all other arguments are ignored.
 */
#include "ui/CommandLine.h"

#include "base/Version.h"

std::optional<QString> InformationOptionText(const QStringList& _Arguments) {
  for (const QString& l_Argument : _Arguments) {
    if (l_Argument == QLatin1String("--version")) return QStringLiteral("Varnok Pro " VARNOK_VERSION "\n");
    if (l_Argument == QLatin1String("--help") || l_Argument == QLatin1String("-h"))
      return QStringLiteral(
          "Usage: VarnokPro [--version | --help]\n"
          "Configuration and programming tool for the Varnok GSM gate-control module.\n"
          "\n"
          "  --version   print the version and exit\n"
          "  --help      print this text and exit\n"
          "\n"
          "VARNOK_HOME, when set, names a folder holding the settings file, logs and shipped files.\n"
          "Without access to the module's USB device, run: varnokctl doctor\n");
  }
  // No argument matched, so there is no text to print.
  return std::nullopt;
}
