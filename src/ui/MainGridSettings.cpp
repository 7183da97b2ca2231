/*
 * Saves and loads the column header layouts of the six grid views named in GridViewNames, each
 * found by object name among all the window's descendants. ColumnHeader gives a table's horizontal
 * header or a tree's header. It returns null when no view has that name or the view is of another
 * type, and such names are skipped in both directions. Saving logs each failure with its error
 * text and goes on to the next view.
 */
#include <QAbstractItemView>
#include <QHeaderView>
#include <QTableView>
#include <QTreeView>

#include "base/Logger.h"
#include "ui/GridLayoutFile.h"
#include "ui/Main.h"

// The window's grid views, found by their names among its controls, keep their layouts
// in the files of GridLayoutFile.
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
  for (const QString& l_View : GridViewNames()) {
    QHeaderView* l_Header = ColumnHeader(this, l_View);
    if (l_Header == nullptr) continue;
    QString l_Error;
    if (!SaveGridLayout(*l_Header, l_View, &l_Error)) Log(ltError, QStringLiteral("SaveGridSettings # Failed"), l_Error);
  }
}

void TfrmMain::LoadGridSettings() {
  for (const QString& l_View : GridViewNames())
    if (QHeaderView* l_Header = ColumnHeader(this, l_View)) LoadGridLayout(*l_Header, l_View, QStringLiteral("LoadGridSettings"));
}
