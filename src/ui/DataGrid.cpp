/*
 * A read-only table view (TDataGrid) with a filter row in its column header (TFilterHeader).
 * TDataGrid wraps the table in a TMemTableModel, puts a TGridFilterProxy over it, and lets the
 * header build one line edit per column in its own viewport, under the captions. Typing in a cell
 * sets that column's filter on the proxy. The proxy's row, reset and layout signals then refresh
 * the footer count and the filter-box text. The header reserves room for the row in sizeHint and
 * paints captions only in the upper part. A prompt label covers the row while no filter stands and
 * no cell is being edited.
 */
#include "ui/DataGrid.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include "model/MemTable.h"
#include "model/MemTableModel.h"
#include "model/TextBuffer.h"

namespace {
// Text key of the prompt across the filter row. The header constructor reads it through
// TextBuffer, and TDataGrid::Localize reads it again.
const QString c_PromptName = QStringLiteral("pnlMessage2");
const QString c_NoDataName = QStringLiteral("pnlNoData");
// Inset in pixels for the label indents. It is also added twice to the font height to give the
// filter row and the grid rows their height; a 16-pixel font gives 16 + 2*4 = 24.
constexpr int c_TextMargin = 4;
}  // namespace

// ---- TFilterHeader

TFilterHeader::TFilterHeader(QWidget* _Parent) : QHeaderView(Qt::Horizontal, _Parent) {
  setSectionsClickable(true);
  // Sections may be reordered, so cells are placed by sectionViewportPosition, which follows the
  // visual order.
  setSectionsMovable(true);
  setHighlightSections(false);
  // Unnamed, like the footer: the window's translated texts must not lay a remembered
  // text over what the grid computes.
  m_Prompt = new QLabel(viewport());
  m_Prompt->setIndent(c_TextMargin);
  m_Prompt->setForegroundRole(QPalette::PlaceholderText);
  m_Prompt->setAutoFillBackground(true);
  m_Prompt->setBackgroundRole(QPalette::Base);
  m_Prompt->setCursor(Qt::IBeamCursor);
  // The header watches the prompt's events so that a press on it can open the row (see
  // eventFilter).
  m_Prompt->installEventFilter(this);
  SetPromptText(TextBuffer().Text(c_PromptName));
  // Any change in section size, order or header geometry places the cells again. A change in
  // section count rebuilds them, because each cell belongs to one logical column.
  connect(this, &QHeaderView::sectionResized, this, &TFilterHeader::PlaceFilterRow);
  connect(this, &QHeaderView::sectionMoved, this, &TFilterHeader::PlaceFilterRow);
  connect(this, &QHeaderView::geometriesChanged, this, &TFilterHeader::PlaceFilterRow);
  connect(this, &QHeaderView::sectionCountChanged, this, [this] { BuildCells(); });
}

// SetProxy triggers the rebuild so that cells exist for the proxy's columns. Until a proxy is set,
// BuildCells leaves every slot null.
void TFilterHeader::SetProxy(TGridFilterProxy* _Proxy) {
  m_Proxy = _Proxy;
  BuildCells();
}

void TFilterHeader::BuildCells() {
  // count() may lay the header out, which announces the new count and so comes back here.
  if (m_Building) return;
  // The flag is raised only around count(). The re-entrant call from the count signal therefore
  // returns at once, and the outer call does the rebuild.
  m_Building = true;
  const int l_Count = count();
  m_Building = false;
  // The old cells are deleted and rebuilt from scratch, and their connections go with them. A
  // typed filter survives because each new cell starts from the proxy's stored filter.
  for (QLineEdit* l_Cell : m_Cells) delete l_Cell;
  // One slot per logical column, so FilterCell can index by column. A null slot is a column
  // without a cell.
  m_Cells.assign(l_Count, nullptr);
  if (m_Proxy == nullptr) return;
  for (int l_Column = 0; l_Column < l_Count; ++l_Column) {
    const TGridColumn* l_Grid = m_Proxy->ColumnAt(l_Column);
    // Columns the proxy does not describe, and check-box columns, get no cell.
    if (l_Grid == nullptr || l_Grid->Kind == gcCheck) continue;
    auto* l_Cell = new QLineEdit(viewport());
    l_Cell->setObjectName(QStringLiteral("edtFilter") + l_Grid->Field.Name());
    l_Cell->setFrame(false);
    l_Cell->setText(m_Proxy->ColumnFilter(l_Column));
    l_Cell->installEventFilter(this);
    connect(l_Cell, &QLineEdit::textChanged, this,
            [this, l_Column](const QString& _Text) { m_Proxy->SetColumnFilter(l_Column, _Text); });
    m_Cells[l_Column] = l_Cell;
  }
  PlaceFilterRow();
}

