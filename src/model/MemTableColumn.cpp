/*
 * Stores one field's values for all rows in a single typed vector chosen from the field type, so
 * only one of the four value vectors is in use. Numeric kinds keep a parallel null-flag vector,
 * while text and byte kinds treat an empty value as null. Every row operation switches on the kind
 * and updates the value vector and, for numbers, the flag vector together, so both always hold the
 * same number of rows.
 */
#include "model/MemTableColumn.h"

namespace {

// Moves each value to its new place, and _Order must list every old index exactly once. Example:
// values {a,b,c} with order {2,0,1} become {c,a,b}.
template <class T>
void PermuteVector(std::vector<T>& _Values, const std::vector<int>& _Order) {
  std::vector<T> l_Result;
  l_Result.reserve(_Values.size());
  for (int l_From : _Order) l_Result.push_back(std::move(_Values[l_From]));
  _Values.swap(l_Result);
}

// std::vector<bool> has proxy elements, so the flags are copied by index into a vector of the same
// size rather than moved.
void PermuteBits(std::vector<bool>& _Values, const std::vector<int>& _Order) {
  std::vector<bool> l_Result(_Values.size());
  for (size_t l_Index = 0; l_Index < _Order.size(); ++l_Index) l_Result[l_Index] = _Values[_Order[l_Index]];
  _Values.swap(l_Result);
}

}  // namespace

// Integer, small-integer and boolean fields, and any type not named here, share the 32-bit integer
// kind; date-times are held as doubles.
TMemColumn::TMemColumn(TFieldType _Type) {
  switch (_Type) {
    case ftString:
      m_Kind = kText;
      break;
    case ftDateTime:
      m_Kind = kFloat;
      break;
    case ftBlob:
    case ftPicture:
      m_Kind = kBytes;
      break;
    default:
      m_Kind = kInt;
  }
}

int TMemColumn::Count() const {
  switch (m_Kind) {
    case kInt:
      return static_cast<int>(m_Ints.size());
    case kFloat:
      return static_cast<int>(m_Floats.size());
    case kText:
      return static_cast<int>(m_Texts.size());
    case kBytes:
      return static_cast<int>(m_Bytes.size());
  }
  return 0;
}

// An empty text or byte block reads as null, so these columns cannot hold an empty value distinct
// from null.
bool TMemColumn::IsNull(int _Row) const {
  switch (m_Kind) {
    case kText:
      return m_Texts[_Row].isEmpty();
    case kBytes:
      return m_Bytes[_Row].isEmpty();
    default:
      return m_Nulls[_Row];
  }
}

TMemValue TMemColumn::Get(int _Row) const {
  if (IsNull(_Row)) return std::monostate{};
  switch (m_Kind) {
    case kInt:
      return m_Ints[_Row];
    case kFloat:
      return m_Floats[_Row];
    case kText:
      return m_Texts[_Row];
    case kBytes:
      return m_Bytes[_Row];
  }
  return std::monostate{};
}

// A null numeric value stores 0 and sets the flag; a non-null value of another alternative makes
// std::get throw std::bad_variant_access.
void TMemColumn::Set(int _Row, const TMemValue& _Value) {
  const bool l_Null = IsNullValue(_Value);
  switch (m_Kind) {
    case kInt:
      m_Ints[_Row] = l_Null ? 0 : std::get<qint32>(_Value);
      m_Nulls[_Row] = l_Null;
      break;
    case kFloat:
      m_Floats[_Row] = l_Null ? 0 : std::get<double>(_Value);
      m_Nulls[_Row] = l_Null;
      break;
    case kText:
      m_Texts[_Row] = l_Null ? QString() : std::get<QString>(_Value);
      break;
    case kBytes:
      m_Bytes[_Row] = l_Null ? QByteArray() : std::get<QByteArray>(_Value);
      break;
  }
}

// Opens a null placeholder row first so the value and flag vectors grow together, then lets Set
// store the value; _Row may equal Count() to append.
void TMemColumn::Insert(int _Row, const TMemValue& _Value) {
  switch (m_Kind) {
    case kInt:
      m_Ints.insert(m_Ints.begin() + _Row, 0);
      m_Nulls.insert(m_Nulls.begin() + _Row, true);
      break;
    case kFloat:
      m_Floats.insert(m_Floats.begin() + _Row, 0.0);
      m_Nulls.insert(m_Nulls.begin() + _Row, true);
      break;
    case kText:
      m_Texts.insert(m_Texts.begin() + _Row, QString());
      break;
    case kBytes:
      m_Bytes.insert(m_Bytes.begin() + _Row, QByteArray());
      break;
  }
  Set(_Row, _Value);
}

void TMemColumn::Erase(int _Row) {
  switch (m_Kind) {
    case kInt:
      m_Ints.erase(m_Ints.begin() + _Row);
      m_Nulls.erase(m_Nulls.begin() + _Row);
      break;
    case kFloat:
      m_Floats.erase(m_Floats.begin() + _Row);
      m_Nulls.erase(m_Nulls.begin() + _Row);
      break;
    case kText:
      m_Texts.erase(m_Texts.begin() + _Row);
      break;
    case kBytes:
      m_Bytes.erase(m_Bytes.begin() + _Row);
      break;
  }
}

// Empties every vector whatever the kind; the kind itself is kept.
void TMemColumn::Clear() {
  // Swapping with empty vectors gives the memory back; clear() would keep it.
  std::vector<qint32>().swap(m_Ints);
  std::vector<double>().swap(m_Floats);
  std::vector<QString>().swap(m_Texts);
  std::vector<QByteArray>().swap(m_Bytes);
  std::vector<bool>().swap(m_Nulls);
}

void TMemColumn::Reserve(int _Count) {
  switch (m_Kind) {
    case kInt:
      m_Ints.reserve(_Count);
      m_Nulls.reserve(_Count);
      break;
    case kFloat:
      m_Floats.reserve(_Count);
      m_Nulls.reserve(_Count);
      break;
    case kText:
      m_Texts.reserve(_Count);
      break;
    case kBytes:
      m_Bytes.reserve(_Count);
      break;
  }
}

// The flags get the same order as the numbers so each null flag stays with its row.
void TMemColumn::Permute(const std::vector<int>& _Order) {
  switch (m_Kind) {
    case kInt:
      PermuteVector(m_Ints, _Order);
      PermuteBits(m_Nulls, _Order);
      break;
    case kFloat:
      PermuteVector(m_Floats, _Order);
      PermuteBits(m_Nulls, _Order);
      break;
    case kText:
      PermuteVector(m_Texts, _Order);
      break;
    case kBytes:
      PermuteVector(m_Bytes, _Order);
      break;
  }
}
