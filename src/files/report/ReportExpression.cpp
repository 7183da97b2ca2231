/*
 * Compiles the bracketed groups of a template text into a list of parts and evaluates those parts
 * against a context. Compile splits literal text from groups, CompileGroup resolves each group
 * against the context's named tables and declared variables, and Evaluate joins the parts using
 * the fields' current values and the variables' current texts. FormatReportNumber applies a
 * display format to a field's value. Literal text and table values both pass through Clean, so
 * page marks come only from [Page] and [TotalPages] groups.
 */
#include "files/report/ReportExpression.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

#include "model/MemTable.h"

namespace {
const QString c_Page = QStringLiteral("Page");
const QString c_TotalPages = QStringLiteral("TotalPages");
const QString c_Date = QStringLiteral("Date");
const QString c_Lookup = QStringLiteral("LOOKUP(");

// A field as "frdsUser.NAME"; invalid handle and the reason when either part is unknown.
TMemField ResolveField(const QString& _Reference, const TReportContext& _Context, QString& _Error) {
  // The source is the text before the first dot, and the field is the text after it, both trimmed.
  // A reference with no dot, or with the dot first (".NAME"), gets no table and fails as an
  // unknown source. _Error is set only on failure.
  const int l_Dot = _Reference.indexOf(u'.');
  const QString l_Source = _Reference.left(l_Dot).trimmed();
  TMemTable* l_Table = l_Dot > 0 ? _Context.m_Sources.value(l_Source) : nullptr;
  if (!l_Table) {
    _Error = QStringLiteral("unknown data source in '%1'").arg(_Reference);
    return TMemField();
  }
  const TMemField l_Field = l_Table->FindField(_Reference.mid(l_Dot + 1).trimmed());
  if (!l_Field.Exists()) _Error = QStringLiteral("unknown field in '%1'").arg(_Reference);
  return l_Field;
}

// Values from the tables may not fake the page-number marks.
QString Clean(QString _Text) {
  // Both mark characters are dropped wherever they appear, so a stored value can never be turned
  // into a page number when the page is painted.
  if (_Text.contains(QChar(c_PageMark)) || _Text.contains(QChar(c_TotalPagesMark))) {
    _Text.remove(QChar(c_PageMark));
    _Text.remove(QChar(c_TotalPagesMark));
  }
  return _Text;
}

// A boolean field is read as is, and an integer field is true when it is non-zero. Any other field
// is false only when its text is empty or exactly "0".
bool IsTrue(const TMemField& _Field) {
  switch (_Field.Type()) {
    case ftBoolean: return _Field.AsBoolean();
    case ftInteger:
    case ftSmallInt: return _Field.AsInteger() != 0;
    default: {
      const QString l_Text = _Field.AsString();
      return !l_Text.isEmpty() && l_Text != u"0";
    }
  }
}
}  // namespace