QLineEdit* TFilterHeader::FilterCell(int _Column) const {
  // Out-of-range indexes give null. This includes the -1 that logicalIndexAt returns for a point
  // past the last section.
  return _Column >= 0 && _Column < static_cast<int>(m_Cells.size()) ? m_Cells[_Column] : nullptr;
}

void TFilterHeader::SetPromptText(const QString& _Text) { m_Prompt->setText(_Text); }

// The plain header height, where captions are painted. The filter row starts right below it.
int TFilterHeader::CaptionHeight() const { return QHeaderView::sizeHint().height(); }

int TFilterHeader::RowHeight() const { return fontMetrics().height() + 2 * c_TextMargin; }

// Without the extra RowHeight, the cells placed at CaptionHeight would lie outside the header and
// not be seen.
QSize TFilterHeader::sizeHint() const {
  QSize l_Size = QHeaderView::sizeHint();
  l_Size.setHeight(l_Size.height() + RowHeight());
  return l_Size;
}

void TFilterHeader::PlaceFilterRow() {
  const int l_Top = CaptionHeight();
  const int l_Height = RowHeight();
  // The prompt shows only when a proxy is set, no column filter stands and no cell is being
  // edited. Otherwise the cells show instead.
  const bool l_Prompt = m_Proxy != nullptr && !m_Proxy->HasFilter() && !m_Editing;
  // The prompt spans the whole viewport width, so it covers every cell while visible.
  m_Prompt->setGeometry(0, l_Top, viewport()->width(), l_Height);
  m_Prompt->setVisible(l_Prompt);
  for (int l_Column = 0; l_Column < static_cast<int>(m_Cells.size()); ++l_Column) {
    QLineEdit* l_Cell = m_Cells[l_Column];
    if (l_Cell == nullptr) continue;
    // The position follows visual order and horizontal scroll. The width is one pixel less than
    // the section so the divider between sections stays visible.
    l_Cell->setGeometry(sectionViewportPosition(l_Column), l_Top, sectionSize(l_Column) - 1, l_Height);
    // Cells of hidden columns stay hidden even while the prompt is off.
    l_Cell->setVisible(!l_Prompt && !isSectionHidden(l_Column));
  }
}

bool TFilterHeader::eventFilter(QObject* _Watched, QEvent* _Event) {
  // A press on the prompt is always consumed. It aims at the cell under the click's x position;
  // past the last section or over a check-box column there is no such cell, and the loop below
  // takes the first visible cell in visual order.
  if (_Watched == m_Prompt && _Event->type() == QEvent::MouseButtonPress) {
    const int l_X = static_cast<QMouseEvent*>(_Event)->position().toPoint().x();
    QLineEdit* l_Target = FilterCell(logicalIndexAt(l_X));
    // Under a check-box column the first filter cell shown takes the focus.
    for (int l_Visual = 0; l_Target == nullptr && l_Visual < count(); ++l_Visual) {
      const int l_Column = logicalIndex(l_Visual);
      if (!isSectionHidden(l_Column)) l_Target = FilterCell(l_Column);
    }
    if (l_Target != nullptr) {
      // m_Editing is set before placing the row, so the prompt hides and the cell is visible when
      // it receives the focus.
      m_Editing = true;
      PlaceFilterRow();
      l_Target->setFocus(Qt::MouseFocusReason);
    }
    return true;
  }
  // Focus-out from any watched cell re-evaluates the row. Moving from one cell to another keeps it
  // open; leaving to any other widget brings the prompt back if no filter stands.
  if (_Event->type() == QEvent::FocusOut) {
    // By now the focus has its new owner: the row stays open while one of its cells has it.
    const QWidget* l_Focus = QApplication::focusWidget();
    m_Editing = l_Focus != nullptr && std::find(m_Cells.begin(), m_Cells.end(), l_Focus) != m_Cells.end();
    PlaceFilterRow();
  } else if (_Event->type() == QEvent::FocusIn && !m_Editing) {
    m_Editing = true;
    PlaceFilterRow();
  }
  return QHeaderView::eventFilter(_Watched, _Event);
}

