/*
 * Turns the localisation table into a two-level Qt item model: group items at the top, their
 * entries beneath, both held in m_Shown. Rebuild reads every row by position, keeps those that
 * pass all column filters, and sorts them by group order, caption and key. It then cuts them into
 * one group per order, all inside one model reset. Two TWatch listeners hold references to the
 * model's table pointers: they rebuild after changes other than cursor moves and null the pointer
 * when their table is destroyed. Internal ids give the level: 0 for a group, group index + 1 for
 * an entry.
 */
#include "ui/LocalizationGridModel.h"

#include <QFont>
#include <algorithm>

#include "model/MainDMFields.h"
#include "model/MemTable.h"

// Classic two-cursor matching: on a mismatch the last "*" takes one more character.
// Each step moves the text cursor or the pattern cursor forward, so the work stays within
// the product of the two lengths even for hostile patterns.
bool WildcardMatch(const QString& _Pattern, const QString& _Text) {
  qsizetype l_P = 0, l_T = 0, l_Star = -1, l_StarText = 0;
  while (l_T < _Text.size()) {
    // A literal character that matches moves both cursors.
    if (l_P < _Pattern.size() && _Pattern[l_P] != QLatin1Char('*') && _Pattern[l_P] == _Text[l_T]) {
      ++l_P;
      ++l_T;
    } else if (l_P < _Pattern.size() && _Pattern[l_P] == QLatin1Char('*')) {
      // This records where the star is and where its run starts, matching no characters at first.
      l_Star = l_P++;
      l_StarText = l_T;
    } else if (l_Star >= 0) {
      l_P = l_Star + 1;
      // Backtrack: the last star swallows one more text character, and matching resumes after it.
      // Example: "*ab" on "aab" fails at the second 'a', retries from text position 1, and
      // matches.
      l_T = ++l_StarText;
    } else {
      // A mismatch with no earlier star cannot be recovered.
      return false;
    }
  }
  while (l_P < _Pattern.size() && _Pattern[l_P] == QLatin1Char('*')) ++l_P;
  return l_P == _Pattern.size();
}

// A plain "*" typed alone gives "**", which matches every text, even an empty one.
QString FilterCellPattern(const QString& _Typed) { return QLatin1Char('*') + _Typed; }

TLocalizationGridModel::TWatch::TWatch(TLocalizationGridModel& _Model, TMemTable*& _Table)
    : m_Model(_Model), m_Table(_Table) {
  // The watches are declared after m_Localization and m_Groups, so the pointer read here is
  // already set.
  m_Table->AddListener(this);
}

TLocalizationGridModel::TWatch::~TWatch() {
  // A destroyed table has already nulled the pointer, so its list is not touched.
  if (m_Table != nullptr) m_Table->RemoveListener(this);
}

void TLocalizationGridModel::TWatch::TableChanged(const TMemTableChange& _Change) {
  if (_Change.m_Kind == ckDestroyed) {
    // Nulling through the reference clears the model's own pointer. Rebuild then shows nothing, or
    // GroupCaption falls back to numbers.
    m_Table = nullptr;
    m_Model.Rebuild();
    return;
  }
  // The cursor is no shape; a change made with the controls disabled comes as one reset.
  if (_Change.m_Kind == ckCursor || m_Table->ControlsDisabled()) return;
  m_Model.Rebuild();
}

TLocalizationGridModel::TLocalizationGridModel(TMemTable& _Localization, TLocalizationFields& _Fields,
                                               TMemTable& _Groups, TLocalizationGroupsFields& _GroupFields,
                                               QObject* _Parent)
    : QAbstractItemModel(_Parent),
      m_Localization(&_Localization),
      m_Fields(_Fields),
      m_Groups(&_Groups),
      m_GroupFields(_GroupFields) {
  // m_Shown is filled before any view attaches.
  Rebuild();
}

TLocalizationGridModel::~TLocalizationGridModel() = default;

