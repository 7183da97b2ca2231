#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

#include "model/records/DeviceSettingsLists.h"

class TdmMain;

// The installer settings varnokctl lists and writes: those of the backup group, each key
// once (the group repeats three), in the group's order.
std::vector<TDeviceSettingsKey> ListedSettings();

// The text read-settings shows for a secret in place of its value.
extern const QString g_HiddenSecret;  // "***"

// One setting of a settings file.
struct TSettingsLine {
  int m_Number = 0;  // its line, from 1
  int m_Order = 0;   // its place in ListedSettings()
  TDeviceSettingsKey m_Setting{};
  QString m_Value;
  bool m_Kept = false;  // a secret given as "***": the module's value stays
};

// A file of installer settings in the form read-settings prints: "KEY=VALUE" lines with
// the module's keys, blank lines and "#" comment lines. Outside input: read whole up to
// MaxSize, strictly UTF-8, every line checked.
class TInstallerSettingsFile {
public:
  // Far above the largest file of every setting at its longest value.
  static constexpr qint64 MaxSize = 64 * 1024;

  // Reads _Path and checks every line: its form, a known key given once, a control
  // character, then the value by _Model's rules (TdmMain::DeviceSettingValueProblem, with
  // the lookup lists _Model holds). False when the file cannot be read or a line is bad;
  // Problems() then names every one.
  bool Load(const QString& _Path, TdmMain& _Model);
  // The good lines, in the order of ListedSettings().
  const std::vector<TSettingsLine>& Lines() const { return m_Lines; }
  // "PATH:LINE: KEY=VALUE: reason" (a secret's value left out), or "PATH: reason" for the
  // file as a whole.
  const QStringList& Problems() const { return m_Problems; }

private:
  void Take(int _Number, const QString& _Line, TdmMain& _Model);
  void Problem(int _Number, const QString& _Shown, const QString& _Reason);

  QString m_Path;
  QHash<int, int> m_FirstLines;  // the line of each setting given, by its place
  std::vector<TSettingsLine> m_Lines;
  QStringList m_Problems;
};

// _Text as a message may show it: at most a line's worth, control characters as "?".
QString ShownText(const QString& _Text);
