/*
 * Shows the identifier book's table in a sorted grid and runs the new, modify and delete commands
 * on it, each through the shared entry editor. The table's cursor and the grid's current row are
 * kept in step both ways: TakeGridRow runs before a command reads the cursor's row, and
 * ShowTableRow runs after it to select that row again. Modify and delete also rewrite the settings
 * row's connection device when it named the affected identifier. Every way of closing saves the
 * grid's column layout.
 */
#include "ui/SimIdentifiersDlg.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "base/Logger.h"
#include "base/MainWindowInterface.h"
#include "model/MainDM.h"
#include "model/TextBuffer.h"
#include "ui/DataGrid.h"
#include "ui/DialogParts.h"
#include "ui/FormPosition.h"
#include "ui/GridLayoutFile.h"
#include "ui/MessageDlg.h"
#include "ui/OperationBracket.h"
#include "ui/SimIdentifierEditDlg.h"

namespace {
constexpr int c_GridWidth = 460;
constexpr int c_GridHeight = 280;
}  // namespace

TfrmSimIdentifiersDlg::TfrmSimIdentifiersDlg(QWidget* _Parent, TdmMain& _DataModule, TfrmSimIdentifierEditDlg& _Editor)
    : QDialog(_Parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_Data(_DataModule),
      m_Editor(_Editor) {
  setObjectName(SectionName);
  setModal(true);
  setWindowTitle(QStringLiteral("SIM azonosítók"));
  m_gtvSims = new TDataGrid(GridViewName, this);
  m_gtvSims->setMinimumSize(c_GridWidth, c_GridHeight);
  // The grid shows LABEL and ID, sorted by LABEL through a proxy, so grid rows and table rows
  // differ in order. TakeGridRow and ShowTableRow map between them through that proxy.
  m_gtvSims->Bind(_DataModule.mdSimIdentifiers,
                  {{_DataModule.SimIdentifiers.LABEL}, {_DataModule.SimIdentifiers.ID}},
                  _DataModule.SimIdentifiers.LABEL, Qt::AscendingOrder);
  LoadGridLayout(*m_gtvSims->horizontalHeader(), GridViewName, QStringLiteral("LoadGridSettings"));
  // Moving the grid's current row moves the table cursor with it.
  connect(m_gtvSims->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { TakeGridRow(); });
  connect(m_gtvSims, &QAbstractItemView::doubleClicked, this, [this] { btnModifyClick(); });

  // Enter in the grid closes the list; it never starts a command.
  m_btnNew = DialogButton(this, "btnNew", QStringLiteral("Új"), bdNoAutoDefault);
  m_btnModify = DialogButton(this, "btnModify", QStringLiteral("Módosítás"), bdNoAutoDefault);
  m_btnDelete = DialogButton(this, "btnDelete", QStringLiteral("Törlés"), bdNoAutoDefault);
  m_btnClose = DialogButton(this, "btnClose", QStringLiteral("Bezárás"), bdNoAutoDefault);
  m_btnClose->setDefault(true);
  connect(m_btnNew, &QPushButton::clicked, this, [this] { btnNewClick(); });
  connect(m_btnModify, &QPushButton::clicked, this, [this] { btnModifyClick(); });
  connect(m_btnDelete, &QPushButton::clicked, this, [this] { btnDeleteClick(); });
  connect(m_btnClose, &QPushButton::clicked, this, &QDialog::reject);

  m_ppmSims = new QMenu(this);
  connect(AddAction("actNew", QStringLiteral("Új")), &QAction::triggered, this, [this] { btnNewClick(); });
  connect(AddAction("actModify", QStringLiteral("Módosítás")), &QAction::triggered, this, [this] { btnModifyClick(); });
  connect(AddAction("actDelete", QStringLiteral("Törlés")), &QAction::triggered, this, [this] { btnDeleteClick(); });
  m_ppmSims->addSeparator();
  m_actBestFit = AddAction("actBestFit", QStringLiteral("Optimális oszlopszélesség"));
  // Best fit turns automatic width off first; otherwise stretch mode would override the sizes
  // taken from the contents.
  connect(m_actBestFit, &QAction::triggered, this, [this] {
    SetAutoWidth(false);
    m_gtvSims->resizeColumnsToContents();
  });
  m_actAutoWidth = AddAction("actAutoWidth", QStringLiteral("Automatikus oszlopszélesség"));
  m_actAutoWidth->setCheckable(true);
  // The check mark drives the mode directly. SetAutoWidth only calls setChecked when the state
  // differs.
  connect(m_actAutoWidth, &QAction::toggled, this, [this](bool _On) { SetAutoWidth(_On); });
  m_gtvSims->setContextMenuPolicy(Qt::CustomContextMenu);
  // The requested position is in viewport coordinates, so it is mapped to global through the
  // viewport before the menu pops up.
  connect(m_gtvSims, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& _At) { m_ppmSims->popup(m_gtvSims->viewport()->mapToGlobal(_At)); });

  auto* l_Buttons = new QVBoxLayout;
  for (QPushButton* l_Command : {m_btnNew, m_btnModify, m_btnDelete}) l_Buttons->addWidget(l_Command);
  l_Buttons->addStretch();
  l_Buttons->addWidget(m_btnClose);
  auto* l_Layout = new QHBoxLayout(this);
  l_Layout->addWidget(m_gtvSims, 1);
  l_Layout->addLayout(l_Buttons);
  l_Layout->setSizeConstraint(QLayout::SetFixedSize);
}