QString TLocalizationGridModel::GroupCaption(int _Order) const {
  if (m_Groups != nullptr && m_Groups->Active()) {
    const int l_Id = m_GroupFields.ID.Index(), l_Caption = m_GroupFields.CAPTION.Index();
    // The first group row whose ID equals the order supplies the caption. An unknown order 3 gives
    // "3".
    for (int l_Row = 0; l_Row < m_Groups->RecordCount(); ++l_Row)
      if (m_Groups->ValueAt(l_Row, l_Id).toInt() == _Order) return m_Groups->ValueAt(l_Row, l_Caption).toString();
  }
  return QString::number(_Order);
}

bool TLocalizationGridModel::Passes(const TEntry& _Entry) const {
  // The array order must follow TColumn: caption first, then text.
  const QString* const l_Values[lcColumnCount] = {&_Entry.m_Caption, &_Entry.m_Text};
  for (int l_Column = 0; l_Column < lcColumnCount; ++l_Column) {
    const QString& l_Typed = m_Filters[static_cast<size_t>(l_Column)];
    // Empty filters are skipped, and every other one must match. "Door" keeps "Front Door" but not
    // "Door open"; "Door*" keeps both.
    if (!l_Typed.isEmpty() && !WildcardMatch(FilterCellPattern(l_Typed), *l_Values[l_Column])) return false;
  }
  return true;
}

void TLocalizationGridModel::Rebuild() {
  // The view must not read m_Shown between the begin and the end of the reset.
  beginResetModel();
  m_Shown.clear();
  if (m_Localization != nullptr && m_Localization->Active()) {
    const int l_Key = m_Fields.KEY.Index(), l_Caption = m_Fields.CAPTION.Index(),
              l_Text = m_Fields.LOCALIZATION.Index(), l_Group = m_Fields.GROUP_ORDER.Index();
    std::vector<std::pair<int, TEntry>> l_All;
    for (int l_Row = 0; l_Row < m_Localization->RecordCount(); ++l_Row) {
      TEntry l_Entry{m_Localization->ValueAt(l_Row, l_Key).toInt(), m_Localization->ValueAt(l_Row, l_Caption).toString(),
                     m_Localization->ValueAt(l_Row, l_Text).toString()};
      // Each pair's first value is the entry's group order.
      if (Passes(l_Entry)) l_All.emplace_back(m_Localization->ValueAt(l_Row, l_Group).toInt(), std::move(l_Entry));
    }
    std::stable_sort(l_All.begin(), l_All.end(), [](const auto& _A, const auto& _B) {
      if (_A.first != _B.first) return _A.first < _B.first;
      const int l_Order = _A.second.m_Caption.localeAwareCompare(_B.second.m_Caption);
      // Entries with the same group order sort by locale-aware caption order, and equal captions
      // by key, so the order is the same on every rebuild.
      return l_Order != 0 ? l_Order < 0 : _A.second.m_Key < _B.second.m_Key;
    });
    const QString l_GroupLabel = m_Fields.GROUP_ORDER.DisplayLabel();
    for (auto& [l_Order, l_Entry] : l_All) {
      // Sorting made the entries of one order contiguous, so each order opens exactly one group.
      // Label "Group" and caption "Doors" give "Group: Doors".
      if (m_Shown.empty() || m_Shown.back().m_Order != l_Order)
        m_Shown.push_back({l_Order, l_GroupLabel + QStringLiteral(": ") + GroupCaption(l_Order), {}});
      m_Shown.back().m_Entries.push_back(std::move(l_Entry));
    }
  }
  endResetModel();
}

void TLocalizationGridModel::SetFilter(int _Column, const QString& _Typed) {
  // An out-of-range column is ignored. An unchanged value skips the rebuild.
  if (_Column < 0 || _Column >= lcColumnCount || m_Filters[static_cast<size_t>(_Column)] == _Typed) return;
  m_Filters[static_cast<size_t>(_Column)] = _Typed;
  Rebuild();
}

QModelIndex TLocalizationGridModel::IndexOfKey(int _Key) const {
  for (size_t l_Group = 0; l_Group < m_Shown.size(); ++l_Group) {
    const auto& l_Entries = m_Shown[l_Group].m_Entries;
    for (size_t l_Row = 0; l_Row < l_Entries.size(); ++l_Row)
      if (l_Entries[l_Row].m_Key == _Key) return createIndex(static_cast<int>(l_Row), 0, l_Group + 1);
  }
  return {};
}

