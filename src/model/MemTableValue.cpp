/*
 * Converts between outside QVariant values and the stored TMemValue form of each field type, and
 * orders stored values for sorting and locate. Incoming values pass through MemValueFromVariant,
 * which hands each type to a helper that checks format and range and turns empty input into null.
 * Outgoing values are read by the MemValueTo functions, which take the variant alternative the
 * field type implies and give 0, false or empty for null. Texts are cut by CutText without
 * splitting a surrogate pair.
 */
#include "model/MemTableValue.h"

#include <QDateTime>
#include <cmath>
#include <limits>

#include "model/DateTimeValue.h"

namespace {

// Accepts "1", "0", "true" and "false" in any case, spaces trimmed; anything else, such as "yes"
// or "2", is refused and *_Result is left as it was.
bool TextToBoolean(const QString& _Text, bool* _Result) {
  const QString l_Text = _Text.trimmed();
  if (l_Text == QLatin1String("1") || l_Text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
    *_Result = true;
    return true;
  }
  if (l_Text == QLatin1String("0") || l_Text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
    *_Result = false;
    return true;
  }
  return false;
}

bool IntegerFromVariant(TFieldType _Type, const QVariant& _Value, TMemValue* _Result) {
  qint64 l_Number = 0;
  switch (_Value.typeId()) {
    case QMetaType::Bool:
      l_Number = _Value.toBool() ? 1 : 0;
      break;
    case QMetaType::Double:
    case QMetaType::Float: {
      const double l_Double = _Value.toDouble();
      // Doubles must be whole and finite; the 4e9 bound keeps the cast to qint64 defined before
      // the exact range check below. 3.5 and NaN are refused, while 40000.0 passes here and then
      // fails a small-int check.
      if (!std::isfinite(l_Double) || l_Double != std::trunc(l_Double) || std::fabs(l_Double) > 4.0e9) return false;
      l_Number = static_cast<qint64>(l_Double);
      break;
    }
    case QMetaType::QString:
    case QMetaType::QByteArray: {
      const QString l_Text = _Value.toString().trimmed();
      // Blank text means null rather than zero.
      if (l_Text.isEmpty()) {
        *_Result = std::monostate{};
        return true;
      }
      bool l_Ok = false;
      l_Number = l_Text.toLongLong(&l_Ok);
      if (!l_Ok) return false;
      break;
    }
    default: {
      bool l_Ok = false;
      // Other types rely on QVariant's own conversion and are refused when it reports failure.
      l_Number = _Value.toLongLong(&l_Ok);
      if (!l_Ok) return false;
    }
  }
  // ftSmallInt allows -32768 to 32767, every other type the qint32 range; 40000 fits ftInteger but
  // is refused for ftSmallInt.
  const qint64 l_Min = _Type == ftSmallInt ? std::numeric_limits<qint16>::min() : std::numeric_limits<qint32>::min();
  const qint64 l_Max = _Type == ftSmallInt ? std::numeric_limits<qint16>::max() : std::numeric_limits<qint32>::max();
  if (l_Number < l_Min || l_Number > l_Max) return false;
  *_Result = static_cast<qint32>(l_Number);
  return true;
}

bool BooleanFromVariant(const QVariant& _Value, TMemValue* _Result) {
  switch (_Value.typeId()) {
    case QMetaType::Bool:
      *_Result = _Value.toBool() ? 1 : 0;
      return true;
    case QMetaType::QString:
    case QMetaType::QByteArray: {
      const QString l_Text = _Value.toString();
      if (l_Text.trimmed().isEmpty()) {
        *_Result = std::monostate{};
        return true;
      }
      bool l_Flag = false;
      if (!TextToBoolean(l_Text, &l_Flag)) return false;
      *_Result = l_Flag ? 1 : 0;
      return true;
    }
    default: {
      bool l_Ok = false;
      const double l_Number = _Value.toDouble(&l_Ok);
      if (!l_Ok) return false;
      *_Result = l_Number != 0 ? 1 : 0;
      return true;
    }
  }
}

bool DateTimeFromVariant(const QVariant& _Value, TMemValue* _Result) {
  switch (_Value.typeId()) {
    case QMetaType::QDateTime: {
      const QDateTime l_Moment = _Value.toDateTime();
      // An invalid date-time becomes null rather than a refusal.
      if (!l_Moment.isValid()) *_Result = std::monostate{};
      else *_Result = QDateTimeToDateTimeValue(l_Moment);
      return true;
    }
    case QMetaType::QDate: {
      const QDate l_Date = _Value.toDate();
      if (!l_Date.isValid()) *_Result = std::monostate{};
      else *_Result = EncodeDateTimeValue(l_Date);
      return true;
    }
    case QMetaType::QTime: {
      const QTime l_Time = _Value.toTime();
      if (!l_Time.isValid()) *_Result = std::monostate{};
      else *_Result = TimeOfDayToDateTimeValue(l_Time);
      return true;
    }
    case QMetaType::QString:
    case QMetaType::QByteArray: {
      const QString l_Text = _Value.toString().trimmed();
      if (l_Text.isEmpty()) {
        *_Result = std::monostate{};
        return true;
      }
      double l_Value = 0;
      // The module's own text form is tried first, with ISO 8601 text as the fallback.
      if (TextToDateTimeValue(l_Text, &l_Value)) {
        *_Result = l_Value;
        return true;
      }
      const QDateTime l_Iso = QDateTime::fromString(l_Text, Qt::ISODateWithMs);
      if (!l_Iso.isValid()) return false;
      *_Result = QDateTimeToDateTimeValue(l_Iso);
      return true;
    }
    case QMetaType::Bool:
      // Booleans are refused outright instead of becoming the number 0 or 1.
      return false;
    default: {
      bool l_Ok = false;
      const double l_Number = _Value.toDouble(&l_Ok);
      // Other numbers are taken as a raw day value; infinities and NaN are refused.
      if (!l_Ok || !std::isfinite(l_Number)) return false;
      *_Result = l_Number;
      return true;
    }
  }
}

}  // namespace