void TFilterHeader::paintSection(QPainter* _Painter, const QRect& _Rect, int _Section) const {
  // Each section is painted only down to CaptionHeight, leaving the rest of its rectangle to the
  // filter cells.
  QHeaderView::paintSection(_Painter, QRect(_Rect.x(), _Rect.y(), _Rect.width(), CaptionHeight()), _Section);
}

bool TFilterHeader::viewportEvent(QEvent* _Event) {
  // The base class handles the resize first, so viewport()->width() is already current when the
  // prompt is stretched across it.
  const bool l_Result = QHeaderView::viewportEvent(_Event);
  if (_Event->type() == QEvent::Resize) PlaceFilterRow();
  return l_Result;
}

// ---- TDataGrid

namespace {

// Rows with colours of their own draw their check boxes and text in those colours, so a
// dark theme does not paint dark boxes onto a light row.
class TRowColourDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;

protected:
  // The palette changes only when the model gives the cell a background colour. Base, window and
  // button then all take that colour, so check boxes and fills match the row. The text roles take
  // the foreground colour only when one is given. Rows with no background keep the theme palette.
  void initStyleOption(QStyleOptionViewItem* _Option, const QModelIndex& _Index) const override {
    QStyledItemDelegate::initStyleOption(_Option, _Index);
    const QVariant l_Background = _Index.data(Qt::BackgroundRole);
    const QVariant l_Text = _Index.data(Qt::ForegroundRole);
    if (!l_Background.isValid()) return;
    const QColor l_Row = l_Background.value<QColor>();
    for (const QPalette::ColorRole l_Role : {QPalette::Base, QPalette::Window, QPalette::Button})
      _Option->palette.setColor(l_Role, l_Row);
    if (l_Text.isValid())
      for (const QPalette::ColorRole l_Role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        _Option->palette.setColor(l_Role, l_Text.value<QColor>());
  }
};

// Widths a new grid starts with, before any stored layout: room for the caption and
// for up to this many characters of the field.
constexpr int c_DefaultColumnChars = 20;
constexpr int c_HeaderPadding = 28;  // the sort mark and the section's margins

}  // namespace

TDataGrid::TDataGrid(const QString& _ViewName, QWidget* _Parent) : QTableView(_Parent) {
  setObjectName(_ViewName);
  // The filter header replaces the default one before any model is set, so every later header call
  // reaches TFilterHeader.
  m_Header = new TFilterHeader(this);
  setHorizontalHeader(m_Header);
  m_Proxy = new TGridFilterProxy(this);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setWordWrap(false);
  setItemDelegate(new TRowColourDelegate(this));
  verticalHeader()->hide();
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 2 * c_TextMargin);
  m_Header->setStretchLastSection(true);
  m_Header->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(m_Header, &QWidget::customContextMenuRequested, this, [this](const QPoint& _At) {
    QMenu* l_Menu = BuildColumnMenu(this);
    l_Menu->setAttribute(Qt::WA_DeleteOnClose);
    l_Menu->popup(m_Header->mapToGlobal(_At));
  });
  // Horizontal scrolling moves sections without resizing them, which sends no header signal. The
  // cells are re-placed here instead.
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, m_Header, &TFilterHeader::PlaceFilterRow);
  // Footer and filter box are children of the grid's parent, not of the grid, so the page can lay
  // them out below the table. Both start hidden.
  m_Footer = new QLabel(_Parent);
  m_FilterBox = new QLabel(_Parent);
  m_FilterBox->setIndent(c_TextMargin);
  m_FilterBox->setWordWrap(true);
  m_FilterBox->setTextFormat(Qt::PlainText);
  m_FilterBox->hide();
  m_Footer->setIndent(c_TextMargin);
  m_Footer->hide();
  // Any change in the proxy's rows refreshes the footer count and the filter box.
  for (auto l_Signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
    connect(m_Proxy, l_Signal, this, &TDataGrid::ShowCount);
  connect(m_Proxy, &QAbstractItemModel::modelReset, this, &TDataGrid::ShowCount);
  connect(m_Proxy, &QAbstractItemModel::layoutChanged, this, &TDataGrid::ShowCount);
  // Localize fills in the no-data text and the prompt text for the current language.
  Localize();
}

