#pragma once
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QWidget>
#include <vector>

class QLineEdit;
class TLocalizationGridModel;

// Only the part of a group text after its first ":" (the group's value without the
// column caption), trimmed; the whole text when it has no ":".
QString GroupHeaderText(const QString& _GroupText);

// Draws the group rows: the row's own background, bold, only the group's value.
class TGroupHeaderDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* _Painter, const QStyleOptionViewItem& _Option, const QModelIndex& _Index) const override;
  // The text a group row shows; empty for an entry.
  static QString HeaderText(const QModelIndex& _Index);
};

// The grouped view of the localisation texts: groups are always open, the user can
// neither close nor open one, and a click on a column header (which sorts nothing)
// opens them all, so no click can hide rows.
class TLocalizationTree : public QTreeView {
public:
  explicit TLocalizationTree(QWidget* _Parent = nullptr);
  void setModel(QAbstractItemModel* _Model) override;
  bool AllGroupsExpanded() const;

protected:
  void paintEvent(QPaintEvent* _Event) override;

private:
  void GroupsReset();
};

// The localisation grid of the customisation page: a filter row over the grouped view.
// A value typed into a column's filter cell keeps the entries whose text ends with it
// ("*" in it stands for any run of characters); emptying the cell drops the filter.
class TLocalizationGrid : public QWidget {
public:
  TLocalizationGrid(TLocalizationGridModel& _Model, QWidget* _Parent = nullptr);

  TLocalizationTree* View() const { return m_View; }
  QLineEdit* FilterCell(int _Column) const { return m_FilterCells.at(static_cast<size_t>(_Column)); }
  void ExpandAll();
  // The texts the grid takes from the message table.
  void Localize();

protected:
  bool eventFilter(QObject* _Watched, QEvent* _Event) override;

private:
  void PlaceFilterCells();

  TLocalizationGridModel& m_Model;
  QWidget* m_FilterRow = nullptr;
  std::vector<QLineEdit*> m_FilterCells;
  TLocalizationTree* m_View = nullptr;
};
