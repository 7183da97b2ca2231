#include <QAbstractItemView>
#include <QDir>
#include <QHeaderView>
#include <QTableView>
#include <QTreeView>

#include "base/IniFile.h"
#include "base/ProgramPaths.h"
#include "base/Logger.h"
#include "ui/Main.h"

// A grid view keeps its layout as the state of its column header, one file per view
// under "Settings", found by the view's name among the window's controls.
namespace {

const QString c_LayoutGroup = QStringLiteral("Layout");
const QString c_HeaderKey = QStringLiteral("Header");

QHeaderView* ColumnHeader(QWidget* _Window, const QString& _View) {
  QAbstractItemView* l_View = _Window->findChild<QAbstractItemView*>(_View);
  if (auto* l_Table = qobject_cast<QTableView*>(l_View)) return l_Table->horizontalHeader();
  if (auto* l_Tree = qobject_cast<QTreeView*>(l_View)) return l_Tree->header();
  return nullptr;
}

QString LayoutFile(const QString& _View) {
  return TProgramPaths::GridSettingsFolder() + QLatin1Char('/') + _View + QStringLiteral(".ini");
}

}  // namespace

const QStringList& TfrmMain::GridViewNames() {
  static const QStringList l_Names{"gtvSystemLog", "gtvEventList", "gtvGlobalShemas",
                                   "gtvShemas",    "gtvUser",      "gtvCustomization"};
  return l_Names;
}

void TfrmMain::SaveGridSettings() {
  const QString l_Folder = TProgramPaths::GridSettingsFolder();
  if (!QDir().mkpath(l_Folder)) {
    Log(ltError, QStringLiteral("SaveGridSettings # Failed"), QStringLiteral("Cannot create %1").arg(l_Folder));
    return;
  }
  for (const QString& l_View : GridViewNames()) {
    QHeaderView* l_Header = ColumnHeader(this, l_View);
    if (l_Header == nullptr) continue;
    TIniFile l_File(LayoutFile(l_View));
    // The layout files are the program's own: a damaged one is replaced, not kept.
    if (l_File.LoadResult() == ilNotText) l_File.Clear();
    QString l_Error = QStringLiteral("Cannot store the layout in ") + l_File.FileName();
    if (!l_File.WriteString(c_LayoutGroup, c_HeaderKey, QString::fromLatin1(l_Header->saveState().toBase64())) ||
        !l_File.UpdateFile(&l_Error))
      Log(ltError, QStringLiteral("SaveGridSettings # Failed"), l_Error);
  }
}

void TfrmMain::LoadGridSettings() {
  for (const QString& l_View : GridViewNames()) {
    QHeaderView* l_Header = ColumnHeader(this, l_View);
    if (l_Header == nullptr) continue;
    const TIniFile l_File(LayoutFile(l_View));
    if (l_File.LoadResult() == ilMissing) continue;
    if (l_File.LoadResult() != ilOk) {
      Log(ltWarning, QStringLiteral("LoadGridSettings"), l_File.LoadError());
      continue;
    }
    const QByteArray l_State = QByteArray::fromBase64(l_File.ReadString(c_LayoutGroup, c_HeaderKey, QString()).toLatin1());
    if (!l_State.isEmpty() && !l_Header->restoreState(l_State))
      Log(ltWarning, QStringLiteral("LoadGridSettings"), QStringLiteral("Layout of %1 not restored").arg(l_View));
  }
}
