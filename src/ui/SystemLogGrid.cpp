/*
 * Lists the module's system-message table read-only, newest first. ConnectTable wraps the table in
 * a read-only TMemTableModel, puts a TSystemLogOrder over it and hands that proxy to the view. The
 * proxy orders every row by the ID field's numeric value, descending, and heads that column "#".
 * The grid owns both models and detaches the view before replacing or destroying them. It shows
 * only the ID, time, tag and message columns, in that order, and paints the no-data text while
 * there are no rows.
 */
#include "ui/SystemLogGrid.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <algorithm>
#include <QPainter>

#include "model/MainDMFields.h"
#include "model/MemTableModel.h"
#include "ui/GridTexts.h"

namespace {

// Room a cell takes beside its text.
constexpr int c_CellPadding = 16;

}  // namespace

// Sorted once here, descending on the ID column; dynamic sorting keeps rows added or changed later
// in that order without another sort call.
TSystemLogOrder::TSystemLogOrder(TMemTableModel& _Source, TSystemLogFields& _Fields, QObject* _Parent)
    : QSortFilterProxyModel(_Parent), m_Fields(_Fields) {
  setSourceModel(&_Source);
  setDynamicSortFilter(true);
  sort(m_Fields.ID.Index(), Qt::DescendingOrder);
}

// Whatever column the view sorts by, the rows stand by their running number.
bool TSystemLogOrder::lessThan(const QModelIndex& _Left, const QModelIndex& _Right) const {
  // lessThan gets source indexes, so their rows locate the ID cells in the source model. The
  // values are compared as 64-bit numbers from Qt::UserRole, so 10 sorts after 9 although "10" is
  // less than "9" as text.
  const int l_Id = m_Fields.ID.Index();
  const QAbstractItemModel* l_Source = sourceModel();
  return l_Source->index(_Left.row(), l_Id).data(Qt::UserRole).toLongLong() <
         l_Source->index(_Right.row(), l_Id).data(Qt::UserRole).toLongLong();
}

// Only the horizontal display text of the ID column changes; every other role and section comes
// from the source model.
QVariant TSystemLogOrder::headerData(int _Section, Qt::Orientation _Orientation, int _Role) const {
  if (_Orientation == Qt::Horizontal && _Role == Qt::DisplayRole && _Section == m_Fields.ID.Index())
    return QStringLiteral("#");
  return QSortFilterProxyModel::headerData(_Section, _Orientation, _Role);
}

// Sorting stays off in the view, so a header click never changes the proxy's fixed order.
TSystemLogGrid::TSystemLogGrid(QWidget* _Parent) : QTableView(_Parent) {
  setObjectName(QStringLiteral("gtvSystemLog"));
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSortingEnabled(false);
  setWordWrap(false);
  // Although hidden, the vertical header still sizes each row to its content.
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  horizontalHeader()->setStretchLastSection(true);
  horizontalHeader()->setSectionsMovable(true);
  horizontalHeader()->setSortIndicatorShown(false);
}

// The unique_ptr members are destroyed after this body but before the QTableView base, so the view
// releases the proxy first.
TSystemLogGrid::~TSystemLogGrid() {
  setModel(nullptr);
}

// The proxy keeps the source's column numbers, so once it exists a field's index is its column.
int TSystemLogGrid::ColumnOf(const TMemField& _Field) const { return m_Order ? _Field.Index() : -1; }

void TSystemLogGrid::ConnectTable(TMemTable& _Table, TSystemLogFields& _Fields) {
  // The view lets go of the old proxy before it is deleted, and the proxy is deleted before the
  // source model it refers to is replaced.
  setModel(nullptr);
  m_Order.reset();
  m_Source = std::make_unique<TMemTableModel>(&_Table);
  m_Source->SetReadOnly(true);
  m_Order = std::make_unique<TSystemLogOrder>(*m_Source, _Fields);
  setModel(m_Order.get());
  // The columns stand in the order "#", time, tag, message, whatever the table's order
  // (a stored layout may move them afterwards); any other field stays hidden.
  QHeaderView* l_Header = horizontalHeader();
  const TMemField* const l_Shown[] = {&_Fields.ID, &_Fields.TIME, &_Fields.TAG, &_Fields.MESSAGE};
  // Every column is hidden first, then the four listed ones are shown and moved to visual
  // positions 0 to 3. Each move looks up the current visual index, because earlier moves shift it.
  for (int l_Column = 0; l_Column < m_Order->columnCount(); ++l_Column) setColumnHidden(l_Column, true);
  int l_Visual = 0;
  for (const TMemField* l_Field : l_Shown) {
    setColumnHidden(l_Field->Index(), false);
    l_Header->moveSection(l_Header->visualIndex(l_Field->Index()), l_Visual++);
  }
  // Widths for the values the module writes, before there are any to measure.
  const QFontMetrics l_Metrics(font());
  // ID, time and tag each get the wider of their sample and header text plus c_CellPadding; the
  // message column, the last visible one, takes the stretch.
  const std::pair<const TMemField*, const char*> l_Widest[] = {
      {&_Fields.ID, "00000"}, {&_Fields.TIME, "00:00:00"}, {&_Fields.TAG, "<WWWWWWWW>"}};
  for (const auto& [l_Field, l_Sample] : l_Widest)
    setColumnWidth(l_Field->Index(), std::max(l_Metrics.horizontalAdvance(QString::fromLatin1(l_Sample)),
                                              l_Metrics.horizontalAdvance(model()->headerData(l_Field->Index(), Qt::Horizontal).toString())) +
                                         c_CellPadding);
}

void TSystemLogGrid::paintEvent(QPaintEvent* _Event) {
  QTableView::paintEvent(_Event);
  // Only a missing or empty model gets the no-data text, drawn on the viewport over the table's
  // own painting.
  if (model() != nullptr && model()->rowCount() > 0) return;
  QPainter l_Painter(viewport());
  DrawNoDataText(this, l_Painter);
}
