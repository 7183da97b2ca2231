/*
 * Builds the grouped localisation view and the filter row above it. TGroupHeaderDelegate paints
 * top-level rows as bold headings that show only the text after the first colon. TLocalizationTree
 * keeps every group spanned across the row and expanded after each model reset, and draws a
 * no-data text when the model has no top-level rows. TLocalizationGrid places one QLineEdit per
 * model column above the tree and passes each typed value to the model's SetFilter. It moves the
 * cells by hand whenever header sections resize or move, the view scrolls sideways, or the row
 * itself resizes.
 */
#include "ui/LocalizationGrid.h"

#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include "ui/GridTexts.h"
#include "ui/LocalizationGridModel.h"

namespace {

// Wide enough for the longest caption of the built-in texts before the user widens it.
constexpr int c_CaptionColumnWidth = 380;

// A group is a valid index with no valid parent, that is, a top-level row. An invalid index is
// never a group.
bool IsGroup(const QModelIndex& _Index) { return _Index.isValid() && !_Index.parent().isValid(); }

}  // namespace

QString GroupHeaderText(const QString& _GroupText) {
  // Only the first colon splits the text. "Group: Doors " gives "Doors", "A: b: c" gives "b: c",
  // and a text with no colon is only trimmed.
  const qsizetype l_Colon = _GroupText.indexOf(QLatin1Char(':'));
  return l_Colon < 0 ? _GroupText.trimmed() : _GroupText.mid(l_Colon + 1).trimmed();
}

QString TGroupHeaderDelegate::HeaderText(const QModelIndex& _Index) {
  return IsGroup(_Index) ? GroupHeaderText(_Index.data(Qt::DisplayRole).toString()) : QString();
}

void TGroupHeaderDelegate::paint(QPainter* _Painter, const QStyleOptionViewItem& _Option,
                                 const QModelIndex& _Index) const {
  if (!IsGroup(_Index)) {
    QStyledItemDelegate::paint(_Painter, _Option, _Index);
    return;
  }
  // The background matches the row's plain or alternate base colour, so no selection or hover look
  // is drawn for a heading.
  const QPalette::ColorRole l_Row =
      _Option.features.testFlag(QStyleOptionViewItem::Alternate) ? QPalette::AlternateBase : QPalette::Base;
  // Saving and restoring the painter keeps the bold font and the pen from reaching the next item
  // painted.
  _Painter->save();
  _Painter->fillRect(_Option.rect, _Option.palette.color(l_Row));
  QFont l_Bold = _Option.font;
  l_Bold.setBold(true);
  _Painter->setFont(l_Bold);
  _Painter->setPen(_Option.palette.color(QPalette::Text));
  // The text is inset by 4 pixels on each side, and the elide width subtracts the same 8. A
  // 200-pixel row draws at most 192 pixels of heading before "…".
  _Painter->drawText(_Option.rect.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(l_Bold).elidedText(HeaderText(_Index), Qt::ElideRight, _Option.rect.width() - 8));
  _Painter->restore();
}

TLocalizationTree::TLocalizationTree(QWidget* _Parent) : QTreeView(_Parent) {
  setObjectName(QStringLiteral("gtvCustomization"));
  // The delegate is parented to the tree, so it is deleted with it.
  setItemDelegate(new TGroupHeaderDelegate(this));
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setExpandsOnDoubleClick(false);
  // With no indentation and no decorations, entries line up under their heading at the left edge.
  setIndentation(0);
  setUniformRowHeights(true);
  setAlternatingRowColors(false);
  setSortingEnabled(false);
  header()->setSectionsClickable(true);
  header()->setSortIndicatorShown(false);
  header()->setStretchLastSection(true);
  connect(header(), &QHeaderView::sectionClicked, this, [this] { expandAll(); });
}

void TLocalizationTree::setModel(QAbstractItemModel* _Model) {
  QTreeView::setModel(_Model);
  // A new model resets the header: the first width is set once the columns exist.
  header()->resizeSection(TLocalizationGridModel::lcCaption, c_CaptionColumnWidth);
  // GroupsReset runs now for the rows already in the model, and again after every later reset.
  connect(_Model, &QAbstractItemModel::modelReset, this, [this] { GroupsReset(); });
  GroupsReset();
}

// A new shape comes closed: every group opens again, its heading across the row.
void TLocalizationTree::GroupsReset() {
  // Spanning the first column of each top-level row lets the delegate draw the heading over both
  // columns.
  for (int l_Group = 0; l_Group < model()->rowCount(); ++l_Group) setFirstColumnSpanned(l_Group, QModelIndex(), true);
  expandAll();
}

