/*
 * Writes and reads the semicolon-separated table files. Writing quotes a value only when
 * NeedsQuotes asks for it and puts CR LF after every line, behind a UTF-8 byte-order mark. Reading
 * first checks the byte size, then decodes strictly as UTF-8. TCsvSplitter then walks the text
 * once: ReadLine collects the values up to a line end and hands quoted values to ReadQuoted. Any
 * failure clears the lines collected so far and records the failing line's number.
 */
#include "files/CsvText.h"

#include <QStringDecoder>

namespace {
const QByteArray c_Bom("\xEF\xBB\xBF");
const QString c_LineEnd = QStringLiteral("\r\n");
constexpr QChar c_Quote = u'"';

bool NeedsQuotes(const QString& _Value) {
  // A leading quote forces quoting so that the reader does not take it as an opening quote; a
  // quote further in stays unquoted, because the reader keeps it as a plain character.
  if (_Value.startsWith(c_Quote)) return true;
  for (const QChar l_Char : _Value)
    if (l_Char == QLatin1Char(c_CsvSeparator) || l_Char == u'\r' || l_Char == u'\n') return true;
  return false;
}

// Splits decoded text into lines of values in one pass.
class TCsvSplitter {
public:
  explicit TCsvSplitter(const QString& _Text) : m_Text(_Text) {}

  // Each ReadLine call takes one line. Empty text gives no lines, and text that ends with a line
  // end gets no extra empty line: with "a\r\n", i reaches the size right after "a".
  TCsvReadResult Run() {
    TCsvReadResult l_Result;
    const qsizetype l_Size = m_Text.size();
    qsizetype i = 0;
    while (i < l_Size) {
      if (!ReadLine(&i, &l_Result)) return l_Result;
    }
    return l_Result;
  }

private:
  bool Fail(TCsvReadResult* _Result, TCsvReadResult::TStatus _Status, const QString& _Reason) {
    _Result->Status = _Status;
    // The lines already read come before this one, so a fault in the third line gives their count
    // 2 plus 1 = 3.
    _Result->ErrorLine = static_cast<int>(_Result->Lines.size()) + 1;
    _Result->Reason = _Reason;
    // Cleared so that a failed read never hands partial lines to the caller.
    _Result->Lines.clear();
    return false;
  }

  // Reads one line from *_Pos; leaves *_Pos after its line end.
  bool ReadLine(qsizetype* _Pos, TCsvReadResult* _Result) {
    const qsizetype l_Size = m_Text.size();
    const qsizetype l_Start = *_Pos;
    QStringList l_Values;
    QString l_Value;
    qsizetype i = *_Pos;
    bool l_AtValueStart = true;
    while (true) {
      // Counted in characters from the line's start. A line of exactly 65536 characters passes,
      // and at the 65537th the read fails.
      if (i - l_Start > c_MaxCsvLineChars)
        return Fail(_Result, TCsvReadResult::crTooLarge, QStringLiteral("line longer than %1 characters").arg(c_MaxCsvLineChars));
      // End of text without a line end: the last value is kept and the line counts.
      if (i >= l_Size) {
        l_Values << l_Value;
        break;
      }
      const QChar l_Char = m_Text[i];
      if (l_AtValueStart && l_Char == c_Quote) {
        if (!ReadQuoted(&i, l_Start, &l_Value, _Result)) return false;
        l_AtValueStart = false;
        // For "a;b";c the quoted part gives the value a;b and the separator follows, so the line
        // is a;b and c; for "ab"c the reader fails.
        if (i < l_Size && m_Text[i] != QLatin1Char(c_CsvSeparator) && m_Text[i] != u'\r' && m_Text[i] != u'\n')
          return Fail(_Result, TCsvReadResult::crMalformed, QStringLiteral("text after a closing quote"));
        continue;
      }
      if (l_Char == QLatin1Char(c_CsvSeparator)) {
        l_Values << l_Value;
        l_Value.clear();
        l_AtValueStart = true;
        ++i;
        continue;
      }
      if (l_Char == u'\r' || l_Char == u'\n') {
        l_Values << l_Value;
        // CR LF is taken as one line end, and a lone CR or LF as one each, so "a\rb" is two lines.
        i += (l_Char == u'\r' && i + 1 < l_Size && m_Text[i + 1] == u'\n') ? 2 : 1;
        break;
      }
      l_Value += l_Char;
      l_AtValueStart = false;
      ++i;
    }
    *_Pos = i;
    _Result->Lines << l_Values;
    return true;
  }

