#pragma once
#include <QHash>
#include <QString>
#include <vector>

#include "model/MemTableField.h"

class TMemTable;

// What the "[...]" groups of an element's text may name.
struct TReportContext {
  QHash<QString, TMemTable*> m_Sources;   // "frdsUser" -> mdUser
  QHash<QString, QString> m_Variables;    // declared variables and their values
  QString m_PrintDate;                    // [Date]
};

// Page numbers are known only when the whole report is laid out: the text holds these
// marks until then (values from the tables never carry them, see ReportText).
constexpr char16_t c_PageMark = u'\uE000';
constexpr char16_t c_TotalPagesMark = u'\uE001';

// An element's text compiled once per report: literal pieces and references.
//   [frdsUser.NAME]                          a field of the source's current row
//   [frdsUser.CALLBACK ? YesCaption : NoCaption]  a variable chosen by the field
//   [LOOKUP(frdsUserRole.NAME, CODE, frdsUser.USER_ROLE)]  a lookup without moving a cursor
//   [YesCaption]                             a declared variable
//   [Page] [TotalPages] [Date]               page number, page count, print date
// A "[" without its "]" is literal text.
class TReportText {
public:
  // False with the reason when a group names an unknown source, field or variable.
  bool Compile(const QString& _Text, const TReportContext& _Context, QString& _Error);
  QString Evaluate(const TReportContext& _Context, const QString& _DisplayFormat) const;
  bool HasPageMarks() const { return m_HasPageMarks; }

private:
  enum class TPartKind { pkLiteral, pkField, pkChoice, pkLookup, pkVariable, pkPage, pkTotalPages, pkDate };
  struct TPart {
    TPartKind m_Kind = TPartKind::pkLiteral;
    QString m_Text;  // literal text, variable name; choice: the variable when true
    QString m_Else;  // choice: the variable when false
    TMemField m_Field;
    TMemTable* m_LookupTable = nullptr;
    QString m_LookupKey, m_LookupResult;
  };
  bool CompileGroup(const QString& _Group, const TReportContext& _Context, TPart& _Part, QString& _Error);

  std::vector<TPart> m_Parts;
  bool m_HasPageMarks = false;
};

// _Value formatted by a numeric display format ("#0 ms", "#,##0.00", "0.000 V"): the
// run of "#", "0", "," and "." is the number, the rest is kept around it. Values that
// are no number are returned unchanged.
QString FormatReportNumber(const QString& _Value, const QString& _Format);
