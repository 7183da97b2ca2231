/*
 * Builds the app-ID group box of the user dialog: a row of four command buttons, each mirrored by
 * a context-menu action, above a data grid bound to the module's app-ID table. Every command goes
 * through Run, which does nothing until Bind has set a data module, and which reports busy through
 * the dialog's handler for as long as the command runs. New and Modify open the shared app-ID
 * dialog over a row already appended or put into edit, then write that row or cancel it. Read and
 * Delete go straight to the record transfer calls. The grid's column layout is loaded on binding
 * and stored by SaveLayout.
 */
#include "ui/AppidList.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "base/Logger.h"
#include "model/MainDM.h"
#include "model/TextBuffer.h"
#include "transfer/DataTransferDlg.h"
#include "transfer/RecordFilters.h"
#include "ui/AppidOperationDlg.h"
#include "ui/DataGrid.h"
#include "ui/GridLayoutFile.h"
#include "ui/GroupCaptions.h"
#include "ui/MessageDlg.h"
#include "ui/RowBinder.h"

namespace {

const QString c_AppIdTable = QStringLiteral("APPIDS");
constexpr int c_GridMinimumWidth = 340;
constexpr int c_GridMinimumHeight = 150;

// Object names and caption of one command; the table is indexed by TAppidCommand, so its rows must
// keep the enum's order.
struct TCommandText {
  const char* Button;
  const char* Action;
  const char* Caption;
};
constexpr TCommandText c_Commands[TAppidList::acCount] = {
    {"btnAppidRead", "actAppidRead", "Olvasás"},
    {"btnAppidNew", "actAppidNew", "Új"},
    {"btnAppidModify", "actAppidModify", "Módosítás"},
    {"btnAppidDelete", "actAppidDelete", "Törlés"},
};

// Keeps the user dialog's controls disabled while a command runs, however it ends.
class TBusy {
public:
  // Holds a reference, not a copy, so the handler must outlive the guard; the member m_Busy used
  // in Run does. An empty handler is skipped at both ends.
  explicit TBusy(const std::function<void(bool)>& _Busy) : m_Busy(_Busy) {
    if (m_Busy) m_Busy(true);
  }
  // Runs on every way out of Run, so the controls are enabled again even after an early return or
  // an exception.
  ~TBusy() {
    if (m_Busy) m_Busy(false);
  }
  TBusy(const TBusy&) = delete;
  TBusy& operator=(const TBusy&) = delete;

private:
  const std::function<void(bool)>& m_Busy;
};

}  // namespace