bool TLocalizationTree::AllGroupsExpanded() const {
  // Only column 0 of the top-level rows is checked. A model with no groups counts as all expanded.
  for (int l_Group = 0; l_Group < model()->rowCount(); ++l_Group)
    if (!isExpanded(model()->index(l_Group, 0))) return false;
  return true;
}

void TLocalizationTree::paintEvent(QPaintEvent* _Event) {
  QTreeView::paintEvent(_Event);
  // The tree draws normally first. The no-data text is added only when there is no model or no
  // group row, which also happens when the filters leave no entry, since empty groups are never
  // built.
  if (model() != nullptr && model()->rowCount() > 0) return;
  // The painter targets the viewport, the widget a scroll area draws its items on.
  QPainter l_Painter(viewport());
  DrawNoDataText(this, l_Painter);
}

TLocalizationGrid::TLocalizationGrid(TLocalizationGridModel& _Model, QWidget* _Parent)
    : QWidget(_Parent), m_Model(_Model) {
  auto* l_Layout = new QVBoxLayout(this);
  l_Layout->setContentsMargins(0, 0, 0, 0);
  l_Layout->setSpacing(0);
  m_FilterRow = new QWidget(this);
  m_FilterRow->setObjectName(QStringLiteral("pnlCustomizationFilter"));
  m_View = new TLocalizationTree(this);
  m_View->setModel(&_Model);
  for (int l_Column = 0; l_Column < TLocalizationGridModel::lcColumnCount; ++l_Column) {
    auto* l_Cell = new QLineEdit(m_FilterRow);
    l_Cell->setObjectName(QStringLiteral("edtCustomizationFilter%1").arg(l_Column));
    l_Cell->setClearButtonEnabled(true);
    // The filter applies as the value is typed; the cell keeps the focus meanwhile.
    connect(l_Cell, &QLineEdit::textChanged, this, [this, l_Column](const QString& _Text) {
      m_Model.SetFilter(l_Column, _Text);
    });
    m_FilterCells.push_back(l_Cell);
  }
  // There are two columns, so front() always exists. The row is as tall as one cell.
  m_FilterRow->setFixedHeight(m_FilterCells.front()->sizeHint().height());
  l_Layout->addWidget(m_FilterRow);
  // Stretch 1 gives the tree all remaining height; the filter row stays fixed.
  l_Layout->addWidget(m_View, 1);
  connect(m_View->header(), &QHeaderView::sectionResized, this, [this] { PlaceFilterCells(); });
  connect(m_View->header(), &QHeaderView::sectionMoved, this, [this] { PlaceFilterCells(); });
  connect(m_View->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { PlaceFilterCells(); });
  // The cells are not in a layout, so a resize of the row must place them again.
  m_FilterRow->installEventFilter(this);
  // Localize also rebuilds the model, so construction reads the tables a second time.
  Localize();
}

void TLocalizationGrid::ExpandAll() { m_View->expandAll(); }

void TLocalizationGrid::Localize() {
  // One prompt for the row, in the first cell: it is the widest.
  m_FilterCells.front()->setPlaceholderText(FilterPromptText());
  // The rebuild resets the model with the new labels, and the tree's reset handler reopens and
  // spans the groups.
  m_Model.Refresh();
  // The viewport repaints, including the no-data text when the model is empty.
  m_View->viewport()->update();
}

// Each cell stands under its column, wherever the header has put and sized it.
void TLocalizationGrid::PlaceFilterCells() {
  const QHeaderView* l_Header = m_View->header();
  // The view sits at the same left edge as the filter row, but its viewport may start further in.
  // sectionViewportPosition is relative to the viewport and already includes the horizontal
  // scroll. Example: viewport left 1 and a section at -30 after scrolling put the cell at x = -29.
  const int l_Offset = m_View->viewport()->geometry().left();
  for (int l_Column = 0; l_Column < static_cast<int>(m_FilterCells.size()); ++l_Column) {
    QLineEdit* l_Cell = m_FilterCells[static_cast<size_t>(l_Column)];
    // A hidden section hides its cell; the geometry is still updated.
    l_Cell->setVisible(!l_Header->isSectionHidden(l_Column));
    l_Cell->setGeometry(l_Offset + l_Header->sectionViewportPosition(l_Column), 0, l_Header->sectionSize(l_Column),
                        m_FilterRow->height());
  }
}

bool TLocalizationGrid::eventFilter(QObject* _Watched, QEvent* _Event) {
  // The base call still lets the resize reach the row.
  if (_Watched == m_FilterRow && _Event->type() == QEvent::Resize) PlaceFilterCells();
  return QWidget::eventFilter(_Watched, _Event);
}
