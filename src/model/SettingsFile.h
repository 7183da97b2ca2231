#pragma once
#include <QList>
#include <QPair>
#include <QString>

#include "base/IniFile.h"

// The program's settings file, read afresh at each use as the profile functions do.
// The program never creates it and never writes it when it could not be read back
// exactly. A problem with it is shown to the user once per run (pnlIniFileWriteError
// with the file's path): a file that cannot be read is logged once with that message;
// every write that fails is logged. Used on the user-interface thread only.
class TSettingsFile {
public:
  using TValues = QList<QPair<QString, QString>>;

  TSettingsFile();

  bool Exists() const { return m_Ini.LoadResult() != ilMissing; }
  // Why the file is not used (the defaults apply); empty when it is, or is missing.
  QString ReadError() const { return m_Ini.LoadError(); }
  bool HasSkippedLines() const { return m_Ini.SkippedLines() > 0; }
  bool ValueExists(const QString& _Section, const QString& _Key) const { return m_Ini.ValueExists(_Section, _Key); }

  QString Text(const QString& _Section, const QString& _Key, const QString& _Default) const;
  // A value that is not a decimal number gives _Default.
  int Integer(const QString& _Section, const QString& _Key, int _Default) const;
  // On exactly when the value is 1.
  bool Flag(const QString& _Section, const QString& _Key) const;

  // Reports a file that cannot be read, under _Sender; once per run.
  void ReportReadError(const QString& _Sender) const;
  // Writes values of one section in one replacement of the file; nothing when the file
  // does not exist. False when they were not stored: reported under _Sender.
  bool Write(const QString& _Section, const TValues& _Values, const QString& _Sender);

private:
  TIniFile m_Ini;
};