// Groups are tried in a fixed order: Page or TotalPages, then Date, then LOOKUP(...), then a
// choice (a '?' that is not the first character), then a field (any dot), and finally a declared
// variable. A group holding both '?' and '.' is therefore a choice. _Error must arrive empty,
// because the choice branch judges success by whether _Error is empty.
bool TReportText::CompileGroup(const QString& _Group, const TReportContext& _Context, TPart& _Part,
                               QString& _Error) {
  const QString l_Group = _Group.trimmed();
  if (l_Group == c_Page || l_Group == c_TotalPages) {
    _Part.m_Kind = l_Group == c_Page ? TPartKind::pkPage : TPartKind::pkTotalPages;
    m_HasPageMarks = true;
    return true;
  }
  if (l_Group == c_Date) {
    _Part.m_Kind = TPartKind::pkDate;
    return true;
  }
  // In LOOKUP(result, key, value), the table of the result field becomes the lookup table. The key
  // is a bare field name of that table, and the value field may come from any source. The
  // arguments are split on every comma, so exactly three are needed.
  if (l_Group.startsWith(c_Lookup) && l_Group.endsWith(u')')) {
    const QStringList l_Arguments = l_Group.mid(c_Lookup.size(), l_Group.size() - c_Lookup.size() - 1).split(u',');
    if (l_Arguments.size() != 3) {
      _Error = QStringLiteral("LOOKUP takes a result field, a key field and a value field");
      return false;
    }
    const TMemField l_Result = ResolveField(l_Arguments[0], _Context, _Error);
    if (!l_Result.Exists()) return false;
    _Part.m_LookupTable = l_Result.Table();
    _Part.m_LookupResult = l_Result.Name();
    _Part.m_LookupKey = l_Arguments[1].trimmed();
    if (!_Part.m_LookupTable->FindField(_Part.m_LookupKey).Exists()) {
      _Error = QStringLiteral("unknown key field '%1' in LOOKUP").arg(_Part.m_LookupKey);
      return false;
    }
    _Part.m_Field = ResolveField(l_Arguments[2], _Context, _Error);
    _Part.m_Kind = TPartKind::pkLookup;
    return _Part.m_Field.Exists();
  }
  if (const int l_Question = l_Group.indexOf(u'?'); l_Question > 0) {
    const int l_Colon = l_Group.indexOf(u':', l_Question);
    if (l_Colon < 0) {
      _Error = QStringLiteral("a choice reads [field ? variable : variable]");
      return false;
    }
    _Part.m_Kind = TPartKind::pkChoice;
    // An unknown field sets _Error here. The variable checks below then stay silent, and the
    // choice fails.
    _Part.m_Field = ResolveField(l_Group.left(l_Question), _Context, _Error);
    _Part.m_Text = l_Group.mid(l_Question + 1, l_Colon - l_Question - 1).trimmed();
    _Part.m_Else = l_Group.mid(l_Colon + 1).trimmed();
    for (const QString& l_Name : {_Part.m_Text, _Part.m_Else})
      if (_Error.isEmpty() && !_Context.m_Variables.contains(l_Name))
        _Error = QStringLiteral("undeclared variable '%1'").arg(l_Name);
    return _Error.isEmpty();
  }
  if (l_Group.contains(u'.')) {
    _Part.m_Kind = TPartKind::pkField;
    _Part.m_Field = ResolveField(l_Group, _Context, _Error);
    return _Part.m_Field.Exists();
  }
  if (!_Context.m_Variables.contains(l_Group)) {
    _Error = QStringLiteral("undeclared variable '%1'").arg(l_Group);
    return false;
  }
  _Part.m_Kind = TPartKind::pkVariable;
  _Part.m_Text = l_Group;
  return true;
}

// The text is scanned left to right. For "a[b[Page]": the first '[' is at 1 and the ']' at 8, and
// the last '[' before it is at 3. That yields the literal "a[b" and the group "Page". A ']' with
// no '[' before it stays literal. Any failing group aborts the compile, leaving the parts built so
// far in place.
bool TReportText::Compile(const QString& _Text, const TReportContext& _Context, QString& _Error) {
  m_Parts.clear();
  m_HasPageMarks = false;
  int l_Position = 0;
  QString l_Literal;
  while (l_Position < _Text.size()) {
    const int l_First = _Text.indexOf(u'[', l_Position);
    const int l_Close = l_First < 0 ? -1 : _Text.indexOf(u']', l_First);
    // The group is the innermost "[": any before it is literal text.
    const int l_Open = l_Close < 0 ? -1 : _Text.lastIndexOf(u'[', l_Close);
    if (l_Close < 0) {
      l_Literal += _Text.mid(l_Position);
      break;
    }
    l_Literal += _Text.mid(l_Position, l_Open - l_Position);
    TPart l_Part;
    if (!CompileGroup(_Text.mid(l_Open + 1, l_Close - l_Open - 1), _Context, l_Part, _Error)) return false;
    // The literal before a group is pushed only after the group compiles, so literal and group
    // keep their order in m_Parts.
    if (!l_Literal.isEmpty()) m_Parts.push_back(TPart{TPartKind::pkLiteral, Clean(l_Literal), {}, {}, nullptr, {}, {}});
    l_Literal.clear();
    m_Parts.push_back(std::move(l_Part));
    l_Position = l_Close + 1;
  }
  if (!l_Literal.isEmpty()) m_Parts.push_back(TPart{TPartKind::pkLiteral, Clean(l_Literal), {}, {}, nullptr, {}, {}});
  return true;
}

