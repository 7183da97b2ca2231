#pragma once
#include <QSortFilterProxyModel>
#include <QTableView>
#include <memory>

class TMemField;
class TMemTable;
class TMemTableModel;
struct TSystemLogFields;

// The module's system messages as the status page lists them: the running number
// (headed "#"), the time, the tag and the message, the newest first.
class TSystemLogOrder : public QSortFilterProxyModel {
public:
  TSystemLogOrder(TMemTableModel& _Source, TSystemLogFields& _Fields, QObject* _Parent = nullptr);
  QVariant headerData(int _Section, Qt::Orientation _Orientation, int _Role = Qt::DisplayRole) const override;

protected:
  bool lessThan(const QModelIndex& _Left, const QModelIndex& _Right) const override;

private:
  TSystemLogFields& m_Fields;
};

// The system-message grid "gtvSystemLog": read-only, whole rows, no filter row; the
// order is fixed (a header click sorts nothing).
class TSystemLogGrid : public QTableView {
public:
  explicit TSystemLogGrid(QWidget* _Parent = nullptr);
  ~TSystemLogGrid() override;

  void ConnectTable(TMemTable& _Table, TSystemLogFields& _Fields);
  // The column shown for a field of the table; -1 when none.
  int ColumnOf(const TMemField& _Field) const;

protected:
  void paintEvent(QPaintEvent* _Event) override;

private:
  std::unique_ptr<TMemTableModel> m_Source;
  std::unique_ptr<TSystemLogOrder> m_Order;
};
