/*
 * Holds an INI file as its raw UTF-8 bytes plus an index of byte offsets into them, so a write
 * changes only one value's bytes or adds a line, and leaves comments and layout as they were. Load
 * reads and checks the bytes, and Parse rebuilds the index of case-folded sections and keys. Reads
 * decode values from the offsets. Each write edits the bytes and parses again, and UpdateFile
 * saves atomically only when something changed.
 */
#include "base/IniFile.h"

#include <QFileInfo>
#include <QStringDecoder>

#include "base/RegularFile.h"
#include "base/SaveFile.h"

namespace {

const QByteArray c_ByteOrderMark("\xEF\xBB\xBF");

bool IsBlank(char _Char) { return _Char == ' ' || _Char == '\t'; }

QString Folded(const QString& _Name) { return _Name.toCaseFolded(); }

// UTF-8 bytes of a name or value. Only the file's own byte-order mark is skipped (before
// parsing); a U+FEFF that begins a value is the value's own character and is kept.
QString Utf8Text(const char* _Bytes, qsizetype _Length) {
  QStringDecoder l_Decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
  return l_Decoder.decode(QByteArrayView(_Bytes, _Length));
}

bool HasLineBreakOrNul(const QString& _Text) {
  return _Text.contains(QLatin1Char('\n')) || _Text.contains(QLatin1Char('\r')) || _Text.contains(QChar(0));
}

// A name that reads back as itself: not empty, not framed by blanks, on one line.
bool IsStorableName(const QString& _Name) {
  return !_Name.isEmpty() && _Name.trimmed() == _Name && !HasLineBreakOrNul(_Name);
}

}  // namespace

TIniFile::TIniFile(const QString& _FileName) : m_FileName(_FileName) { Load(); }

void TIniFile::Load() {
  // A missing file is not an error: it loads as empty content, and a later UpdateFile creates it.
  if (!QFileInfo::exists(m_FileName)) {
    m_LoadResult = ilMissing;
    return;
  }
  QByteArray l_Data;
  if (!ReadRegularFile(m_FileName, MaxFileSize, l_Data, &m_LoadError)) {
    m_LoadResult = ilUnreadable;
    return;
  }
  // Decoded only to be checked; stateless, so that a sequence cut off at the end counts
  // as an error too.
  QStringDecoder l_Decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  static_cast<void>(QString(l_Decoder.decode(l_Data)));
  // A NUL byte is refused on its own because the decoder accepts it as a valid character.
  if (l_Data.contains('\0') || l_Decoder.hasError()) {
    m_LoadResult = ilNotText;
    m_LoadError = m_FileName + QStringLiteral(": not UTF-8 text");
    return;
  }
  // Parse runs only on accepted content, so after a refused load the index stays empty.
  m_Content = std::move(l_Data);
  m_LoadResult = ilOk;
  Parse();
}

void TIniFile::Parse() {
  m_Sections.clear();
  m_SkippedLines = 0;
  const char* const l_Bytes = m_Content.constData();
  const qsizetype l_Size = m_Content.size();
  qsizetype l_Pos = m_Content.startsWith(c_ByteOrderMark) ? c_ByteOrderMark.size() : 0;
  // The section the key lines belong to; empty before the first one and in a repeated one.
  QString l_Section;
  bool l_AnySection = false;
  while (l_Pos < l_Size) {
    const qsizetype l_Break = m_Content.indexOf('\n', l_Pos);
    const qsizetype l_Next = l_Break < 0 ? l_Size : l_Break + 1;
    qsizetype l_End = l_Break < 0 ? l_Size : l_Break;
    if (l_End > l_Pos && l_Bytes[l_End - 1] == '\r') --l_End;
    qsizetype l_Start = l_Pos;
    while (l_Start < l_End && IsBlank(l_Bytes[l_Start])) ++l_Start;
    while (l_End > l_Start && IsBlank(l_Bytes[l_End - 1])) --l_End;
    l_Pos = l_Next;
    // Blank lines and lines whose first non-blank is ';' are comments: skipped without being
    // counted.
    if (l_Start == l_End || l_Bytes[l_Start] == ';') continue;

    if (l_Bytes[l_Start] == '[') {
      // The name ends at the first ']' on the line, and text after it is ignored. A header without
      // a name counts as skipped, and the keys that follow it are dropped until the next valid
      // header.
      const qsizetype l_Close = m_Content.indexOf(']', l_Start);
      const QString l_Name = l_Close < 0 || l_Close > l_End
                                 ? QString()
                                 : Utf8Text(l_Bytes + l_Start + 1, l_Close - l_Start - 1).trimmed();
      if (l_Name.isEmpty()) {
        ++m_SkippedLines;
        l_Section.clear();
        continue;
      }
      l_AnySection = true;
      l_Section = Folded(l_Name);
      // A repeated section keeps the first one's index, so new keys go into the first one.
      // Example: "[A]\nx=1\n[a]\nx=2" reads x as 1.
      if (m_Sections.contains(l_Section)) {
        l_Section.clear();
      } else {
        TSection& l_New = m_Sections[l_Section];
        l_New.InsertAt = l_Next;
        l_New.EndsWithoutBreak = l_Break < 0;
      }
      continue;
    }

    // The first '=' on the line ends the key, so a key never holds '=' while a value may; an '='
    // found past l_End belongs to a later line.
    const qsizetype l_Equals = m_Content.indexOf('=', l_Start);
    qsizetype l_KeyEnd = l_Equals;
    while (l_KeyEnd > l_Start && IsBlank(l_Bytes[l_KeyEnd - 1])) --l_KeyEnd;
    if (l_Equals < 0 || l_Equals >= l_End || l_KeyEnd == l_Start || !l_AnySection) {
      ++m_SkippedLines;
      continue;
    }
    // Keys under a repeated or unnamed header are ignored without being counted.
    if (l_Section.isEmpty()) continue;
    TSection& l_Current = m_Sections[l_Section];
    qsizetype l_ValueStart = l_Equals + 1;
    while (l_ValueStart < l_End && IsBlank(l_Bytes[l_ValueStart])) ++l_ValueStart;
    const QString l_Key = Folded(Utf8Text(l_Bytes + l_Start, l_KeyEnd - l_Start));
    // The first of a repeated key wins. New keys go after the section's last key line, or after
    // its header; EndsWithoutBreak marks that line as the file's last, with no break.
    if (!l_Current.Keys.contains(l_Key)) l_Current.Keys.insert(l_Key, TEntry{l_ValueStart, l_End});
    l_Current.InsertAt = l_Next;
    l_Current.EndsWithoutBreak = l_Break < 0;
  }
}