int TLocalizationGridModel::EntryCount() const {
  int l_Count = 0;
  for (const TGroup& l_Group : m_Shown) l_Count += static_cast<int>(l_Group.m_Entries.size());
  return l_Count;
}

QModelIndex TLocalizationGridModel::index(int _Row, int _Column, const QModelIndex& _Parent) const {
  // A negative row or an out-of-range column gives an invalid index.
  if (_Row < 0 || _Column < 0 || _Column >= lcColumnCount) return {};
  if (!_Parent.isValid())
    return _Row < static_cast<int>(m_Shown.size()) ? createIndex(_Row, _Column, GroupId) : QModelIndex();
  // Only a group can be a parent. An entry as parent gives an invalid index, so entries have no
  // children.
  if (_Parent.internalId() != GroupId || _Parent.row() >= static_cast<int>(m_Shown.size())) return {};
  const TGroup& l_Group = m_Shown[static_cast<size_t>(_Parent.row())];
  if (_Row >= static_cast<int>(l_Group.m_Entries.size())) return {};
  // Example: row 2 of group 0 carries internal id 1.
  return createIndex(_Row, _Column, static_cast<quintptr>(_Parent.row()) + 1);
}

QModelIndex TLocalizationGridModel::parent(const QModelIndex& _Child) const {
  if (!_Child.isValid() || _Child.internalId() == GroupId) return {};
  // The id minus one recovers the group row: id 3 gives group row 2.
  return createIndex(static_cast<int>(_Child.internalId() - 1), 0, GroupId);
}

int TLocalizationGridModel::rowCount(const QModelIndex& _Parent) const {
  if (!_Parent.isValid()) return static_cast<int>(m_Shown.size());
  // Only column 0 of a group holds children, which is the column the tree expands.
  if (_Parent.internalId() != GroupId || _Parent.column() != 0) return 0;
  return static_cast<int>(m_Shown[static_cast<size_t>(_Parent.row())].m_Entries.size());
}

int TLocalizationGridModel::columnCount(const QModelIndex&) const { return lcColumnCount; }

QVariant TLocalizationGridModel::data(const QModelIndex& _Index, int _Role) const {
  if (!_Index.isValid()) return {};
  if (_Index.internalId() == GroupId) {
    const TGroup& l_Group = m_Shown[static_cast<size_t>(_Index.row())];
    // The group text appears only in the caption column, and the span stretches it across the row.
    if (_Role == Qt::DisplayRole && _Index.column() == lcCaption) return l_Group.m_Text;
    return {};
  }
  const TEntry& l_Entry = m_Shown[static_cast<size_t>(_Index.internalId() - 1)].m_Entries[static_cast<size_t>(_Index.row())];
  switch (_Role) {
    case Qt::DisplayRole:
    // The tooltip shows the same full text as the cell.
    case Qt::ToolTipRole:
      return _Index.column() == lcCaption ? l_Entry.m_Caption : l_Entry.m_Text;
    case KeyRole:
      return l_Entry.m_Key;
    default:
      return {};
  }
}

QVariant TLocalizationGridModel::headerData(int _Section, Qt::Orientation _Orientation, int _Role) const {
  if (_Orientation != Qt::Horizontal || _Role != Qt::DisplayRole) return {};
  // Labels are read on each call, so the reset after a language change shows the new ones.
  if (_Section == lcCaption) return m_Fields.CAPTION.DisplayLabel();
  if (_Section == lcLocalization) return m_Fields.LOCALIZATION.DisplayLabel();
  return {};
}

// Group items are headings: they are never selected.
Qt::ItemFlags TLocalizationGridModel::flags(const QModelIndex& _Index) const {
  if (!_Index.isValid()) return Qt::NoItemFlags;
  // Groups are enabled but never selectable, so the single row selection lands only on entries.
  if (_Index.internalId() == GroupId) return Qt::ItemIsEnabled;
  // ItemNeverHasChildren tells the view that entries never need a child query.
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}