QString TReportText::Evaluate(const TReportContext& _Context, const QString& _DisplayFormat) const {
  QString l_Text;
  for (const TPart& l_Part : m_Parts) {
    switch (l_Part.m_Kind) {
      case TPartKind::pkLiteral: l_Text += l_Part.m_Text; break;
      case TPartKind::pkField: {
        const QString l_Value = Clean(l_Part.m_Field.DisplayText());
        // Only field parts take the display format. Lookups, choices and variables are added as
        // they are.
        l_Text += _DisplayFormat.isEmpty() ? l_Value : FormatReportNumber(l_Value, _DisplayFormat);
        break;
      }
      case TPartKind::pkChoice:
        // The choice inserts the value of the variable named by its branch, not the branch name
        // itself.
        l_Text += _Context.m_Variables.value(IsTrue(l_Part.m_Field) ? l_Part.m_Text : l_Part.m_Else);
        break;
      case TPartKind::pkLookup:
        // Finds the row of the lookup table whose key field equals the value field's current
        // value, and reads the result field from that row.
        l_Text += Clean(l_Part.m_LookupTable
                            ->Lookup(l_Part.m_LookupKey, {l_Part.m_Field.AsVariant()}, l_Part.m_LookupResult)
                            .toString());
        break;
      case TPartKind::pkVariable: l_Text += _Context.m_Variables.value(l_Part.m_Text); break;
      case TPartKind::pkPage: l_Text += QChar(c_PageMark); break;
      case TPartKind::pkTotalPages: l_Text += QChar(c_TotalPagesMark); break;
      case TPartKind::pkDate: l_Text += _Context.m_PrintDate; break;
    }
  }
  return l_Text;
}

// Example: the value "3.14159" with the format "#,##0.00 s". The pattern is "#,##0.00", with two
// decimals, one required whole digit and group separators kept; the suffix is " s". The result is
// "3.14 s", with the system locale's decimal separator.
QString FormatReportNumber(const QString& _Value, const QString& _Format) {
  bool l_Ok = false;
  const double l_Number = _Value.trimmed().toDouble(&l_Ok);
  // Text that is not a finite number is returned unchanged, whatever the format.
  if (!l_Ok || !std::isfinite(l_Number)) return _Value;
  static const QString c_NumberCharacters = QStringLiteral("#0,.");
  int l_Begin = 0;
  while (l_Begin < _Format.size() && !c_NumberCharacters.contains(_Format[l_Begin])) ++l_Begin;
  int l_End = l_Begin;
  while (l_End < _Format.size() && c_NumberCharacters.contains(_Format[l_End])) ++l_End;
  // A format with no pattern characters, e.g. "V", is put in front of the value as a prefix:
  // "V12".
  if (l_Begin == l_End) return _Format + _Value;
  const QString l_Pattern = _Format.mid(l_Begin, l_End - l_Begin);
  const int l_Point = l_Pattern.indexOf(u'.');
  const QString l_Whole = l_Point < 0 ? l_Pattern : l_Pattern.left(l_Point);
  const int l_Decimals = l_Point < 0 ? 0 : l_Pattern.size() - l_Point - 1;
  const int l_MinDigits = static_cast<int>(l_Whole.count(u'0'));
  QLocale l_Locale = QLocale::system();
  if (!l_Whole.contains(u',')) l_Locale.setNumberOptions(QLocale::OmitGroupSeparator);
  QString l_Digits = l_Locale.toString(std::fabs(l_Number), 'f', l_Decimals);
  // Leading zeros the pattern asks for, before any group separators.
  const int l_WholeDigits = static_cast<int>(QString::number(std::floor(std::fabs(l_Number)), 'f', 0).size());
  if (l_MinDigits > l_WholeDigits) l_Digits.prepend(QString(l_MinDigits - l_WholeDigits, u'0'));
  const bool l_ShowsNonZero =
      std::any_of(l_Digits.cbegin(), l_Digits.cend(), [](QChar _Digit) { return _Digit >= u'1' && _Digit <= u'9'; });
  // The sign is added only when a non-zero digit shows. So -0.001 with the format "0.00" gives
  // "0.00", not "-0.00".
  if (l_Number < 0 && l_ShowsNonZero) l_Digits.prepend(u'-');
  return _Format.left(l_Begin) + l_Digits + _Format.mid(l_End);
}
