/*
 * Adapts a TMemTable to Qt's item-model interface by registering as its listener and turning each
 * change notice into the matching begin/end calls. Row and column counts are cached in TakeShape
 * and changed only between a begin and its end, so views never see the shape shift on its own.
 * Reads go straight to the table, role by role. Writes move the table's cursor, open an edit,
 * assign the value and post. A ckDestroyed notice detaches the table and resets the model to zero
 * rows and columns.
 */
#include "model/MemTableModel.h"

#include "model/DateTimeValue.h"
#include "model/MemTable.h"

// A null table is accepted: the model then shows nothing and flags() refuses every edit.
TMemTableModel::TMemTableModel(TMemTable* _Table, QObject* _Parent) : QAbstractTableModel(_Parent), m_Table(_Table) {
  if (m_Table) m_Table->AddListener(this);
  TakeShape();
}

TMemTableModel::~TMemTableModel() {
  // Skipped once ckDestroyed has cleared m_Table, because the table is then going away.
  if (m_Table) m_Table->RemoveListener(this);
}

// Called only at construction and inside a reset pair, so the cached counts never change
// unannounced.
void TMemTableModel::TakeShape() {
  m_RowCount = m_Table ? m_Table->RecordCount() : 0;
  m_ColumnCount = m_Table ? m_Table->FieldCount() : 0;
}

int TMemTableModel::rowCount(const QModelIndex& _Parent) const { return _Parent.isValid() ? 0 : m_RowCount; }

int TMemTableModel::columnCount(const QModelIndex& _Parent) const { return _Parent.isValid() ? 0 : m_ColumnCount; }

QVariant TMemTableModel::data(const QModelIndex& _Index, int _Role) const {
  // Rows are checked against the table too: while its controls are disabled it may
  // hold fewer rows than the views were told about.
  if (!m_Table || !_Index.isValid() || _Index.row() >= m_Table->RecordCount() || _Index.column() >= m_Table->FieldCount())
    return {};
  const int l_Row = _Index.row();
  const int l_Field = _Index.column();
  const TFieldType l_Type = m_Table->FieldDef(l_Field).m_Type;
  switch (_Role) {
    case Qt::DisplayRole:
      // Booleans show through CheckStateRole, and blobs and pictures have no text form here, so
      // those cells stay blank.
      if (l_Type == ftBoolean || l_Type == ftBlob || l_Type == ftPicture) return {};
      return m_Table->DisplayTextAt(l_Row, l_Field);
    case Qt::EditRole: {
      const QVariant l_Value = m_Table->ValueAt(l_Row, l_Field);
      // The stored day-count double is handed to editors as a QDateTime; a value that does not
      // convert gives an invalid variant instead of the raw number.
      if (l_Type == ftDateTime && l_Value.isValid()) {
        const QDateTime l_Moment = DateTimeValueToQDateTime(l_Value.toDouble());
        return l_Moment.isValid() ? QVariant(l_Moment) : QVariant();
      }
      return l_Value;
    }
    case Qt::CheckStateRole:
      if (l_Type != ftBoolean) return {};
      return m_Table->ValueAt(l_Row, l_Field).toBool() ? Qt::Checked : Qt::Unchecked;
    case Qt::UserRole:
      return m_Table->ValueAt(l_Row, l_Field);
    default:
      return {};
  }
}

QVariant TMemTableModel::headerData(int _Section, Qt::Orientation _Orientation, int _Role) const {
  if (_Role != Qt::DisplayRole || _Section < 0) return {};
  // Row headers are 1-based numbers, so section 0 shows 1. They follow the cached count, so they
  // match what views were told.
  if (_Orientation == Qt::Vertical) return _Section < m_RowCount ? QVariant(_Section + 1) : QVariant();
  if (!m_Table || _Section >= m_ColumnCount || _Section >= m_Table->FieldCount()) return {};
  const TMemFieldDef& l_Def = m_Table->FieldDef(_Section);
  return l_Def.m_Label.isEmpty() ? l_Def.m_Name : l_Def.m_Label;
}

