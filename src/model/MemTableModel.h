#pragma once
#include <QAbstractTableModel>

#include "model/MemTableListener.h"

class TMemTable;

// Shows a table to Qt item views without copying it: one column per field (headers
// from the field labels), one row per visible table row. Follows the table's
// changes; while the table's controls are disabled the model keeps its old shape and
// takes the new one in a single reset when they are enabled again.
//
// Roles: DisplayRole the field's display text (booleans: none, see CheckStateRole),
// EditRole the plain value (date-times as QDateTime), CheckStateRole for booleans,
// UserRole the plain value as the table holds it. Edits go through the table's own
// path: move the cursor to the row, Edit, assign, Post (a refused post is cancelled
// when the model started the edit).
class TMemTableModel : public QAbstractTableModel, private TMemTableListener {
  Q_OBJECT
public:
  explicit TMemTableModel(TMemTable* _Table, QObject* _Parent = nullptr);
  ~TMemTableModel() override;

  TMemTable* Table() const { return m_Table; }
  // A read-only model offers no editing whatever the fields allow.
  void SetReadOnly(bool _ReadOnly) { m_ReadOnly = _ReadOnly; }
  bool ReadOnly() const { return m_ReadOnly; }

  int rowCount(const QModelIndex& _Parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& _Parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& _Index, int _Role = Qt::DisplayRole) const override;
  QVariant headerData(int _Section, Qt::Orientation _Orientation, int _Role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& _Index) const override;
  bool setData(const QModelIndex& _Index, const QVariant& _Value, int _Role = Qt::EditRole) override;

signals:
  // The table's cursor moved to _Row (-1: no current row).
  void CurrentRowChanged(int _Row);

private:
  void TableAboutToChange(const TMemTableChange& _Change) override;
  void TableChanged(const TMemTableChange& _Change) override;
  void TakeShape();

  TMemTable* m_Table;
  bool m_ReadOnly = false;
  // The shape the views were last told about; the table may be ahead of it while
  // its controls are disabled.
  int m_RowCount = 0;
  int m_ColumnCount = 0;
};