TAppidList::TAppidList(QWidget* _Parent)
    : QGroupBox(FramedCaption(QStringLiteral("Kliens azonosítók (okostelefonos alkalmazás, programozó szoftver)")),
                _Parent) {
  setObjectName(QStringLiteral("lgAppids"));
  m_gtvAppids = new TDataGrid(ViewName, this);
  m_gtvAppids->setMinimumSize(c_GridMinimumWidth, c_GridMinimumHeight);
  m_gtvAppids->setContextMenuPolicy(Qt::CustomContextMenu);
  auto* l_Buttons = new QHBoxLayout;
  for (int l_Command = 0; l_Command < acCount; ++l_Command) {
    const TCommandText& l_Text = c_Commands[l_Command];
    auto* l_Button = new QPushButton(QString::fromUtf8(l_Text.Caption), this);
    l_Button->setObjectName(QString::fromLatin1(l_Text.Button));
    l_Button->setAutoDefault(false);
    auto* l_Action = new QAction(QString::fromUtf8(l_Text.Caption), this);
    l_Action->setObjectName(QString::fromLatin1(l_Text.Action));
    // The index is captured by value, so each button and its action keep their own command after
    // the loop moves on.
    const auto l_Run = [this, l_Command] { Run(static_cast<TAppidCommand>(l_Command)); };
    connect(l_Button, &QPushButton::clicked, this, l_Run);
    connect(l_Action, &QAction::triggered, this, l_Run);
    m_Buttons[l_Command] = l_Button;
    m_Actions[l_Command] = l_Action;
    l_Buttons->addWidget(l_Button);
  }
  l_Buttons->addStretch();
  // The buttons stand above the list: Tab reaches them first.
  setTabOrder(m_Buttons[acCount - 1], m_gtvAppids);
  m_actOptimalWidth = new QAction(QStringLiteral("Optimális oszlopszélesség"), this);
  m_actOptimalWidth->setObjectName(QStringLiteral("actOptimalWidth"));
  connect(m_actOptimalWidth, &QAction::triggered, m_gtvAppids, &QTableView::resizeColumnsToContents);
  m_actAutoWidth = new QAction(QStringLiteral("Automatikus oszlopszélesség"), this);
  m_actAutoWidth->setObjectName(QStringLiteral("actAutoWidth"));
  m_actAutoWidth->setCheckable(true);
  connect(m_actAutoWidth, &QAction::toggled, this, &TAppidList::SetAutoWidth);
  // The menu is built anew at each request and deletes itself when closed; the actions belong to
  // the group box, so they outlive every menu.
  connect(m_gtvAppids, &QWidget::customContextMenuRequested, this, [this](const QPoint& _At) {
    auto* l_Menu = new QMenu(this);
    l_Menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QAction* l_Action : m_Actions) l_Menu->addAction(l_Action);
    l_Menu->addSeparator();
    l_Menu->addAction(m_actOptimalWidth);
    l_Menu->addAction(m_actAutoWidth);
    l_Menu->popup(m_gtvAppids->viewport()->mapToGlobal(_At));
  });
  connect(m_gtvAppids, &QAbstractItemView::doubleClicked, this, [this] { Run(acModify); });

  auto* l_Layout = new QVBoxLayout(this);
  l_Layout->addLayout(l_Buttons);
  l_Layout->addWidget(m_gtvAppids);
}

void TAppidList::Bind(TdmMain& _DataModule) {
  // Binding the same module again returns here, so the grid is not rebound and the stored layout
  // is not loaded over the current column widths.
  if (m_DataModule == &_DataModule) return;
  m_DataModule = &_DataModule;
  const TAppidsFields& l_Appid = _DataModule.Appids;
  // Three columns, the name and two check columns, sorted by name in ascending order.
  m_gtvAppids->Bind(_DataModule.mdAppids, {{l_Appid.NAME}, {l_Appid.RING, gcCheck}, {l_Appid.PUSH_ERROR, gcCheck}},
                    l_Appid.NAME, Qt::AscendingOrder);
  LoadGridLayout(*m_gtvAppids->horizontalHeader(), ViewName, QStringLiteral("LoadGridSettings"));
}

void TAppidList::SaveLayout() {
  // Before any Bind no layout was ever loaded, so none is stored.
  if (m_DataModule == nullptr) return;
  QString l_Error;
  if (!SaveGridLayout(*m_gtvAppids->horizontalHeader(), ViewName, &l_Error))
    Log(ltError, QStringLiteral("SaveGridSettings # Failed"), l_Error);
}

void TAppidList::FitColumns() {
  QHeaderView* const l_Header = m_gtvAppids->horizontalHeader();
  // Only widens: a column already wider than its size hint keeps its width, and hidden columns are
  // left alone.
  for (int l_Column = 0; l_Column < l_Header->count(); ++l_Column)
    if (!l_Header->isSectionHidden(l_Column))
      l_Header->resizeSection(l_Column, std::max(l_Header->sectionSize(l_Column), l_Header->sectionSizeHint(l_Column)));
  // Example: a 300-pixel header, a 1-pixel frame on each side and a 16-pixel scroll bar give 318,
  // so the 340-pixel floor wins.
  const int l_Width =
      l_Header->length() + 2 * m_gtvAppids->frameWidth() + m_gtvAppids->verticalScrollBar()->sizeHint().width();
  m_gtvAppids->setMinimumWidth(std::max(c_GridMinimumWidth, l_Width));
}

