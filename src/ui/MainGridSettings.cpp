#include <QAbstractItemView>
#include <QDir>
#include <QHeaderView>
#include <QSettings>
#include <QTableView>
#include <QTreeView>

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
    QSettings l_File(LayoutFile(l_View), QSettings::IniFormat);
    l_File.beginGroup(c_LayoutGroup);
    l_File.setValue(c_HeaderKey, l_Header->saveState().toBase64());
    l_File.endGroup();
    l_File.sync();
    if (l_File.status() != QSettings::NoError)
      Log(ltError, QStringLiteral("SaveGridSettings # Failed"), QStringLiteral("Cannot write %1").arg(l_File.fileName()));
  }
}

void TfrmMain::LoadGridSettings() {
  for (const QString& l_View : GridViewNames()) {
    QHeaderView* l_Header = ColumnHeader(this, l_View);
    if (l_Header == nullptr || !QFileInfo::exists(LayoutFile(l_View))) continue;
    QSettings l_File(LayoutFile(l_View), QSettings::IniFormat);
    const QByteArray l_State =
        QByteArray::fromBase64(l_File.value(c_LayoutGroup + QLatin1Char('/') + c_HeaderKey).toByteArray());
    if (!l_State.isEmpty() && !l_Header->restoreState(l_State))
      Log(ltWarning, QStringLiteral("LoadGridSettings"), QStringLiteral("Layout of %1 not restored").arg(l_View));
  }
}
