/*
 * Reads translation files into named sections of name/text pairs and lays their TextBuffer section
 * over the message-text table. Load clears the earlier contents, checks that the file exists,
 * reads it within a size limit and hands the bytes to Parse. Parse fills m_Sections,
 * m_SectionOrder and m_SkippedLines one line at a time. LoadLanguage first turns a language
 * identifier into a file path, and AvailableLanguages gets identifiers back from file names.
 * ApplyLanguage restores the defaults before it applies anything, and it logs skipped lines or
 * incomplete coverage.
 */
#include "model/Translation.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>

#include "base/RegularFile.h"
#include "base/Logger.h"
#include "model/TextBuffer.h"

namespace {

// Far above the size of a translation of every text of the program.
constexpr qint64 c_MaxFileSize = 16 * 1024 * 1024;

// "\n" is a line break, "\s" a blank that survives the trimming of the value (needed
// at either end of a text), "\\" a backslash; any other backslash stays as written.
QString Unescape(const QString& _Value) {
  QString l_Result;
  l_Result.reserve(_Value.size());
  for (qsizetype l_Pos = 0; l_Pos < _Value.size(); ++l_Pos) {
    const QChar l_Char = _Value[l_Pos];
    // A backslash that is the last character has nothing to escape, so it is copied as it is:
    // "ab\" stays "ab\".
    if (l_Char != u'\\' || l_Pos + 1 == _Value.size()) {
      l_Result.append(l_Char);
      continue;
    }
    const QChar l_Next = _Value[l_Pos + 1];
    if (l_Next == u'n')
      l_Result.append(u'\n');
    else if (l_Next == u's')
      l_Result.append(u' ');
    else if (l_Next == u'\\')
      l_Result.append(u'\\');
    else {
      // For an unknown escape only the backslash is copied here; the following character is copied
      // on the next pass, so "\t" stays "\t".
      l_Result.append(l_Char);
      continue;
    }
    // Steps over the escape letter just translated, so "a\nb" yields a, a line break, b.
    ++l_Pos;
  }
  return l_Result;
}

}  // namespace

bool TTranslation::IsValidLanguage(int _LocaleId) {
  // Zero and negative identifiers are refused, as is anything above 16 bits.
  return _LocaleId > 0 && _LocaleId <= 0xFFFF;
}

QString TTranslation::FilePath(const QString& _Folder, int _LocaleId) {
  return QDir(_Folder).filePath(QString::number(_LocaleId) + QStringLiteral(".lng"));
}

QList<int> TTranslation::AvailableLanguages(const QString& _Folder) {
  // The built-in language is listed even when no file exists for it.
  QList<int> l_Languages{DefaultLanguage};
  const QFileInfoList l_Files = QDir(_Folder).entryInfoList({QStringLiteral("*.lng")}, QDir::Files);
  for (const QFileInfo& l_File : l_Files) {
    const QString l_Base = l_File.completeBaseName();
    // Only names made wholly of ASCII digits reach toInt, so "+1033" or "1033.old"
    // (completeBaseName of "1033.old.lng") are ignored; a digit string too long for int leaves
    // l_Ok false.
    bool l_Digits = !l_Base.isEmpty();
    for (const QChar l_Char : l_Base)
      l_Digits = l_Digits && l_Char >= u'0' && l_Char <= u'9';
    bool l_Ok = false;
    const int l_Id = l_Digits ? l_Base.toInt(&l_Ok) : 0;
    if (l_Ok && IsValidLanguage(l_Id) && !l_Languages.contains(l_Id))
      l_Languages.append(l_Id);
  }
  // Sorted after collecting, so the built-in language takes its numeric place rather than staying
  // first.
  std::sort(l_Languages.begin(), l_Languages.end());
  return l_Languages;
}

void TTranslation::Clear() {
  m_SectionOrder.clear();
  m_Sections.clear();
  m_SkippedLines.clear();
}

TTranslationResult TTranslation::Load(const QString& _FilePath) {
  // Cleared first, so a failed load leaves an empty translation, not the sections of the previous
  // file.
  Clear();
  if (!QFileInfo::exists(_FilePath))
    return TTranslationResult::FileMissing;
  QByteArray l_Content;
  if (!ReadRegularFile(_FilePath, c_MaxFileSize, l_Content))
    return TTranslationResult::ReadFailed;
  Parse(l_Content);
  return TTranslationResult::Ok;
}

TTranslationResult TTranslation::LoadLanguage(const QString& _Folder, int _LocaleId) {
  if (!IsValidLanguage(_LocaleId)) {
    Clear();
    return TTranslationResult::InvalidLanguage;
  }
  return Load(FilePath(_Folder, _LocaleId));
}

