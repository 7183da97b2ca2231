#pragma once
#include <QCollator>
#include <QColor>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <functional>
#include <vector>

#include "model/MemTableField.h"

// How a grid shows one field: its text, a looked-up text, or a check box (fields that
// hold 1/0 as whole numbers too).
enum TGridColumnKind { gcText, gcLookup, gcCheck };

struct TGridColumn {
  TMemField Field;
  TGridColumnKind Kind = gcText;
  // Lookups: the row of the lookup table whose LookupKey equals the value; its
  // LookupText is shown.
  TMemField LookupKey{};
  TMemField LookupText{};
};

// The colours of one row; an invalid colour leaves the view's own.
struct TGridRowStyle {
  QColor Background;
  QColor Text;
};

// The column filter typed as V: "*" followed by V, "*" standing for any run of
// characters and everything else taken literally, matched against the whole value.
// So "12" matches values ending in 12 and "12*" values containing 12.
QRegularExpression GridFilterPattern(const QString& _Typed, Qt::CaseSensitivity _Case);

// What a grid shows of its table: the chosen fields (in table order; the grid arranges
// them), looked-up texts and check boxes, the row styles, the sort, and the column
// filters, all of them applying at once.
class TGridFilterProxy : public QSortFilterProxyModel {
public:
  // Sorting by this role compares the shown texts, moments by their value.
  static constexpr int SortRole = Qt::UserRole + 1;

  explicit TGridFilterProxy(QObject* _Parent = nullptr);

  // _Source is a TMemTableModel of the table the columns belong to.
  void SetColumns(QAbstractItemModel* _Source, const std::vector<TGridColumn>& _Columns);
  // The proxy column showing _Field; -1 when it is not shown.
  int ColumnOf(const TMemField& _Field) const;
  const TGridColumn* ColumnAt(int _ProxyColumn) const;

  void SetCaseSensitivity(Qt::CaseSensitivity _Case) { m_Case = _Case; }
  // An empty _Typed removes the column's filter.
  void SetColumnFilter(int _ProxyColumn, const QString& _Typed);
  QString ColumnFilter(int _ProxyColumn) const;
  bool HasFilter() const;

  void SetRowStyle(std::function<TGridRowStyle(int _SourceRow)> _Style) { m_RowStyle = std::move(_Style); }
  // Repaints every row, for a style that follows values outside the table.
  void Restyle();

  // The text a filter is matched against (and the sort compares): the display text,
  // the looked-up text, or "1"/"0" for a check box.
  QString CellText(int _SourceRow, const TGridColumn& _Column) const;
  // Moments and numbers by value, everything else by CellText.
  QVariant SortValue(int _SourceRow, const TGridColumn& _Column) const;

  QVariant data(const QModelIndex& _Index, int _Role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& _Index) const override;

protected:
  bool filterAcceptsColumn(int _SourceColumn, const QModelIndex& _Parent) const override;
  bool filterAcceptsRow(int _SourceRow, const QModelIndex& _Parent) const override;
  bool lessThan(const QModelIndex& _Left, const QModelIndex& _Right) const override;

private:
  struct TActiveFilter {
    int SourceColumn;
    QString Typed;
    QRegularExpression Pattern;
  };
  const TGridColumn* SourceColumn(int _Field) const;

  std::vector<TGridColumn> m_Columns;
  std::vector<int> m_ColumnOfField;  // index into m_Columns per source column; -1: hidden
  std::vector<TActiveFilter> m_Filters;
  Qt::CaseSensitivity m_Case = Qt::CaseSensitive;
  // Names sort as a reader expects, accented letters beside their base letters.
  QCollator m_Collator;
  std::function<TGridRowStyle(int)> m_RowStyle;
};