QString CutText(const QString& _Text, int _Size) {
  // A size of 0 or less means no limit.
  if (_Size <= 0 || _Text.size() <= _Size) return _Text;
  qsizetype l_Length = _Size;
  // A high surrogate at the cut would lose its partner, so it is dropped as well; cutting "ab😀" (4
  // units) to 3 gives "ab".
  if (_Text.at(l_Length - 1).isHighSurrogate()) --l_Length;
  return _Text.left(l_Length);
}

bool MemValueFromVariant(TFieldType _Type, int _Size, const QVariant& _Value, TMemValue* _Result) {
  if (!_Value.isValid() || _Value.isNull()) {
    // A null QString or QByteArray is "null" as well; both give an empty field.
    *_Result = std::monostate{};
    return true;
  }
  switch (_Type) {
    case ftString: {
      QString l_Text;
      // Date-times and booleans get the same text that MemValueToString shows for those types.
      if (_Value.typeId() == QMetaType::QDateTime)
        l_Text = DateTimeValueToText(QDateTimeToDateTimeValue(_Value.toDateTime()));
      else if (_Value.typeId() == QMetaType::Bool)
        l_Text = _Value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
      else if (_Value.canConvert<QString>())
        l_Text = _Value.toString();
      else
        return false;
      l_Text = CutText(l_Text, _Size);
      // Texts built by appending carry spare room; a table keeps many of them for
      // long, so it stores them tight.
      if (l_Text.capacity() - l_Text.size() > 8) l_Text = QString(l_Text.constData(), l_Text.size());
      // Text that is empty after the cut is stored as null.
      if (l_Text.isEmpty()) *_Result = std::monostate{};
      else *_Result = std::move(l_Text);
      return true;
    }
    case ftInteger:
    case ftSmallInt:
      return IntegerFromVariant(_Type, _Value, _Result);
    case ftBoolean:
      return BooleanFromVariant(_Value, _Result);
    case ftDateTime:
      return DateTimeFromVariant(_Value, _Result);
    case ftBlob:
    case ftPicture: {
      QByteArray l_Bytes;
      // Strings are stored as their UTF-8 bytes; every other type is refused.
      if (_Value.typeId() == QMetaType::QByteArray) l_Bytes = _Value.toByteArray();
      else if (_Value.typeId() == QMetaType::QString) l_Bytes = _Value.toString().toUtf8();
      else return false;
      if (l_Bytes.isEmpty()) *_Result = std::monostate{};
      else *_Result = std::move(l_Bytes);
      return true;
    }
  }
  return false;
}

QVariant MemValueToVariant(TFieldType _Type, const TMemValue& _Value) {
  // Null gives an invalid variant for every type.
  if (IsNullValue(_Value)) return {};
  switch (_Type) {
    case ftString:
      // std::get throws std::bad_variant_access if the value holds a different alternative from
      // the one this type implies.
      return QVariant(std::get<QString>(_Value));
    case ftInteger:
    case ftSmallInt:
      return QVariant(static_cast<int>(std::get<qint32>(_Value)));
    case ftBoolean:
      return QVariant(std::get<qint32>(_Value) != 0);
    case ftDateTime:
      return QVariant(std::get<double>(_Value));
    case ftBlob:
    case ftPicture:
      return QVariant(std::get<QByteArray>(_Value));
  }
  return {};
}

QString MemValueToString(TFieldType _Type, const TMemValue& _Value) {
  if (IsNullValue(_Value)) return {};
  switch (_Type) {
    case ftString:
      return std::get<QString>(_Value);
    case ftInteger:
    case ftSmallInt:
      return QString::number(std::get<qint32>(_Value));
    case ftBoolean:
      return std::get<qint32>(_Value) != 0 ? QStringLiteral("True") : QStringLiteral("False");
    case ftDateTime:
      return DateTimeValueToText(std::get<double>(_Value));
    case ftBlob:
    case ftPicture:
      return QString::fromUtf8(std::get<QByteArray>(_Value));
  }
  return {};
}