void TTranslation::Parse(const QByteArray& _Content) {
  // A leading UTF-8 byte-order mark is dropped so the first line starts with its own content.
  const QByteArray l_Content = _Content.startsWith("\xEF\xBB\xBF") ? _Content.mid(3) : _Content;

  QHash<QString, QString>* l_Section = nullptr;
  int l_LineNo = 0;
  // Every piece between line feeds counts, blank and comment lines included, so the numbers in
  // m_SkippedLines match the file's 1-based lines.
  for (QByteArray l_Raw : l_Content.split('\n')) {
    ++l_LineNo;
    if (l_Raw.endsWith('\r'))
      l_Raw.chop(1);
    // Each line is decoded on its own so that one bad byte costs only its line.
    QStringDecoder l_Decoder(QStringDecoder::Utf8);
    const QString l_Line = QString(l_Decoder.decode(l_Raw)).trimmed();
    if (l_Decoder.hasError()) {
      m_SkippedLines.append(l_LineNo);
      continue;
    }
    if (l_Line.isEmpty() || l_Line.startsWith(u';'))
      continue;
    if (l_Line.startsWith(u'[')) {
      // Lines under a broken header are skipped too: they would land in the wrong window.
      const QString l_Name = l_Line.endsWith(u']') ? l_Line.mid(1, l_Line.size() - 2).trimmed() : QString();
      if (l_Name.isEmpty()) {
        l_Section = nullptr;
        m_SkippedLines.append(l_LineNo);
        continue;
      }
      // A repeated header reopens the same section: its lines merge in, and the section keeps its
      // first place in the order.
      if (!m_Sections.contains(l_Name))
        m_SectionOrder.append(l_Name);
      l_Section = &m_Sections[l_Name];
      continue;
    }
    // The key ends at the first "=", so a text may hold "=": "a=b=c" gives key "a" and text "b=c".
    const qsizetype l_Equals = l_Line.indexOf(u'=');
    const QString l_Key = l_Equals < 0 ? QString() : l_Line.left(l_Equals).trimmed();
    if (!l_Section || l_Key.isEmpty()) {
      m_SkippedLines.append(l_LineNo);
      continue;
    }
    // An empty text counts as not yet translated, so the built-in text stays.
    const QString l_Value = Unescape(l_Line.mid(l_Equals + 1).trimmed());
    // insert replaces, so for a key given twice in one section the last non-empty text wins.
    if (!l_Value.isEmpty())
      l_Section->insert(l_Key, l_Value);
  }
}

QString TTranslation::LanguageName() const {
  return m_Sections.value(LanguageSection).value(QStringLiteral("Name"));
}

QStringList TTranslation::Sections() const {
  return m_SectionOrder;
}

QHash<QString, QString> TTranslation::Section(const QString& _Name) const {
  return m_Sections.value(_Name);
}

QString LanguageDisplayName(const QString& _Folder, int _LocaleId) {
  TTranslation l_Translation;
  if (l_Translation.LoadLanguage(_Folder, _LocaleId) == TTranslationResult::Ok &&
      !l_Translation.LanguageName().isEmpty())
    return l_Translation.LanguageName();
  // Reached when there is no file or the file gives no Name.
  if (_LocaleId == TTranslation::DefaultLanguage)
    return QStringLiteral("Magyar");
  return QString::number(_LocaleId);
}

TTranslationResult ApplyLanguage(TfrmTextBuffer& _Buffer, const QString& _Folder, int _LocaleId) {
  // Done first so that the texts of a language applied earlier never linger under the new one.
  _Buffer.RestoreDefaults();
  if (_LocaleId == TTranslation::DefaultLanguage)
    return TTranslationResult::Ok;

  TTranslation l_Translation;
  const TTranslationResult l_Result = l_Translation.LoadLanguage(_Folder, _LocaleId);
  if (l_Result != TTranslationResult::Ok) {
    Log(ltWarning, QStringLiteral("ApplyLanguage # Failed"),
        QStringLiteral("Language %1 not available: %2").arg(_LocaleId).arg(TTranslation::FilePath(_Folder, _LocaleId)));
    return l_Result;
  }
  const int l_Replaced = _Buffer.ApplyTranslation(l_Translation.Section(TTranslation::TextBufferSection));
  // Fewer replaced entries than the table holds means the file does not cover every text.
  if (!l_Translation.SkippedLines().isEmpty() || l_Replaced < _Buffer.Count()) {
    QStringList l_Lines;
    for (int l_Line : l_Translation.SkippedLines())
      l_Lines.append(QString::number(l_Line));
    Log(ltWarning, QStringLiteral("ApplyLanguage"),
        QStringLiteral("Language %1: %2 of %3 texts translated; skipped lines: %4")
            .arg(_LocaleId)
            .arg(l_Replaced)
            .arg(_Buffer.Count())
            .arg(l_Lines.isEmpty() ? QStringLiteral("none") : l_Lines.join(u',')));
  }
  return TTranslationResult::Ok;
}