Qt::ItemFlags TMemTableModel::flags(const QModelIndex& _Index) const {
  if (!m_Table || !_Index.isValid() || _Index.column() >= m_Table->FieldCount()) return Qt::NoItemFlags;
  Qt::ItemFlags l_Flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
  const TMemFieldDef& l_Def = m_Table->FieldDef(_Index.column());
  // For these cases the cell stays selectable but gets no editing flag.
  if (m_ReadOnly || l_Def.m_ReadOnly || l_Def.m_Calculated || l_Def.m_Type == ftBlob || l_Def.m_Type == ftPicture)
    return l_Flags;
  // Booleans are toggled by a check box rather than opened in an editor.
  return l_Flags | (l_Def.m_Type == ftBoolean ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable);
}

bool TMemTableModel::setData(const QModelIndex& _Index, const QVariant& _Value, int _Role) {
  // flags() also returns nothing for a null table, so m_Table is non-null from here on.
  if (!(flags(_Index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable))) return false;
  // Checked against the table, which may hold fewer rows than the cached count while its controls
  // are disabled.
  if (_Index.row() >= m_Table->RecordCount()) return false;
  const bool l_Check = m_Table->FieldDef(_Index.column()).m_Type == ftBoolean;
  QVariant l_Value;
  // Only Qt::Checked gives true; Unchecked and PartiallyChecked both give false.
  if (l_Check && _Role == Qt::CheckStateRole) l_Value = _Value.toInt() == Qt::Checked;
  else if (_Role == Qt::EditRole) l_Value = _Value;
  else return false;

  // The record number is the row plus one, so row 0 is record 1.
  if (!m_Table->SetRecNo(_Index.row() + 1)) return false;
  // If an edit was already open, a failed assignment or post leaves that edit alone instead of
  // cancelling it.
  const bool l_Started = !m_Table->IsEditing();
  if (!m_Table->Edit()) return false;
  if (!m_Table->Field(_Index.column()).SetAsVariant(l_Value) || !m_Table->Post()) {
    if (l_Started) m_Table->Cancel();
    return false;
  }
  return true;
}

void TMemTableModel::TableAboutToChange(const TMemTableChange& _Change) {
  switch (_Change.m_Kind) {
    case ckInsert:
      beginInsertRows(QModelIndex(), _Change.m_Row, _Change.m_Row);
      break;
    case ckRemove:
      beginRemoveRows(QModelIndex(), _Change.m_Row, _Change.m_Row);
      break;
    // Moving row 2 to 5 tells Qt 6, and moving row 5 to 2 tells Qt 2.
    case ckMove:
      // Qt counts the destination before the move.
      beginMoveRows(QModelIndex(), _Change.m_Row, _Change.m_Row, QModelIndex(),
                    _Change.m_To > _Change.m_Row ? _Change.m_To + 1 : _Change.m_To);
      break;
    case ckReset:
      beginResetModel();
      break;
    default:
      break;
  }
}

void TMemTableModel::TableChanged(const TMemTableChange& _Change) {
  switch (_Change.m_Kind) {
    case ckInsert:
      // The count changes before the end call, so rowCount already agrees when views react to it.
      ++m_RowCount;
      endInsertRows();
      break;
    case ckRemove:
      --m_RowCount;
      endRemoveRows();
      break;
    case ckMove:
      endMoveRows();
      break;
    case ckUpdate:
      // An update for a row outside the cached shape, such as one added while controls were
      // disabled, is dropped; the later reset covers it.
      if (_Change.m_Row >= 0 && _Change.m_Row < m_RowCount && m_ColumnCount > 0)
        emit dataChanged(index(_Change.m_Row, 0), index(_Change.m_Row, m_ColumnCount - 1));
      break;
    case ckReset:
      // New counts are read before endResetModel so views see the new shape when the reset ends.
      TakeShape();
      endResetModel();
      break;
    case ckCursor:
      emit CurrentRowChanged(_Change.m_Row);
      break;
    case ckDestroyed:
      // Clearing the table inside a reset gives a 0×0 shape; from then on data and flags return
      // nothing.
      beginResetModel();
      m_Table = nullptr;
      TakeShape();
      endResetModel();
      break;
  }
}
