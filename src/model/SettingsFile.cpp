#include "model/SettingsFile.h"

#include <QDir>
#include <QFileInfo>

#include "base/ProgramPaths.h"
#include "base/UserInterface.h"
#include "base/Logger.h"
#include "model/TextBuffer.h"

namespace {

// The settings file whose problem the user has been shown in this run; one message is
// enough, and one per field of a start-up would bury the program under them.
QString g_ShownFile;

void ShowOnce(const QString& _Path) {
  const QString l_Path = QFileInfo(_Path).absoluteFilePath();
  if (g_ShownFile == l_Path) return;
  g_ShownFile = l_Path;
  QString l_Text = TextBuffer().Text(QStringLiteral("pnlIniFileWriteError"));
  l_Text.replace(QStringLiteral("%s"), QDir::toNativeSeparators(l_Path));
  UserInterface().ShowMessage(mtError, l_Text);
}

}  // namespace

TSettingsFile::TSettingsFile() : m_Ini(TProgramPaths::SettingsFile()) {}

QString TSettingsFile::Text(const QString& _Section, const QString& _Key, const QString& _Default) const {
  return m_Ini.ReadString(_Section, _Key, _Default);
}

int TSettingsFile::Integer(const QString& _Section, const QString& _Key, int _Default) const {
  return m_Ini.ReadInteger(_Section, _Key, _Default);
}

bool TSettingsFile::Flag(const QString& _Section, const QString& _Key) const { return Integer(_Section, _Key, 0) == 1; }

void TSettingsFile::ReportReadError(const QString& _Sender) const {
  if (ReadError().isEmpty() || g_ShownFile == QFileInfo(m_Ini.FileName()).absoluteFilePath()) return;
  Log(ltError, _Sender, ReadError() + QStringLiteral("; the defaults apply and the file is not written"));
  ShowOnce(m_Ini.FileName());
}

bool TSettingsFile::Write(const QString& _Section, const TValues& _Values, const QString& _Sender) {
  if (!Exists()) return true;
  // The read problem is the one to report; the writes it stops add nothing to it.
  if (!ReadError().isEmpty()) {
    ReportReadError(_Sender);
    return false;
  }
  for (const auto& [l_Key, l_Value] : _Values) {
    if (!m_Ini.WriteString(_Section, l_Key, l_Value)) {
      Log(ltError, _Sender, QStringLiteral("%1/%2 cannot be stored on one line").arg(_Section, l_Key));
      return false;
    }
  }
  QString l_Error;
  if (m_Ini.UpdateFile(&l_Error)) return true;
  Log(ltError, _Sender, l_Error);
  ShowOnce(m_Ini.FileName());
  return false;
}