  // *_Pos at the opening quote; leaves it after the closing one.
  bool ReadQuoted(qsizetype* _Pos, qsizetype _LineStart, QString* _Value, TCsvReadResult* _Result) {
    const qsizetype l_Size = m_Text.size();
    qsizetype i = *_Pos + 1;
    while (true) {
      if (i - _LineStart > c_MaxCsvLineChars)
        return Fail(_Result, TCsvReadResult::crTooLarge, QStringLiteral("line longer than %1 characters").arg(c_MaxCsvLineChars));
      if (i >= l_Size) return Fail(_Result, TCsvReadResult::crMalformed, QStringLiteral("quoted value without its closing quote"));
      if (m_Text[i] == c_Quote) {
        // A doubled quote inside quotes is one literal quote: "x""y" reads as x"y.
        if (i + 1 < l_Size && m_Text[i + 1] == c_Quote) {
          *_Value += c_Quote;
          i += 2;
          continue;
        }
        *_Pos = i + 1;
        return true;
      }
      *_Value += m_Text[i];
      ++i;
    }
  }

  // A reference only: the text must outlive the splitter, which it does in ReadCsvBytes, where
  // both live within one statement.
  const QString& m_Text;
};
}  // namespace

QString CsvValueText(const QString& _Value) {
  if (!NeedsQuotes(_Value)) return _Value;
  QString l_Text = _Value;
  // a;b becomes "a;b", and "q (which starts with a quote) becomes """q" after its quote is doubled
  // and the value is wrapped.
  l_Text.replace(c_Quote, QStringLiteral("\"\""));
  return c_Quote + l_Text + c_Quote;
}

QString CsvLineText(const QStringList& _Values) {
  QString l_Line;
  for (qsizetype i = 0; i < _Values.size(); ++i) {
    if (i > 0) l_Line += QLatin1Char(c_CsvSeparator);
    l_Line += CsvValueText(_Values[i]);
  }
  return l_Line;
}

QByteArray CsvFileBytes(const QStringList& _Lines) {
  QString l_Text;
  for (const QString& l_Line : _Lines) l_Text += l_Line + c_LineEnd;
  // The mark is put once, in front of the whole file; an empty list still gives the three mark
  // bytes.
  return c_Bom + l_Text.toUtf8();
}

bool DecodeStrictUtf8(const QByteArray& _Data, QString* _Text) {
  // Only a mark at the very start is cut; the decoder then handles the rest in one call.
  const QByteArray l_Body = _Data.startsWith(c_Bom) ? _Data.mid(c_Bom.size()) : _Data;
  // The file's own mark is cut above: a U+FEFF after it is data and must be kept.
  QStringDecoder l_Decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
  QString l_Text = l_Decoder.decode(l_Body);
  // On invalid input *_Text is left as it was.
  if (l_Decoder.hasError()) return false;
  *_Text = std::move(l_Text);
  return true;
}

TCsvReadResult ReadCsvBytes(const QByteArray& _Data) {
  TCsvReadResult l_Result;
  // The size is checked first, so oversized data is never decoded.
  if (_Data.size() > c_MaxCsvFileBytes) {
    l_Result.Status = TCsvReadResult::crTooLarge;
    l_Result.Reason = QStringLiteral("file larger than %1 bytes").arg(c_MaxCsvFileBytes);
    return l_Result;
  }
  QString l_Text;
  if (!DecodeStrictUtf8(_Data, &l_Text)) {
    l_Result.Status = TCsvReadResult::crNotUtf8;
    l_Result.Reason = QStringLiteral("not UTF-8");
    return l_Result;
  }
  return TCsvSplitter(l_Text).Run();
}
