#pragma once
#include <QAbstractItemModel>
#include <QString>
#include <array>
#include <vector>

#include "model/MemTableListener.h"

class TMemTable;
struct TLocalizationFields;
struct TLocalizationGroupsFields;

// Whether _Text matches _Pattern, in which "*" stands for any run of characters (also
// none) and every other character for itself. Letter case counts.
bool WildcardMatch(const QString& _Pattern, const QString& _Text);
// The condition a value typed into a filter cell stands for: "*" followed by the value,
// so a plain value matches texts that end with it and "value*" texts that contain it.
QString FilterCellPattern(const QString& _Typed);

// The localisation texts grouped by their group: one top-level item per group, in group
// order, holding its entries by caption. Columns: the caption and the custom text. Reads
// the tables without moving their cursors and takes a new shape after every change.
class TLocalizationGridModel : public QAbstractItemModel {
public:
  enum TColumn { lcCaption, lcLocalization, lcColumnCount };
  // Items carry the entry's KEY under this role (groups: none).
  static constexpr int KeyRole = Qt::UserRole + 1;

  TLocalizationGridModel(TMemTable& _Localization, TLocalizationFields& _Fields, TMemTable& _Groups,
                         TLocalizationGroupsFields& _GroupFields, QObject* _Parent = nullptr);
  ~TLocalizationGridModel() override;

  // A column's filter from its filter cell; an empty value removes it.
  void SetFilter(int _Column, const QString& _Typed);
  QString Filter(int _Column) const { return m_Filters.at(static_cast<size_t>(_Column)); }
  // The entry with _Key; invalid when it is filtered out or unknown.
  QModelIndex IndexOfKey(int _Key) const;
  int EntryCount() const;
  // Reads the tables again (after a language change the labels are new, too).
  void Refresh() { Rebuild(); }

  QModelIndex index(int _Row, int _Column, const QModelIndex& _Parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& _Child) const override;
  int rowCount(const QModelIndex& _Parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& _Parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& _Index, int _Role = Qt::DisplayRole) const override;
  QVariant headerData(int _Section, Qt::Orientation _Orientation, int _Role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& _Index) const override;

private:
  struct TEntry {
    int m_Key = 0;
    QString m_Caption;
    QString m_Text;
  };
  struct TGroup {
    int m_Order = 0;
    QString m_Text;  // "<group column label>: <group caption>", as a grouped grid names it
    std::vector<TEntry> m_Entries;
  };
  // Internal id of a group item; entries carry their group's index + 1.
  static constexpr quintptr GroupId = 0;

  // Follows one of the two tables; forgets it when it goes.
  class TWatch : public TMemTableListener {
  public:
    TWatch(TLocalizationGridModel& _Model, TMemTable*& _Table);
    ~TWatch() override;
    void TableChanged(const TMemTableChange& _Change) override;

  private:
    TLocalizationGridModel& m_Model;
    TMemTable*& m_Table;
  };

  void Rebuild();
  QString GroupCaption(int _Order) const;
  bool Passes(const TEntry& _Entry) const;

  TMemTable* m_Localization;
  TLocalizationFields& m_Fields;
  TMemTable* m_Groups;
  TLocalizationGroupsFields& m_GroupFields;
  std::array<QString, lcColumnCount> m_Filters;
  std::vector<TGroup> m_Shown;
  TWatch m_LocalizationWatch{*this, m_Localization};
  TWatch m_GroupsWatch{*this, m_Groups};
};