TDataGrid::~TDataGrid() = default;

void TDataGrid::Bind(TMemTable& _Table, const std::vector<TGridColumn>& _Columns, const TMemField& _SortField,
                     Qt::SortOrder _Order) {
  // Sorting is off while the model and columns are set up. Turning it back on at the end sorts
  // once, by the indicator set just before.
  setSortingEnabled(false);
  m_Model = new TMemTableModel(&_Table, this);
  m_Model->SetReadOnly(true);
  m_Proxy->SetColumns(m_Model, _Columns);
  setModel(m_Proxy);
  // SetProxy rebuilds the filter cells for the new columns.
  m_Header->SetProxy(m_Proxy);
  // Every column starts out offered in the header menu.
  m_NotOffered.assign(m_Proxy->columnCount(), false);
  // Each listed column is moved to its index in _Columns. Columns the proxy cannot find (-1) are
  // skipped. For [B, A], B goes to visual 0, then A to visual 1.
  for (int l_Visual = 0; l_Visual < static_cast<int>(_Columns.size()); ++l_Visual) {
    const int l_Column = m_Proxy->ColumnOf(_Columns[l_Visual].Field);
    if (l_Column >= 0) m_Header->moveSection(m_Header->visualIndex(l_Column), l_Visual);
  }
  const QFontMetrics l_Metrics(font());
  for (const TGridColumn& l_Column : _Columns) {
    const int l_Section = m_Proxy->ColumnOf(l_Column.Field);
    if (l_Section < 0) continue;
    // Starting width is the larger of caption width and content width, plus padding. A string
    // field of size 8 at an average character width of 7 gives 56. Against a 90-pixel caption that
    // yields 90 + 28 = 118. Non-string fields assume 20 characters; check-box columns count only
    // the caption.
    const int l_Caption = l_Metrics.horizontalAdvance(m_Proxy->headerData(l_Section, Qt::Horizontal).toString());
    int l_Content = 0;
    if (l_Column.Kind != gcCheck) {
      // A lookup shows the looked-up text, not the code.
      const TMemField& l_Shown = l_Column.Kind == gcLookup ? l_Column.LookupText : l_Column.Field;
      const int l_Chars =
          l_Shown.Type() == ftString ? std::min(l_Shown.Size(), c_DefaultColumnChars) : c_DefaultColumnChars;
      l_Content = l_Chars * l_Metrics.averageCharWidth();
    }
    m_Header->resizeSection(l_Section, std::max(l_Caption, l_Content) + c_HeaderPadding);
  }
  m_Header->setSortIndicator(m_Proxy->ColumnOf(_SortField), _Order);
  setSortingEnabled(true);
  // ShowCount brings the footer and the filter box in line with the new rows.
  ShowCount();
}

int TDataGrid::ColumnOf(const TMemField& _Field) const { return m_Proxy->ColumnOf(_Field); }

void TDataGrid::SetFooterShown(bool _Shown) {
  m_FooterShown = _Shown;
  m_Footer->setVisible(_Shown);
  // The footer text is updated only while shown, so showing it refreshes the count at once.
  ShowCount();
}

void TDataGrid::ShowCount() {
  if (m_FooterShown) m_Footer->setText(QString::number(m_Proxy->rowCount()));
  ShowFilterBox();
}

void TDataGrid::SetFilterBoxAllowed(bool _Allowed) {
  m_FilterBoxAllowed = _Allowed;
  ShowFilterBox();
}

// Collects one condition per column with typed text, in visual order, as "caption LIKE '*text'",
// joined with AND. Filters "ab" under "Név" and "3" under "Kód" give "Név LIKE '*ab' AND Kód LIKE
// '*3'". The text is always updated, but shown only when allowed and non-empty.
void TDataGrid::ShowFilterBox() {
  QStringList l_Conditions;
  for (int l_Visual = 0; l_Visual < m_Header->count(); ++l_Visual) {
    const int l_Column = m_Header->logicalIndex(l_Visual);
    const QString l_Typed = m_Proxy->ColumnFilter(l_Column);
    if (!l_Typed.isEmpty())
      l_Conditions << QStringLiteral("%1 LIKE '*%2'").arg(m_Proxy->headerData(l_Column, Qt::Horizontal).toString(),
                                                         l_Typed);
  }
  m_FilterBox->setText(l_Conditions.join(QStringLiteral(" AND ")));
  m_FilterBox->setVisible(m_FilterBoxAllowed && !l_Conditions.isEmpty());
}

