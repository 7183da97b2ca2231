/*
 * Builds a fresh popup each time the grid asks for one: actions that mirror the page's buttons and
 * click them, then the column-width actions and, once OfferLogToFile has run, the log switch. The
 * width and log actions belong to the grid and are reused by every popup; Build only refreshes
 * their ticks. FitColumns and SetAutoWidth act on a table's horizontal header or a tree's header
 * and do nothing for other views.
 */
#include "ui/GridContextMenu.h"

#include <QAbstractButton>
#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>
#include <QTreeView>

#include "ui/CommandKeys.h"

TGridContextMenu::TGridContextMenu(QAbstractItemView* _Grid, std::vector<QAbstractButton*> _Commands)
    : QObject(_Grid), m_Grid(_Grid), m_Commands(std::move(_Commands)) {
  m_actFitColumns = new QAction(QStringLiteral("Optimális oszlopszélesség"), m_Grid);
  m_actFitColumns->setObjectName(QStringLiteral("actFitColumns"));
  connect(m_actFitColumns, &QAction::triggered, this, [this] { FitColumns(); });
  m_actAutoWidth = new QAction(QStringLiteral("Automatikus oszlopszélesség"), m_Grid);
  m_actAutoWidth->setObjectName(QStringLiteral("actAutoWidth"));
  m_actAutoWidth->setCheckable(true);
  connect(m_actAutoWidth, &QAction::toggled, this, [this](bool _On) { SetAutoWidth(_On); });
  // With CustomContextMenu the grid emits customContextMenuRequested with a viewport position,
  // which is mapped to the screen below.
  m_Grid->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(m_Grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& _At) {
    QMenu* l_Menu = Build();
    // Each popup deletes itself once closed, so repeated right-clicks do not pile up menus; the
    // shared actions survive because the grid owns them.
    l_Menu->setAttribute(Qt::WA_DeleteOnClose);
    l_Menu->popup(m_Grid->viewport()->mapToGlobal(_At));
  });
}

void TGridContextMenu::OfferLogToFile(std::function<bool()> _IsOn, std::function<void(bool)> _Switch) {
  m_LogIsOn = std::move(_IsOn);
  m_actLogToFile = new QAction(QStringLiteral("Logolás fájlba"), m_Grid);
  m_actLogToFile->setObjectName(QStringLiteral("actLogToFile"));
  m_actLogToFile->setCheckable(true);
  // Only the user's choice switches it, not the tick set as the menu opens.
  connect(m_actLogToFile, &QAction::triggered, this, [l_Switch = std::move(_Switch)](bool _On) { l_Switch(_On); });
}

QMenu* TGridContextMenu::Build() {
  auto* l_Menu = new QMenu(m_Grid);
  l_Menu->setObjectName(m_Grid->objectName() + QStringLiteral("Menu"));
  for (QAbstractButton* l_Button : m_Commands) {
    // Commands the page does not offer are null entries and are skipped.
    if (l_Button == nullptr) continue;
    QAction* l_Action = l_Menu->addAction(l_Button->icon(), l_Button->text());
    l_Action->setShortcut(CommandKeyOf(l_Button));
    // Desktops that hide the keys of context menus by default would hide them here too.
    l_Action->setShortcutVisibleInContextMenu(true);
    l_Action->setEnabled(l_Button->isEnabled());
    // The action clicks the button itself, so the button's own handlers do the work.
    connect(l_Action, &QAction::triggered, l_Button, &QAbstractButton::click);
  }
  // The separator appears only when at least one command was added.
  if (!l_Menu->isEmpty()) l_Menu->addSeparator();
  l_Menu->addAction(m_actFitColumns);
  // setChecked emits toggled only when the tick changes, and that re-applies the same m_AutoWidth
  // through SetAutoWidth.
  m_actAutoWidth->setChecked(m_AutoWidth);
  l_Menu->addAction(m_actAutoWidth);
  if (m_actLogToFile != nullptr) {
    l_Menu->addSeparator();
    // The state is asked anew on each opening; setChecked emits no triggered, so this tick never
    // switches logging.
    m_actLogToFile->setChecked(m_LogIsOn());
    l_Menu->addAction(m_actLogToFile);
  }
  return l_Menu;
}

void TGridContextMenu::FitColumns() {
  if (auto* l_Table = qobject_cast<QTableView*>(m_Grid))
    l_Table->resizeColumnsToContents();
  else if (auto* l_Tree = qobject_cast<QTreeView*>(m_Grid))
    for (int l_Column = 0; l_Column < l_Tree->header()->count(); ++l_Column) l_Tree->resizeColumnToContents(l_Column);
}

// ResizeToContents keeps every section at its content's width; Interactive gives the widths back
// to the user.
void TGridContextMenu::SetAutoWidth(bool _On) {
  m_AutoWidth = _On;
  if (QHeaderView* l_Header = Header())
    l_Header->setSectionResizeMode(_On ? QHeaderView::ResizeToContents : QHeaderView::Interactive);
}

QHeaderView* TGridContextMenu::Header() const {
  if (auto* l_Table = qobject_cast<QTableView*>(m_Grid)) return l_Table->horizontalHeader();
  if (auto* l_Tree = qobject_cast<QTreeView*>(m_Grid)) return l_Tree->header();
  return nullptr;
}
