#pragma once
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

#include "module-sim/SimErrors.h"
#include "module-sim/SimFilter.h"

// One module table: record slots by index, each record a map of field name to value.
struct TSimTable {
  QString Name;        // long name of reads and counts, e.g. "USER"
  QString Code;        // short code of record commands, e.g. "USR"; empty: not writable
  QStringList Fields;  // field names in the order of the record line
  QStringList Keys;    // fields that address a record in MOD and DEL
  std::map<int, TSimRecord> Rows;  // changed only by TSimDatabase, which keeps its lookups in step
};

// The module's record store with its rules: field checks, unique keys, references
// between tables and capacities.
class TSimDatabase {
public:
  TSimDatabase();

  TSimTable* ByName(const QString& _Name);
  TSimTable* ByCode(const QString& _Code);
  const TSimTable* ByName(const QString& _Name) const;
  std::vector<const TSimTable*> Tables() const;

  // Users the module holds at most: 20 or 1000.
  void SetMaxUsers(int _MaxUsers) { m_MaxUsers = _MaxUsers; }
  int MaxUsers() const { return m_MaxUsers; }
  int Capacity(const TSimTable& _Table) const;

  // Record commands; _Groups are the "<field=value>" groups in order.
  // _Index: the record slot to use (seeding keeps saved indexes); -1 the lowest free one.
  TSimError Add(TSimTable& _Table, const TSimRecord& _Groups, int _Index = -1);
  TSimError Modify(TSimTable& _Table, const TSimRecord& _Key, const TSimRecord& _Changes);
  TSimError Delete(TSimTable& _Table, const TSimRecord& _Key);
  TSimError Reset(TSimTable& _Table);

  // Record lines "<index><field>…" of the matching records from index _First on.
  QList<QByteArray> Window(const TSimTable& _Table, const TSimFilter& _Filter, int _First, int _Count) const;
  QByteArray Line(const TSimTable& _Table, int _Index) const;
  // "res" in an event-log query reads this field.
  static QString ResultField(const TSimTable& _Table);

  // Restores the 42 localisation texts to the module's own.
  void ResetLocalization();
  // Appends an event under _Index when that is past the last one (a saved log keeps its
  // numbers), else under the next number; the oldest entries go when the log is full.
  void AddEvent(const TSimRecord& _Event, int _Index = -1);
  static int MaxEvents() { return 5000; }
  // As many holidays as the program's holiday report can count.
  static int MaxHolidays() { return 256; }

private:
  // Lookups of one table, so that a record command costs the same in a full module as in
  // an empty one.
  struct TLookups {
    QHash<QStringList, int> Keys;      // the key fields' values, in the order of Keys
    QHash<QString, int> Phones;        // users: phone number
    QHash<QString, int> AppidsOfUser;  // app IDs: how many each user name has
    int FreeFrom = 0;                  // no free record slot below it
  };

  TLookups& LookupsOf(const TSimTable& _Table);
  const TLookups& LookupsOf(const TSimTable& _Table) const;
  static QStringList KeyOf(const TSimTable& _Table, const TSimRecord& _Record);
  void Store(TSimTable& _Table, int _Index, const TSimRecord& _Record);
  void Erase(TSimTable& _Table, int _Index);
  void Clear(TSimTable& _Table);
  void Forget(TSimTable& _Table, int _Index);

  // _Key holds exactly the table's key fields.
  int FindIndex(const TSimTable& _Table, const TSimRecord& _Key) const;
  TSimError CheckField(const TSimTable& _Table, const QString& _Field, const QString& _Value) const;
  TSimError CheckRecord(const TSimTable& _Table, const TSimRecord& _Record, int _Self) const;
  TSimRecord Defaults(const TSimTable& _Table) const;
  bool SchemaInUse(const QString& _Name) const;
  int FreeIndex(const TSimTable& _Table);

  std::vector<TSimTable> m_Tables;
  std::vector<TLookups> m_Lookups;  // one per table, in the order of m_Tables
  int m_MaxUsers = 1000;
};