void TAppidList::SetAutoWidth(bool _On) {
  m_gtvAppids->horizontalHeader()->setSectionResizeMode(_On ? QHeaderView::ResizeToContents : QHeaderView::Interactive);
  // The last column is set to stretch in both modes, so it always fills the remaining width.
  m_gtvAppids->horizontalHeader()->setStretchLastSection(true);
}

void TAppidList::Run(TAppidCommand _Command) {
  // Before Bind a command does nothing, and the busy handler is not called either.
  if (m_DataModule == nullptr) return;
  TBusy l_Busy(m_Busy);
  switch (_Command) {
    case acRead: Read(); break;
    case acNew: New(); break;
    case acModify: Modify(); break;
    case acDelete: Delete(); break;
    // acCount is not a command; it is listed so that the switch covers the whole enum.
    case acCount: break;
  }
}

bool TAppidList::TakeChosenRow() {
  QModelIndex l_Chosen = m_gtvAppids->currentIndex();
  // With no current cell, the first row of the view is taken, which is the first in the grid's
  // sort order.
  if (!l_Chosen.isValid()) l_Chosen = m_gtvAppids->model()->index(0, 0);
  if (!l_Chosen.isValid()) return false;
  // The grid shows the table through a proxy, so the view row is mapped back to the source row
  // first. SetRecNo is one-based: source row 0 becomes record 1.
  const QModelIndex l_Row = m_gtvAppids->Proxy()->mapToSource(l_Chosen);
  return l_Row.isValid() && m_DataModule->mdAppids.SetRecNo(l_Row.row() + 1);
}

void TAppidList::Read() {
  // The filter is built from the edited user's name. A refused filter shows its reason and leaves
  // the table untouched, because the reset comes only after this check.
  const TRecordFilter l_Filter = BuildAppidFilter(m_DataModule->User.NAME.AsString());
  if (l_Filter.IsRefused()) {
    ShowError(window(), l_Filter.m_Refusal);
    return;
  }
  m_DataModule->ResetAppids();
  ReadRecords(c_AppIdTable, l_Filter.m_Expression, tmNormal);
}

void TAppidList::New() {
  // Without a dialog no row is appended.
  if (m_Dialog == nullptr) return;
  m_DataModule->AppendAppIs();
  if (m_Dialog->Execute(StateInsert)) {
    m_DataModule->WriteAppId();
    return;
  }
  // A refused write has stored the new row: it goes again.
  m_DataModule->CancelAppidOperation(m_DataModule->mdAppids.State() != tsInsert);
}

void TAppidList::Modify() {
  if (m_Dialog == nullptr || !TakeChosenRow()) return;
  TMemTable& l_Appids = m_DataModule->mdAppids;
  // The snapshot is taken before Edit, so the values from before this showing can be put back.
  TRowSnapshot l_Before;
  l_Before.Take(l_Appids);
  l_Appids.Edit();
  if (m_Dialog->Execute(StateEdit)) {
    m_DataModule->WriteAppId();
    return;
  }
  m_DataModule->CancelAppidOperation(false);
  // A refused write has stored the changed values: the row gets its own back.
  if (m_Dialog->WriteAttempted()) l_Before.Restore(l_Appids);
}

void TAppidList::Delete() {
  if (!TakeChosenRow()) return;
  // Only a Yes answer goes on; any other answer leaves the row.
  if (ShowQuery(window(), TextBuffer().Text(QStringLiteral("pnlAppidDeleteConfirmation"))) != mrYes) return;
  // The local row is removed only after the record transfer reports the record deleted, so the
  // list keeps matching the module.
  if (DeleteRecord(c_AppIdTable, true)) m_DataModule->mdAppids.Delete();
}
