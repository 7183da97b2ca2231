#include <QAbstractItemView>
#include <QHeaderView>
#include <QTableView>
#include <QTreeView>

#include "ui/GridLayoutFile.h"
#include "ui/Main.h"

// The main window's grid views, found by their names among the window's controls.
namespace {

QHeaderView* ColumnHeader(QWidget* _Window, const QString& _View) {
  QAbstractItemView* l_View = _Window->findChild<QAbstractItemView*>(_View);
  if (auto* l_Table = qobject_cast<QTableView*>(l_View)) return l_Table->horizontalHeader();
  if (auto* l_Tree = qobject_cast<QTreeView*>(l_View)) return l_Tree->header();
  return nullptr;
}

}  // namespace

const QStringList& TfrmMain::GridViewNames() {
  static const QStringList l_Names{"gtvSystemLog", "gtvEventList", "gtvGlobalShemas",
                                   "gtvShemas",    "gtvUser",      "gtvCustomization"};
  return l_Names;
}

void TfrmMain::SaveGridSettings() {
  for (const QString& l_View : GridViewNames())
    if (QHeaderView* l_Header = ColumnHeader(this, l_View)) SaveGridLayout(l_Header, l_View);
}

void TfrmMain::LoadGridSettings() {
  for (const QString& l_View : GridViewNames())
    if (QHeaderView* l_Header = ColumnHeader(this, l_View)) LoadGridLayout(l_Header, l_View);
}