const TIniFile::TEntry* TIniFile::Find(const QString& _Section, const QString& _Key) const {
  const auto l_Section = m_Sections.constFind(Folded(_Section));
  if (l_Section == m_Sections.cend()) return nullptr;
  const auto l_Entry = l_Section->Keys.constFind(Folded(_Key));
  return l_Entry == l_Section->Keys.cend() ? nullptr : &*l_Entry;
}

bool TIniFile::SectionExists(const QString& _Section) const { return m_Sections.contains(Folded(_Section)); }

bool TIniFile::ValueExists(const QString& _Section, const QString& _Key) const { return Find(_Section, _Key) != nullptr; }

QString TIniFile::ReadString(const QString& _Section, const QString& _Key, const QString& _Default) const {
  const TEntry* l_Entry = Find(_Section, _Key);
  if (l_Entry == nullptr) return _Default;
  return Utf8Text(m_Content.constData() + l_Entry->ValueStart, l_Entry->ValueEnd - l_Entry->ValueStart);
}

int TIniFile::ReadInteger(const QString& _Section, const QString& _Key, int _Default) const {
  bool l_Ok = false;
  const int l_Value = ReadString(_Section, _Key, QString()).toInt(&l_Ok);
  return l_Ok ? l_Value : _Default;
}

QByteArray TIniFile::LineBreak() const {
  if (m_Content.contains("\r\n")) return QByteArrayLiteral("\r\n");
  if (m_Content.contains('\n')) return QByteArrayLiteral("\n");
#ifdef Q_OS_WIN
  return QByteArrayLiteral("\r\n");
#else
  return QByteArrayLiteral("\n");
#endif
}

bool TIniFile::WriteString(const QString& _Section, const QString& _Key, const QString& _Value) {
  // Names that would not read back as the same section or key are refused, as is a value with a
  // break or NUL, so the written line parses to exactly what was given.
  if (!IsStorableName(_Section) || _Section.contains(QLatin1Char(']'))) return false;
  if (!IsStorableName(_Key) || _Key.contains(QLatin1Char('=')) || _Key.startsWith(QLatin1Char('[')) ||
      _Key.startsWith(QLatin1Char(';')))
    return false;
  if (HasLineBreakOrNul(_Value)) return false;

  const QByteArray l_Value = _Value.toUtf8();
  if (const TEntry* l_Entry = Find(_Section, _Key)) {
    const qsizetype l_Length = l_Entry->ValueEnd - l_Entry->ValueStart;
    // An unchanged value is not marked modified, so UpdateFile then writes nothing.
    if (QByteArrayView(m_Content).sliced(l_Entry->ValueStart, l_Length) == l_Value) return true;
    m_Content.replace(l_Entry->ValueStart, l_Length, l_Value);
  } else if (const auto l_Section = m_Sections.constFind(Folded(_Section)); l_Section != m_Sections.cend()) {
    const QByteArray l_Line = _Key.toUtf8() + '=' + l_Value;
    // At the end of a file with no final break, the break goes before the new line rather than
    // after it.
    if (l_Section->EndsWithoutBreak) m_Content.insert(l_Section->InsertAt, LineBreak() + l_Line);
    else m_Content.insert(l_Section->InsertAt, l_Line + LineBreak());
  } else {
    const QByteArray l_Break = LineBreak();
    // A new section is appended, after a break if the last line lacks one; empty content, or
    // content holding only the byte-order mark, gets none.
    if (!m_Content.endsWith('\n') && m_Content != c_ByteOrderMark && !m_Content.isEmpty()) m_Content.append(l_Break);
    m_Content.append('[' + _Section.toUtf8() + ']' + l_Break + _Key.toUtf8() + '=' + l_Value + l_Break);
  }
  m_Modified = true;
  // Inserted bytes shift the offsets of all later entries, so the index is rebuilt.
  Parse();
  return true;
}

void TIniFile::Clear() {
  m_Content.clear();
  // Resetting to ilMissing lets a file that failed to load be written again.
  m_LoadResult = ilMissing;
  m_LoadError.clear();
  m_Modified = true;
  Parse();
}

bool TIniFile::UpdateFile(QString* _Error) {
  // A file that was not taken in would be overwritten with only what was written since, so it is
  // refused until Clear.
  if (m_LoadResult == ilUnreadable || m_LoadResult == ilNotText) {
    if (_Error) *_Error = QStringLiteral("Not written, it could not be read back exactly: ") + m_LoadError;
    return false;
  }
  if (!m_Modified) return true;
  QString l_Error;
  if (!SaveFileAtomically(m_FileName, m_Content, &l_Error)) {
    if (_Error) *_Error = m_FileName + QStringLiteral(": ") + l_Error;
    return false;
  }
  m_Modified = false;
  m_LoadResult = ilOk;
  return true;
}