QAction* TfrmSimIdentifiersDlg::AddAction(const char* _Name, const QString& _Text) {
  auto* l_Action = new QAction(_Text, this);
  l_Action->setObjectName(QString::fromLatin1(_Name));
  m_ppmSims->addAction(l_Action);
  return l_Action;
}

void TfrmSimIdentifiersDlg::ShowModal() {
  // The bracket is held for the whole of exec and is released only when the list closes.
  const TOperationBracket l_Bracket(MainWindow());
  exec();
}

void TfrmSimIdentifiersDlg::showEvent(QShowEvent* _Event) {
  adjustSize();
  CentreForm(this);
  QDialog::showEvent(_Event);
  // This runs after the base class has shown the dialog, so the grid opens on the table's current
  // record.
  ShowTableRow();
  m_gtvSims->setFocus(Qt::OtherFocusReason);
}

void TfrmSimIdentifiersDlg::done(int _Result) {
  QString l_Error;
  // A failed layout save is only logged; the dialog still closes with the given result.
  if (!SaveGridLayout(*m_gtvSims->horizontalHeader(), GridViewName, &l_Error))
    Log(ltError, QStringLiteral("SaveGridSettings # Failed"), l_Error);
  QDialog::done(_Result);
}

void TfrmSimIdentifiersDlg::TakeGridRow() {
  const QModelIndex l_Current = m_gtvSims->currentIndex();
  // With no current index, for example on an empty grid, the cursor stays where it was.
  if (!l_Current.isValid()) return;
  // The grid's model has one row per table row, in the table's order.
  m_Data.mdSimIdentifiers.SetRecNo(m_gtvSims->Proxy()->mapToSource(l_Current).row() + 1);
}

void TfrmSimIdentifiersDlg::ShowTableRow() {
  const TMemTable& l_Table = m_Data.mdSimIdentifiers;
  QAbstractItemModel* l_Source = m_gtvSims->Proxy()->sourceModel();
  // A RecNo of 0 or below means there is no current record, and nothing is selected.
  if (l_Table.RecNo() <= 0 || l_Source == nullptr) return;
  // This is the reverse of TakeGridRow: record 3 is source row 2, mapped to wherever the sort
  // placed it in the grid.
  const QModelIndex l_Row = m_gtvSims->Proxy()->mapFromSource(l_Source->index(l_Table.RecNo() - 1, 0));
  if (l_Row.isValid()) m_gtvSims->setCurrentIndex(l_Row);
}

