/*
 * Stores a header's saveState as base64 text under Layout/Header in one ini file per view in the
 * grid settings folder, and restores it from there. Saving creates the folder and replaces a file
 * that is not text; loading ignores a missing file and logs other failures, leaving the header as
 * it was.
 */
#include "ui/GridLayoutFile.h"

#include <QDir>
#include <QHeaderView>

#include "base/IniFile.h"
#include "base/Logger.h"
#include "base/ProgramPaths.h"

namespace {

const QString c_LayoutGroup = QStringLiteral("Layout");
const QString c_HeaderKey = QStringLiteral("Header");

QString LayoutFile(const QString& _View) {
  return TProgramPaths::GridSettingsFolder() + QLatin1Char('/') + _View + QStringLiteral(".ini");
}

}  // namespace

bool SaveGridLayout(const QHeaderView& _Header, const QString& _View, QString* _Error) {
  const QString l_Folder = TProgramPaths::GridSettingsFolder();
  // mkpath also succeeds when the folder already exists.
  if (!QDir().mkpath(l_Folder)) {
    if (_Error) *_Error = QStringLiteral("Cannot create %1").arg(l_Folder);
    return false;
  }
  TIniFile l_File(LayoutFile(_View));
  // The layout files are the program's own: a damaged one is replaced, not kept.
  if (l_File.LoadResult() == ilNotText) l_File.Clear();
  // The default reason covers a failed write; UpdateFile is handed the same string for its own
  // reason.
  QString l_Error = QStringLiteral("Cannot store the layout in ") + l_File.FileName();
  const bool l_Stored =
      l_File.WriteString(c_LayoutGroup, c_HeaderKey, QString::fromLatin1(_Header.saveState().toBase64())) &&
      l_File.UpdateFile(&l_Error);
  if (!l_Stored && _Error) *_Error = l_Error;
  return l_Stored;
}

void LoadGridLayout(QHeaderView& _Header, const QString& _View, const QString& _Sender) {
  const TIniFile l_File(LayoutFile(_View));
  if (l_File.LoadResult() == ilMissing) return;
  if (l_File.LoadResult() != ilOk) {
    Log(ltWarning, _Sender, l_File.LoadError());
    return;
  }
  // An absent key reads as empty text, which decodes to an empty state and is skipped without a
  // warning.
  const QByteArray l_State = QByteArray::fromBase64(l_File.ReadString(c_LayoutGroup, c_HeaderKey, QString()).toLatin1());
  if (!l_State.isEmpty() && !_Header.restoreState(l_State))
    Log(ltWarning, _Sender, QStringLiteral("Layout of %1 not restored").arg(_View));
}
