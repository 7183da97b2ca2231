// Whole-table files: one JSON document naming the table's fields and types, then the
// rows as arrays of values in that field order. Null is JSON null, byte blocks are
// Base64 texts, date-times their day count.
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "base/RegularFile.h"
#include "base/SaveFile.h"
#include "model/MemTable.h"
#include "model/MemTableValue.h"

namespace {

// Every saved file carries this tag and version, and loading refuses any file whose tag or version
// differ.
const QLatin1String c_Format("VarnokTable");
constexpr int c_Version = 1;
// Far above any table the program keeps; guards against reading a wrong, huge file.
constexpr qint64 c_MaxFileSize = 256LL * 1024 * 1024;

// These are the type words of the file's field list, and TypeFromName reverses them; the empty
// name comes back only for values outside the enum.
const char* TypeName(TFieldType _Type) {
  switch (_Type) {
    case ftString:
      return "text";
    case ftInteger:
      return "integer";
    case ftSmallInt:
      return "smallint";
    case ftBoolean:
      return "boolean";
    case ftDateTime:
      return "datetime";
    case ftBlob:
      return "blob";
    case ftPicture:
      return "picture";
  }
  return "";
}

// Tries each of the seven types in turn; an unknown name returns false and leaves *_Type as it
// was.
bool TypeFromName(const QString& _Name, TFieldType* _Type) {
  for (TFieldType l_Type : {ftString, ftInteger, ftSmallInt, ftBoolean, ftDateTime, ftBlob, ftPicture}) {
    if (_Name == QLatin1String(TypeName(l_Type))) {
      *_Type = l_Type;
      return true;
    }
  }
  return false;
}

QJsonValue ToJson(TFieldType _Type, const TMemValue& _Value) {
  if (IsNullValue(_Value)) return QJsonValue(QJsonValue::Null);
  switch (_Type) {
    case ftString:
      return std::get<QString>(_Value);
    case ftInteger:
    case ftSmallInt:
      return std::get<qint32>(_Value);
    case ftBoolean:
      // Booleans are held as 0 or non-zero integers and written as JSON true or false.
      return std::get<qint32>(_Value) != 0;
    case ftDateTime:
      return std::get<double>(_Value);
    case ftBlob:
    case ftPicture:
      return QString::fromLatin1(std::get<QByteArray>(_Value).toBase64());
  }
  return QJsonValue(QJsonValue::Null);
}

// The file's value as a QVariant of the file's own type, ready for conversion to the
// table field's type.
bool FromJson(TFieldType _FileType, const QJsonValue& _Value, QVariant* _Result) {
  // JSON null is accepted for every type and becomes an invalid QVariant.
  if (_Value.isNull()) {
    *_Result = QVariant();
    return true;
  }
  switch (_FileType) {
    case ftString:
      if (!_Value.isString()) return false;
      *_Result = _Value.toString();
      return true;
    case ftInteger:
    case ftSmallInt:
    case ftDateTime:
      // JSON has one number type, so integers, small integers and date-times all come back as
      // doubles for the caller to convert to the field's type.
      if (!_Value.isDouble()) return false;
      *_Result = _Value.toDouble();
      return true;
    case ftBoolean:
      if (!_Value.isBool()) return false;
      *_Result = _Value.toBool();
      return true;
    case ftBlob:
    case ftPicture: {
      if (!_Value.isString()) return false;
      const auto l_Decoded =
          QByteArray::fromBase64Encoding(_Value.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
      if (!l_Decoded) return false;
      *_Result = *l_Decoded;
      return true;
    }
  }
  return false;
}

// _Error may be null when the caller wants only the result code.
TMemFileResult Failure(TMemFileResult _Result, const QString& _Text, QString* _Error) {
  if (_Error) *_Error = _Text;
  return _Result;
}

}  // namespace

QByteArray TMemTable::SaveToBytes() const {
  QJsonArray l_Fields;
  // Calculated fields are left out of both the field list and the rows; l_Stored keeps the indices
  // so each row array lines up with the field list.
  std::vector<int> l_Stored;
  for (int l_Field = 0; l_Field < FieldCount(); ++l_Field) {
    const TMemFieldDef& l_Def = m_Fields[l_Field];
    if (l_Def.m_Calculated) continue;
    l_Stored.push_back(l_Field);
    QJsonObject l_Object{{QStringLiteral("name"), l_Def.m_Name},
                         {QStringLiteral("type"), QLatin1String(TypeName(l_Def.m_Type))}};
    if (l_Def.m_Type == ftString) l_Object.insert(QStringLiteral("size"), l_Def.m_Size);
    l_Fields.append(l_Object);
  }
  QJsonArray l_Rows;
  // An inactive table is written with its field list and no rows. Rows go out in physical order,
  // so rows hidden by a filter are saved too.
  if (Active()) {
    for (int l_Physical = 0; l_Physical < PhysicalCount(); ++l_Physical) {
      QJsonArray l_Row;
      for (int l_Field : l_Stored) l_Row.append(ToJson(m_Fields[l_Field].m_Type, m_Columns[l_Field].Get(l_Physical)));
      l_Rows.append(l_Row);
    }
  }
  const QJsonObject l_Document{{QStringLiteral("format"), c_Format},
                               {QStringLiteral("version"), c_Version},
                               {QStringLiteral("table"), m_Name},
                               {QStringLiteral("fields"), l_Fields},
                               {QStringLiteral("rows"), l_Rows}};
  return QJsonDocument(l_Document).toJson(QJsonDocument::Compact);
}

TMemFileResult TMemTable::SaveToFile(const QString& _Path, QString* _Error) const {
  // The save refuses an inactive table even though SaveToBytes could write its field list.
  if (!Active()) return Failure(mfNotActive, QStringLiteral("The table is not open"), _Error);
  QString l_Error;
  if (!SaveFileAtomically(_Path, SaveToBytes(), &l_Error)) return Failure(mfWriteError, l_Error, _Error);
  return mfOk;
}

TMemFileResult TMemTable::LoadFromFile(const QString& _Path, QString* _Error) {
  // Checking existence first gives a missing file its own result code instead of a read error.
  if (!QFileInfo::exists(_Path)) return Failure(mfNotFound, QStringLiteral("No such file: ") + _Path, _Error);
  QByteArray l_Data;
  QString l_Error;
  if (!ReadRegularFile(_Path, c_MaxFileSize, l_Data, &l_Error)) return Failure(mfReadError, l_Error, _Error);
  return LoadFromBytes(l_Data, _Error);
}

TMemFileResult TMemTable::LoadFromBytes(const QByteArray& _Data, QString* _Error) {
  if (!Active() && !Open()) return Failure(mfNotActive, QStringLiteral("The table cannot be opened"), _Error);
  QJsonParseError l_ParseError;
  const QJsonDocument l_Document = QJsonDocument::fromJson(_Data, &l_ParseError);
  if (l_ParseError.error != QJsonParseError::NoError || !l_Document.isObject())
    return Failure(mfBadFormat, QStringLiteral("Not a table file: ") + l_ParseError.errorString(), _Error);
  const QJsonObject l_Root = l_Document.object();
  if (l_Root.value(QStringLiteral("format")).toString() != c_Format)
    return Failure(mfBadFormat, QStringLiteral("Not a table file"), _Error);
  if (l_Root.value(QStringLiteral("version")).toInt(-1) != c_Version)
    return Failure(mfBadFormat, QStringLiteral("Unknown table file version"), _Error);
  const QJsonValue l_FieldsValue = l_Root.value(QStringLiteral("fields"));
  const QJsonValue l_RowsValue = l_Root.value(QStringLiteral("rows"));
  if (!l_FieldsValue.isArray() || !l_RowsValue.isArray())
    return Failure(mfBadFormat, QStringLiteral("The field list or the rows are missing"), _Error);

  // For each column of the file: its type and the table field it fills (-1: none).
  struct TFileField {
    TFieldType m_Type;
    int m_Target;
  };
  std::vector<TFileField> l_FileFields;
  // l_Taken marks table fields already claimed, so when a name appears twice in the file only its
  // first column is loaded.
  std::vector<bool> l_Taken(m_Fields.size(), false);
  for (const QJsonValue& l_Value : l_FieldsValue.toArray()) {
    const QJsonObject l_Object = l_Value.toObject();
    const QString l_Name = l_Object.value(QStringLiteral("name")).toString();
    TFileField l_FileField{ftString, -1};
    if (l_Name.isEmpty() || !TypeFromName(l_Object.value(QStringLiteral("type")).toString(), &l_FileField.m_Type))
      return Failure(mfBadFormat, QStringLiteral("Damaged field list"), _Error);
    const int l_Target = FieldIndex(l_Name);
    // File columns with an unknown name or naming a calculated field keep target -1; they count
    // toward the row length but are never decoded.
    if (l_Target >= 0 && !m_Fields[l_Target].m_Calculated && !l_Taken[l_Target]) {
      l_FileField.m_Target = l_Target;
      l_Taken[l_Target] = true;
    }
    l_FileFields.push_back(l_FileField);
  }

  const QJsonArray l_Rows = l_RowsValue.toArray();
  // Rows are built in fresh columns and handed to ReplaceRows only after every row has passed, so
  // any failure returns with the table's current rows untouched.
  std::vector<TMemColumn> l_Columns;
  l_Columns.reserve(m_Fields.size());
  for (const TMemFieldDef& l_Def : m_Fields) {
    l_Columns.emplace_back(l_Def.m_Type);
    // Calculated columns get no reserved space and no rows.
    if (!l_Def.m_Calculated) l_Columns.back().Reserve(static_cast<int>(l_Rows.size()));
  }
  int l_Count = 0;
  for (const QJsonValue& l_RowValue : l_Rows) {
    // Every row must be an array with one entry per file column; messages count rows from 1.
    if (!l_RowValue.isArray() || l_RowValue.toArray().size() != static_cast<qsizetype>(l_FileFields.size()))
      return Failure(mfBadFormat, QStringLiteral("Damaged row %1").arg(l_Count + 1), _Error);
    const QJsonArray l_Row = l_RowValue.toArray();
    for (int l_Field = 0; l_Field < FieldCount(); ++l_Field)
      if (!m_Fields[l_Field].m_Calculated && !l_Taken[l_Field]) l_Columns[l_Field].Insert(l_Count, std::monostate{});
    for (size_t l_Index = 0; l_Index < l_FileFields.size(); ++l_Index) {
      const int l_Target = l_FileFields[l_Index].m_Target;
      if (l_Target < 0) continue;
      QVariant l_Plain;
      TMemValue l_Value;
      // The value is read by the file's own type, then converted to the table field's type and
      // size, so a file column can fill a table field of another type.
      if (!FromJson(l_FileFields[l_Index].m_Type, l_Row.at(static_cast<qsizetype>(l_Index)), &l_Plain) ||
          !MemValueFromVariant(m_Fields[l_Target].m_Type, m_Fields[l_Target].m_Size, l_Plain, &l_Value))
        return Failure(mfBadValue,
                       QStringLiteral("Row %1, field %2: bad value").arg(l_Count + 1).arg(m_Fields[l_Target].m_Name),
                       _Error);
      // Inserting at l_Count appends, since each filled column holds exactly l_Count rows here.
      l_Columns[l_Target].Insert(l_Count, l_Value);
    }
    ++l_Count;
  }
  ReplaceRows(std::move(l_Columns), l_Count);
  return mfOk;
}