void TfrmSimIdentifiersDlg::btnNewClick() {
  TMemTable& l_Table = m_Data.mdSimIdentifiers;
  // If Append fails, no row is open, so there is nothing to cancel.
  if (!l_Table.Append()) return;
  // Post runs only after "Rendben". A cancelled editor or a failed post falls through to Cancel,
  // which drops the appended row.
  if (m_Editor.EditRow(m_Data.SimIdentifiers) && l_Table.Post()) {
    ShowTableRow();
    return;
  }
  l_Table.Cancel();
}

void TfrmSimIdentifiersDlg::btnModifyClick() {
  TMemTable& l_Table = m_Data.mdSimIdentifiers;
  if (l_Table.IsEmpty()) return;
  // The cursor is moved to the grid's row before the old id is read, so the id belongs to the row
  // being edited.
  TakeGridRow();
  const QString l_OldId = m_Data.SimIdentifiers.ID.AsString();
  if (!l_Table.Edit()) return;
  // Whether the editor was cancelled or the post failed, the row returns to its previous values.
  if (!m_Editor.EditRow(m_Data.SimIdentifiers) || !l_Table.Post()) {
    l_Table.Cancel();
    return;
  }
  // The connection keeps the identifier it had chosen under its new id and name.
  if (!l_OldId.isEmpty() && m_Data.Settings.CONNECTION_DEVICE.AsString() == l_OldId)
    SetConnectionDevice(m_Data.SimIdentifiers.ID.AsString());
  ShowTableRow();
}

void TfrmSimIdentifiersDlg::btnDeleteClick() {
  TMemTable& l_Table = m_Data.mdSimIdentifiers;
  if (l_Table.IsEmpty()) return;
  TakeGridRow();
  // Nothing is deleted unless the query is answered Yes.
  if (ShowQuery(this, TextBuffer().Text(QStringLiteral("pnlDeleteSimQuestion"))) != mrYes) return;
  // The id is read before Delete, while the cursor is still on the row being deleted.
  const QString l_DeletedId = m_Data.SimIdentifiers.ID.AsString();
  if (!l_Table.Delete()) return;
  // The choice is cleared when the book became empty or when the deleted row was the chosen one.
  if (l_Table.IsEmpty() || m_Data.Settings.CONNECTION_DEVICE.AsString() == l_DeletedId) SetConnectionDevice(QString());
  ShowTableRow();
}

// The choice of the connection page, written as the page writes it: the settings row is
// kept in edit state between changes, and the pair of id and name follows the book.
void TfrmSimIdentifiersDlg::SetConnectionDevice(const QString& _Id) {
  TMemTable& l_Settings = m_Data.mdSettings;
  // An inactive settings table, or one that cannot enter edit state, leaves the choice unchanged.
  // A row already in edit state is used as it is.
  if (!l_Settings.Active() || (!l_Settings.IsEditing() && !l_Settings.Edit())) return;
  TMemField l_Device = m_Data.Settings.CONNECTION_DEVICE;
  // An empty id clears the field rather than storing an empty string.
  if (_Id.isEmpty()) l_Device.Clear();
  else l_Device.SetAsString(_Id);
  // Post stores the choice, and Edit then reopens the row so it stays in edit state for the
  // connection page.
  l_Settings.Post();
  l_Settings.Edit();
}

void TfrmSimIdentifiersDlg::SetAutoWidth(bool _On) {
  // The menu check is brought in line when the call comes from Best fit. When the call comes from
  // the toggled handler it already matches.
  if (m_actAutoWidth->isChecked() != _On) m_actAutoWidth->setChecked(_On);
  // Stretch spreads the columns over the grid's width. Interactive mode lets the user size them,
  // with the last column filling what is left.
  m_gtvSims->horizontalHeader()->setSectionResizeMode(_On ? QHeaderView::Stretch : QHeaderView::Interactive);
  if (!_On) m_gtvSims->horizontalHeader()->setStretchLastSection(true);
}