qint32 MemValueToInteger(TFieldType _Type, const TMemValue& _Value) {
  if (IsNullValue(_Value)) return 0;
  switch (_Type) {
    case ftInteger:
    case ftSmallInt:
    case ftBoolean:
      return std::get<qint32>(_Value);
    case ftDateTime: {
      // Date-times give their whole-day part, truncated toward zero, so 45000.75 gives 45000;
      // values beyond the qint32 range give 0.
      const double l_Value = std::trunc(std::get<double>(_Value));
      if (!std::isfinite(l_Value) || std::fabs(l_Value) > std::numeric_limits<qint32>::max()) return 0;
      return static_cast<qint32>(l_Value);
    }
    case ftString:
      // Text that is not a whole number gives 0.
      return std::get<QString>(_Value).trimmed().toInt();
    case ftBlob:
    case ftPicture:
      return 0;
  }
  return 0;
}

bool MemValueToBoolean(TFieldType _Type, const TMemValue& _Value) {
  if (IsNullValue(_Value)) return false;
  switch (_Type) {
    case ftInteger:
    case ftSmallInt:
    case ftBoolean:
      return std::get<qint32>(_Value) != 0;
    case ftDateTime:
      return std::get<double>(_Value) != 0;
    case ftString: {
      bool l_Flag = false;
      // Only text that reads as true gives true; unreadable text counts as false.
      return TextToBoolean(std::get<QString>(_Value), &l_Flag) && l_Flag;
    }
    case ftBlob:
    case ftPicture:
      return false;
  }
  return false;
}

double MemValueToFloat(TFieldType _Type, const TMemValue& _Value) {
  if (IsNullValue(_Value)) return 0;
  switch (_Type) {
    case ftInteger:
    case ftSmallInt:
    case ftBoolean:
      return std::get<qint32>(_Value);
    case ftDateTime:
      return std::get<double>(_Value);
    case ftString: {
      const QString& l_Text = std::get<QString>(_Value);
      double l_Value = 0;
      // Text that parses as a date-time gives its day value; otherwise it is read as a plain
      // number, 0 when it is none.
      if (TextToDateTimeValue(l_Text, &l_Value)) return l_Value;
      return l_Text.trimmed().toDouble();
    }
    case ftBlob:
    case ftPicture:
      return 0;
  }
  return 0;
}

QByteArray MemValueToBytes(TFieldType _Type, const TMemValue& _Value) {
  if (IsNullValue(_Value)) return {};
  if (_Type == ftBlob || _Type == ftPicture) return std::get<QByteArray>(_Value);
  // Other types go through their text form, encoded as UTF-8.
  return MemValueToString(_Type, _Value).toUtf8();
}

int CompareMemValues(const TMemValue& _Left, const TMemValue& _Right) {
  const bool l_LeftNull = IsNullValue(_Left);
  const bool l_RightNull = IsNullValue(_Right);
  // Null sorts before everything and two nulls tie.
  if (l_LeftNull || l_RightNull) return l_LeftNull == l_RightNull ? 0 : (l_LeftNull ? -1 : 1);
  // Values of different kinds order by variant index: qint32, then double, then QString, then
  // QByteArray.
  if (_Left.index() != _Right.index()) return _Left.index() < _Right.index() ? -1 : 1;
  if (const auto* l_Text = std::get_if<QString>(&_Left)) {
    const QString& l_Other = std::get<QString>(_Right);
    // "apple" comes before "Banana"; "ABC" and "abc" tie case-insensitively, and the
    // case-sensitive pass then puts "ABC" first.
    const int l_Result = l_Text->compare(l_Other, Qt::CaseInsensitive);
    return l_Result != 0 ? l_Result : l_Text->compare(l_Other, Qt::CaseSensitive);
  }
  if (const auto* l_Int = std::get_if<qint32>(&_Left)) {
    const qint32 l_Other = std::get<qint32>(_Right);
    return *l_Int < l_Other ? -1 : (*l_Int > l_Other ? 1 : 0);
  }
  if (const auto* l_Float = std::get_if<double>(&_Left)) {
    const double l_Other = std::get<double>(_Right);
    return *l_Float < l_Other ? -1 : (*l_Float > l_Other ? 1 : 0);
  }
  const QByteArray& l_Bytes = std::get<QByteArray>(_Left);
  const QByteArray& l_Other = std::get<QByteArray>(_Right);
  // Byte blocks compare byte by byte, a shorter prefix first.
  return l_Bytes < l_Other ? -1 : (l_Other < l_Bytes ? 1 : 0);
}
