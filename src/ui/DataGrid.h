#pragma once
#include <QHeaderView>
#include <QTableView>
#include <vector>

#include "ui/GridFilter.h"

class QLabel;
class QLineEdit;
class QMenu;
class TMemTable;
class TMemTableModel;

// The column header of a grid with the filter row under its captions: one filter cell
// per column (none for check-box columns). While no filter is set and no cell has the
// focus, the row shows the prompt "pnlMessage2" across the grid; a click on it puts the
// focus into the cell of the column under the click. The header's own saved state is
// that of any header: the filter row adds nothing to it.
class TFilterHeader : public QHeaderView {
public:
  explicit TFilterHeader(QWidget* _Parent);

  void SetProxy(TGridFilterProxy* _Proxy);
  // The filter cell of column _Column; null for a check-box column.
  QLineEdit* FilterCell(int _Column) const;
  QLabel* Prompt() const { return m_Prompt; }
  void SetPromptText(const QString& _Text);
  // Places the cells under their columns and shows the prompt when it applies.
  void PlaceFilterRow();

  QSize sizeHint() const override;

protected:
  bool eventFilter(QObject* _Watched, QEvent* _Event) override;
  void paintSection(QPainter* _Painter, const QRect& _Rect, int _Section) const override;
  bool viewportEvent(QEvent* _Event) override;

private:
  void BuildCells();
  int CaptionHeight() const;
  int RowHeight() const;

  TGridFilterProxy* m_Proxy = nullptr;
  std::vector<QLineEdit*> m_Cells;
  QLabel* m_Prompt = nullptr;
  // A filter cell has the focus (or was just given it): the cells show, not the prompt.
  bool m_Editing = false;
  bool m_Building = false;
};

// A read-only grid over one table of the data module: chosen columns in a chosen
// order, whole-row selection, the filter row, a sort order, the empty-grid text
// "pnlNoData", an optional footer with the row count, and a header menu that shows or
// hides the columns offered. Named after its view so the window stores its layout.
// Q_OBJECT: the window finds its grids by type among other table views.
class TDataGrid : public QTableView {
  Q_OBJECT
public:
  TDataGrid(const QString& _ViewName, QWidget* _Parent);
  ~TDataGrid() override;

  // _Columns in display order. The grid sorts by _SortField.
  void Bind(TMemTable& _Table, const std::vector<TGridColumn>& _Columns, const TMemField& _SortField,
            Qt::SortOrder _Order);
  TGridFilterProxy* Proxy() const { return m_Proxy; }
  TFilterHeader* FilterHeader() const { return m_Header; }
  // The column showing _Field; -1 when it is not among the grid's columns.
  int ColumnOf(const TMemField& _Field) const;

  // The footer under the grid, with the row count; the page places it.
  QLabel* Footer() const { return m_Footer; }
  void SetFooterShown(bool _Shown);

  // The filter box under the grid: the filters that stand, as text. It shows only when
  // allowed (the advanced-filter setting) and a filter stands. The page places it.
  QLabel* FilterBox() const { return m_FilterBox; }
  void SetFilterBoxAllowed(bool _Allowed);

  // Whether the header menu offers _Field; a column not offered is also hidden.
  void SetColumnOffered(const TMemField& _Field, bool _Offered);
  bool ColumnOffered(int _Column) const;
  // The header menu: one checkable entry per offered column. The caller owns it.
  QMenu* BuildColumnMenu(QWidget* _Parent);

  // Re-applies "pnlMessage2" and "pnlNoData" and the column captions.
  void Localize();
  QString NoDataText() const { return m_NoDataText; }

protected:
  void paintEvent(QPaintEvent* _Event) override;

private:
  void ShowCount();
  void ShowFilterBox();

  TMemTableModel* m_Model = nullptr;
  TGridFilterProxy* m_Proxy = nullptr;
  TFilterHeader* m_Header = nullptr;
  QLabel* m_Footer = nullptr;
  bool m_FooterShown = false;
  QLabel* m_FilterBox = nullptr;
  bool m_FilterBoxAllowed = false;
  std::vector<bool> m_NotOffered;  // per column
  QString m_NoDataText;
};

// Re-applies the grid texts of every grid inside _Window.
void LocalizeGrids(QWidget* _Window);