void TDataGrid::SetColumnOffered(const TMemField& _Field, bool _Offered) {
  const int l_Column = ColumnOf(_Field);
  if (l_Column < 0 || l_Column >= static_cast<int>(m_NotOffered.size())) return;
  // Nothing to do when both the offered flag and the hidden state already match. This also avoids
  // re-placing the row needlessly.
  if (m_NotOffered[l_Column] == !_Offered && isColumnHidden(l_Column) == !_Offered) return;
  m_NotOffered[l_Column] = !_Offered;
  // A column that is no longer offered is also hidden. Offering it again shows it.
  setColumnHidden(l_Column, !_Offered);
  m_Header->PlaceFilterRow();
}

bool TDataGrid::ColumnOffered(int _Column) const {
  return _Column >= 0 && _Column < static_cast<int>(m_NotOffered.size()) && !m_NotOffered[_Column];
}

QMenu* TDataGrid::BuildColumnMenu(QWidget* _Parent) {
  auto* l_Menu = new QMenu(_Parent);
  l_Menu->setObjectName(objectName() + QStringLiteral("Columns"));
  // Counts the columns that are offered and visible. The entry of the only such column is
  // disabled, so it cannot be unchecked.
  int l_Shown = 0;
  for (int l_Column = 0; l_Column < m_Proxy->columnCount(); ++l_Column)
    if (ColumnOffered(l_Column) && !isColumnHidden(l_Column)) ++l_Shown;
  for (int l_Visual = 0; l_Visual < m_Header->count(); ++l_Visual) {
    const int l_Column = m_Header->logicalIndex(l_Visual);
    // Columns not offered get no menu entry at all.
    if (!ColumnOffered(l_Column)) continue;
    QAction* l_Action = l_Menu->addAction(m_Proxy->headerData(l_Column, Qt::Horizontal).toString());
    l_Action->setCheckable(true);
    l_Action->setChecked(!isColumnHidden(l_Column));
    // The last column shown stays: a grid without columns could not offer this menu.
    l_Action->setEnabled(isColumnHidden(l_Column) || l_Shown > 1);
    // The lambda captures the logical column, so the entry still toggles its own column after
    // sections are moved.
    connect(l_Action, &QAction::toggled, this, [this, l_Column](bool _Shown) {
      setColumnHidden(l_Column, !_Shown);
      m_Header->PlaceFilterRow();
    });
  }
  return l_Menu;
}

void TDataGrid::Localize() {
  m_NoDataText = TextBuffer().Text(c_NoDataName);
  m_Header->SetPromptText(TextBuffer().Text(c_PromptName));
  // Field labels follow the language too; the header asks for them again.
  if (m_Proxy->columnCount() > 0) emit m_Proxy->headerDataChanged(Qt::Horizontal, 0, m_Proxy->columnCount() - 1);
  // Triggers a repaint so the no-data text is drawn again in the new language.
  viewport()->update();
}

void TDataGrid::paintEvent(QPaintEvent* _Event) {
  QTableView::paintEvent(_Event);
  // The no-data text is drawn over the empty viewport whenever the proxy has no rows. That
  // includes a table whose rows are all filtered out.
  if (m_Proxy->rowCount() > 0) return;
  QPainter l_Painter(viewport());
  l_Painter.setPen(palette().color(QPalette::PlaceholderText));
  const QRect l_Area = viewport()->rect().adjusted(c_TextMargin, c_TextMargin, -c_TextMargin, -c_TextMargin);
  l_Painter.drawText(l_Area, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_NoDataText);
}

void LocalizeGrids(QWidget* _Window) {
  // findChildren searches all descendants, so grids nested on pages are reached as well.
  for (TDataGrid* l_Grid : _Window->findChildren<TDataGrid*>()) l_Grid->Localize();
}
