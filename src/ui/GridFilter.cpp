/*
 * A proxy over a table model that shows only the described fields, turns lookup and check fields
 * into texts or check states, colours rows through a callback, sorts by shown text or by value,
 * and filters rows by wildcard patterns per column. SetColumns comes first: it builds
 * m_ColumnOfField, and every other method relies on it to move between source columns, proxy
 * columns and column descriptions. A row stays only when it matches all active filters.
 */
#include "ui/GridFilter.h"

#include "model/MemTable.h"

QRegularExpression GridFilterPattern(const QString& _Typed, Qt::CaseSensitivity _Case) {
  // The leading "*" makes an unstarred pattern match at the end: "12" becomes "*12", split into ""
  // and "12", giving ".*12"; "12*" becomes "*12*", split into "", "12" and "", giving ".*12.*".
  const QString l_Condition = QLatin1Char('*') + _Typed;
  QString l_Pattern;
  l_Pattern.reserve(l_Condition.size() * 2);
  for (const QString& l_Part : l_Condition.split(QLatin1Char('*')))
    l_Pattern += QRegularExpression::escape(l_Part) + QStringLiteral(".*");
  l_Pattern.chop(2);  // the last part is not followed by a "*"
  // Lets "*" span line breaks in values that hold several lines.
  QRegularExpression::PatternOptions l_Options = QRegularExpression::DotMatchesEverythingOption;
  if (_Case == Qt::CaseInsensitive) l_Options |= QRegularExpression::CaseInsensitiveOption;
  // anchoredPattern demands that the whole value match, not just a part of it.
  return QRegularExpression(QRegularExpression::anchoredPattern(l_Pattern), l_Options);
}

TGridFilterProxy::TGridFilterProxy(QObject* _Parent)
    : QSortFilterProxyModel(_Parent), m_Collator(QLocale(QLocale::Hungarian, QLocale::Hungary)) {
  m_Collator.setCaseSensitivity(Qt::CaseInsensitive);
  m_Collator.setNumericMode(true);
  setSortRole(SortRole);
}

void TGridFilterProxy::SetColumns(QAbstractItemModel* _Source, const std::vector<TGridColumn>& _Columns) {
  m_Columns = _Columns;
  // Filters refer to the previous columns, so they are dropped.
  m_Filters.clear();
  // Every source column starts hidden (-1); fields with no description stay hidden.
  m_ColumnOfField.assign(_Source != nullptr ? _Source->columnCount() : 0, -1);
  for (size_t l_Column = 0; l_Column < m_Columns.size(); ++l_Column) {
    const int l_Field = m_Columns[l_Column].Field.Index();
    // Fields outside the source's column range are ignored.
    if (l_Field >= 0 && l_Field < static_cast<int>(m_ColumnOfField.size()))
      m_ColumnOfField[l_Field] = static_cast<int>(l_Column);
  }
  // Set after the map is built, so the map is ready when the proxy asks which columns to accept.
  setSourceModel(_Source);
}

const TGridColumn* TGridFilterProxy::SourceColumn(int _Field) const {
  if (_Field < 0 || _Field >= static_cast<int>(m_ColumnOfField.size()) || m_ColumnOfField[_Field] < 0) return nullptr;
  return &m_Columns[m_ColumnOfField[_Field]];
}

int TGridFilterProxy::ColumnOf(const TMemField& _Field) const {
  // The shown fields keep their table order, so a field's column counts those before it.
  if (SourceColumn(_Field.Index()) == nullptr) return -1;
  // Counts the shown fields before _Field: with fields 0, 2 and 3 shown, field 3 gets column 2.
  int l_Column = 0;
  for (int l_Field = 0; l_Field < _Field.Index(); ++l_Field)
    if (SourceColumn(l_Field) != nullptr) ++l_Column;
  return l_Column;
}

const TGridColumn* TGridFilterProxy::ColumnAt(int _ProxyColumn) const {
  if (sourceModel() == nullptr || _ProxyColumn < 0) return nullptr;
  // Walks the source columns in order and counts the shown ones until the count reaches
  // _ProxyColumn, the same order ColumnOf uses.
  int l_Column = -1;
  for (int l_Field = 0; l_Field < static_cast<int>(m_ColumnOfField.size()); ++l_Field)
    if (m_ColumnOfField[l_Field] >= 0 && ++l_Column == _ProxyColumn) return &m_Columns[m_ColumnOfField[l_Field]];
  return nullptr;
}

void TGridFilterProxy::SetColumnFilter(int _ProxyColumn, const QString& _Typed) {
  const TGridColumn* l_Column = ColumnAt(_ProxyColumn);
  if (l_Column == nullptr) return;
  const int l_Field = l_Column->Field.Index();
  // A column holds at most one filter, so any old one is removed first.
  std::erase_if(m_Filters, [l_Field](const TActiveFilter& _Filter) { return _Filter.SourceColumn == l_Field; });
  // The pattern takes the case sensitivity in force now; a later SetCaseSensitivity reaches only
  // filters set after it.
  if (!_Typed.isEmpty()) m_Filters.push_back({l_Field, _Typed, GridFilterPattern(_Typed, m_Case)});
  // Re-runs filterAcceptsRow for every row without rechecking the columns.
  invalidateRowsFilter();
}

QString TGridFilterProxy::ColumnFilter(int _ProxyColumn) const {
  const TGridColumn* l_Column = ColumnAt(_ProxyColumn);
  if (l_Column == nullptr) return {};
  for (const TActiveFilter& l_Filter : m_Filters)
    if (l_Filter.SourceColumn == l_Column->Field.Index()) return l_Filter.Typed;
  return {};
}

