#pragma once
#include <vector>

#include "model/MemTableTypes.h"

// The stored values of one field, one entry per row. Tables are columnar so that a
// row costs only its values (4 bytes for a number, 24 for a text handle), and a
// search over one field walks one contiguous array.
class TMemColumn {
public:
  explicit TMemColumn(TFieldType _Type);

  int Count() const;
  bool IsNull(int _Row) const;
  TMemValue Get(int _Row) const;
  // Typed reads for the hot paths; only valid for the column's own kind.
  qint32 IntAt(int _Row) const { return m_Ints[_Row]; }
  double FloatAt(int _Row) const { return m_Floats[_Row]; }
  const QString& TextAt(int _Row) const { return m_Texts[_Row]; }

  // _Value must already have the column's kind (see MemValueFromVariant) or be null.
  void Set(int _Row, const TMemValue& _Value);
  void Insert(int _Row, const TMemValue& _Value);
  void Erase(int _Row);
  void Clear();
  void Reserve(int _Count);
  // Reorders the rows: row i takes the value of old row _Order[i].
  void Permute(const std::vector<int>& _Order);

  bool IsText() const { return m_Kind == kText; }

private:
  enum TKind { kInt, kFloat, kText, kBytes };

  TKind m_Kind;
  std::vector<qint32> m_Ints;
  std::vector<double> m_Floats;
  std::vector<QString> m_Texts;     // the empty text is null
  std::vector<QByteArray> m_Bytes;  // the empty block is null
  std::vector<bool> m_Nulls;        // numeric kinds only
};
