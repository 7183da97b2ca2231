#pragma once

// What an attached view hears from a table. Rows are positions among the visible
// rows (those passing the filter), 0-based.
enum TMemTableChangeKind {
  ckInsert,     // m_Row is the new row's position
  ckRemove,     // m_Row is the removed row's position
  ckMove,       // a row moved from m_Row to m_To (m_To counted after the move)
  ckUpdate,     // values of m_Row changed
  ckReset,      // anything else: load, empty, filter or sort switched, open, close,
                // and every change made while the controls were disabled
  ckCursor,     // the current row is now m_Row (-1: none)
  ckDestroyed   // the table is going away; drop every reference to it
};

struct TMemTableChange {
  TMemTableChangeKind m_Kind;
  int m_Row = -1;
  int m_To = -1;
};

// Receives a table's notifications: TableAboutToChange before the table changes (not
// sent for ckUpdate, ckCursor and ckDestroyed), TableChanged after it.
class TMemTableListener {
public:
  virtual ~TMemTableListener() = default;
  virtual void TableAboutToChange(const TMemTableChange& _Change) { (void)_Change; }
  virtual void TableChanged(const TMemTableChange& _Change) = 0;
};