bool TGridFilterProxy::HasFilter() const { return !m_Filters.empty(); }

void TGridFilterProxy::Restyle() {
  // An empty grid emits nothing, having no cells to span.
  if (rowCount() > 0 && columnCount() > 0)
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::BackgroundRole, Qt::ForegroundRole});
}

QString TGridFilterProxy::CellText(int _SourceRow, const TGridColumn& _Column) const {
  const QModelIndex l_Cell = sourceModel()->index(_SourceRow, _Column.Field.Index());
  switch (_Column.Kind) {
    case gcCheck:
      // A true value stored as a whole number or as a bool gives "1" either way.
      return l_Cell.data(Qt::UserRole).toInt() != 0 || l_Cell.data(Qt::UserRole).toBool() ? QStringLiteral("1")
                                                                                            : QStringLiteral("0");
    case gcLookup: {
      // An empty code has its own entry in some lookups ("Nincs").
      const QString l_Key = l_Cell.data(Qt::UserRole).toString();
      TMemTable* l_Lookup = _Column.LookupKey.Table();
      // Without a lookup table the raw code is shown.
      if (l_Lookup == nullptr) return l_Key;
      const QVariant l_Text = l_Lookup->Lookup(_Column.LookupKey.Name(), {l_Key}, _Column.LookupText.Name());
      // A code the lookup table lacks is shown as it is rather than hidden.
      return l_Text.isValid() ? l_Text.toString() : l_Key;
    }
    case gcText:
      break;
  }
  // Text columns show the source's display text.
  return l_Cell.data(Qt::DisplayRole).toString();
}

QVariant TGridFilterProxy::data(const QModelIndex& _Index, int _Role) const {
  if (!_Index.isValid() || sourceModel() == nullptr) return {};
  const QModelIndex l_Source = mapToSource(_Index);
  const TGridColumn* l_Column = SourceColumn(l_Source.column());
  if (l_Column == nullptr) return {};
  switch (_Role) {
    case Qt::BackgroundRole:
    case Qt::ForegroundRole: {
      // Without a row style callback the view keeps its own colours.
      if (!m_RowStyle) return {};
      const TGridRowStyle l_Style = m_RowStyle(l_Source.row());
      const QColor& l_Colour = _Role == Qt::BackgroundRole ? l_Style.Background : l_Style.Text;
      return l_Colour.isValid() ? QVariant(l_Colour) : QVariant();
    }
    case Qt::DisplayRole:
      // Check columns show no text, only the box.
      if (l_Column->Kind == gcCheck) return {};
      return CellText(l_Source.row(), *l_Column);
    case Qt::CheckStateRole:
      if (l_Column->Kind != gcCheck) return {};
      return CellText(l_Source.row(), *l_Column) == QLatin1String("1") ? Qt::Checked : Qt::Unchecked;
    case SortRole:
      return SortValue(l_Source.row(), *l_Column);
    default:
      // Lookup and check columns answer no other roles; text columns pass them on to the source.
      return l_Column->Kind == gcText ? l_Source.data(_Role) : QVariant();
  }
}

Qt::ItemFlags TGridFilterProxy::flags(const QModelIndex& _Index) const {
  // Grids only show: no editing, no ticking.
  return QSortFilterProxyModel::flags(_Index) & ~(Qt::ItemIsEditable | Qt::ItemIsUserCheckable);
}

bool TGridFilterProxy::filterAcceptsColumn(int _SourceColumn, const QModelIndex&) const {
  // Only fields with a column description become proxy columns.
  return SourceColumn(_SourceColumn) != nullptr;
}

bool TGridFilterProxy::filterAcceptsRow(int _SourceRow, const QModelIndex&) const {
  for (const TActiveFilter& l_Filter : m_Filters) {
    const TGridColumn* l_Column = SourceColumn(l_Filter.SourceColumn);
    // The first filter that fails rejects the row.
    if (l_Column != nullptr && !l_Filter.Pattern.match(CellText(_SourceRow, *l_Column)).hasMatch()) return false;
  }
  return true;
}

QVariant TGridFilterProxy::SortValue(int _SourceRow, const TGridColumn& _Column) const {
  // Non-string text fields, such as numbers and moments, sort by the source's UserRole value
  // instead of their formatted text.
  if (_Column.Kind == gcText && _Column.Field.Type() != ftString)
    return sourceModel()->index(_SourceRow, _Column.Field.Index()).data(Qt::UserRole);
  return CellText(_SourceRow, _Column);
}

bool TGridFilterProxy::lessThan(const QModelIndex& _Left, const QModelIndex& _Right) const {
  // Both indexes lie in the same source column, so the left one's description serves both.
  const TGridColumn* l_Column = SourceColumn(_Left.column());
  if (l_Column == nullptr) return false;
  const QVariant l_Left = SortValue(_Left.row(), *l_Column);
  const QVariant l_Right = SortValue(_Right.row(), *l_Column);
  // Empty values go first, as an empty text does.
  if (!l_Left.isValid() || !l_Right.isValid()) return !l_Left.isValid() && l_Right.isValid();
  // The Hungarian collator ignores case and compares digit runs as numbers, so "a2" sorts before
  // "a10".
  if (l_Left.typeId() == QMetaType::QString)
    return m_Collator.compare(l_Left.toString(), l_Right.toString()) < 0;
  // Other values compare through QVariant; a pair with no order counts as not less.
  return QVariant::compare(l_Left, l_Right) == QPartialOrdering::Less;
}
