#pragma once
#include <QDateTime>
#include <QVariant>
#include <functional>

#include "model/MemTableTypes.h"

class TMemTable;
class TMemField;

using TFieldEvent = std::function<void(TMemField)>;

// The definition of one table field.
struct TMemFieldDef {
  QString m_Name;
  TFieldType m_Type = ftString;
  int m_Size = 0;             // text fields: the most characters kept
  QString m_Label;            // display label; blank shows the name
  int m_Tag = 0;              // validation tag read by the list loaders
  bool m_Visible = true;
  bool m_ReadOnly = false;
  bool m_Calculated = false;  // filled by the calc event, never stored
  QString m_DisplayFormat;    // date-time fields: a QDateTime::toString pattern
  TFieldEvent m_OnChange;     // runs after every assignment
};

// A light handle to one field of a table, valid as long as the table lives. Reads see
// the row being edited in edit and insert state, the current row otherwise (inside a
// filter or calc event: the row being judged). Reads of an empty field give 0, the
// empty text or false; assignments are refused (false, with the table's LastError)
// outside edit and insert state, on read-only fields and for values that do not fit.
// A handle from an unknown name is not Exists(): it reads as null and refuses writes.
class TMemField {
public:
  TMemField() = default;
  TMemField(TMemTable* _Table, int _Index) : m_Table(_Table), m_Index(_Index) {}

  bool Exists() const { return m_Table != nullptr && m_Index >= 0; }
  int Index() const { return m_Index; }
  TMemTable* Table() const { return m_Table; }

  QString Name() const;
  TFieldType Type() const;
  int Size() const;
  QString Label() const;
  QString DisplayLabel() const;
  int Tag() const;
  bool Visible() const;
  bool ReadOnly() const;
  bool Calculated() const;
  QString DisplayFormat() const;

  void SetLabel(const QString& _Label);
  void SetTag(int _Tag);
  void SetVisible(bool _Visible);
  void SetReadOnly(bool _ReadOnly);
  void SetDisplayFormat(const QString& _Format);
  void SetOnChange(TFieldEvent _Handler);

  bool IsNull() const;
  QString AsString() const;
  qint32 AsInteger() const;
  bool AsBoolean() const;
  double AsDateTime() const;
  double AsFloat() const;
  QByteArray AsBytes() const;
  QDateTime AsQDateTime() const;  // invalid when empty or unset
  QVariant AsVariant() const;     // as MemValueToVariant
  // The text a grid shows: date-times by their display format when one is set.
  QString DisplayText() const;

  bool SetAsString(const QString& _Value);
  bool SetAsInteger(qint32 _Value);
  bool SetAsBoolean(bool _Value);
  bool SetAsDateTime(double _Value);
  bool SetAsQDateTime(const QDateTime& _Value);
  bool SetAsBytes(const QByteArray& _Value);
  bool SetAsVariant(const QVariant& _Value);
  bool Clear();

private:
  TMemValue Read() const;
  bool Write(const QVariant& _Value);

  TMemTable* m_Table = nullptr;
  int m_Index = -1;
};
