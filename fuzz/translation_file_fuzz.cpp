// Translation (.lng) files.
//
// Properties: sections and texts written in the file's form (with its escapes) read back
// as they were, the last of a repeated name winning; any file at all reads to named
// sections of named, non-empty texts, and its skipped lines are real lines, in order.
#include <QFile>
#include <QTemporaryDir>

#include "FuzzCheck.h"
#include "model/Translation.h"

namespace {
QString Path() {
  static QTemporaryDir* l_Folder = new QTemporaryDir;  // lives to the end of the process
  return l_Folder->filePath(QStringLiteral("1033.lng"));
}

TTranslation Load(const QByteArray& _Content) {
  QFile l_File(Path());
  FUZZ_CHECK(l_File.open(QIODevice::WriteOnly | QIODevice::Truncate));
  FUZZ_CHECK(l_File.write(_Content) == _Content.size());
  l_File.close();
  TTranslation l_Translation;
  FUZZ_CHECK(l_Translation.Load(Path()) == TTranslationResult::Ok);
  return l_Translation;
}

// A name that the file can hold: no blanks, no "=", not taken for a comment or a header.
QString Name(const QByteArray& _Bytes, char _Lead) {
  QString l_Name = QLatin1Char(_Lead) + QString::fromUtf8(_Bytes);
  for (QChar& l_Char : l_Name)
    if (l_Char.isSpace() || l_Char == u'=' || l_Char == u']') l_Char = u'_';
  return l_Name;
}

// A text with every blank a plain one, and "\x01" standing for a line break.
QString Text(const QByteArray& _Bytes) {
  QString l_Text = QString::fromUtf8(_Bytes);
  for (QChar& l_Char : l_Text)
    if (l_Char.isSpace()) l_Char = u' ';
    else if (l_Char == u'\x01') l_Char = u'\n';
  return l_Text;
}

QString Escaped(const QString& _Text) {
  QString l_Escaped;
  for (qsizetype i = 0; i < _Text.size(); ++i) {
    const QChar l_Char = _Text[i];
    if (l_Char == u'\\') l_Escaped += QLatin1String("\\\\");
    else if (l_Char == u'\n') l_Escaped += QLatin1String("\\n");
    else if (l_Char == u' ' && (i == 0 || i == _Text.size() - 1)) l_Escaped += QLatin1String("\\s");
    else l_Escaped += l_Char;
  }
  return l_Escaped;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _Data, size_t _Size) {
  TFuzzInput l_Input(_Data, _Size);

  QHash<QString, QHash<QString, QString>> l_Expected;
  QString l_File;
  const int l_Sections = l_Input.Byte() % 3;
  for (int s = 0; s < l_Sections; ++s) {
    const QString l_Section = Name(l_Input.Piece(8), 'S');
    l_File += QLatin1Char('[') + l_Section + QLatin1String("]\r\n");
    QHash<QString, QString>& l_Texts = l_Expected[l_Section];
    const int l_Entries = l_Input.Byte() % 4;
    for (int e = 0; e < l_Entries; ++e) {
      const QString l_Key = Name(l_Input.Piece(4), 'k');
      const QString l_Text = Text(l_Input.Piece(24));
      l_File += l_Key + QLatin1String(" = ") + Escaped(l_Text) + QLatin1String("\n");
      if (!l_Text.isEmpty()) l_Texts.insert(l_Key, l_Text);
    }
  }
  const TTranslation l_Read = Load(l_File.toUtf8());
  for (auto l_Section = l_Expected.cbegin(); l_Section != l_Expected.cend(); ++l_Section)
    FUZZ_CHECK(l_Read.Section(l_Section.key()) == l_Section.value());
  FUZZ_CHECK(l_Read.SkippedLines().isEmpty());

  const QByteArray l_Raw = l_Input.Rest();
  const TTranslation l_Any = Load(l_Raw);
  const int l_Lines = static_cast<int>(l_Raw.count('\n')) + 1;
  int l_Previous = 0;
  for (int l_Line : l_Any.SkippedLines()) {
    FUZZ_CHECK(l_Line > l_Previous && l_Line <= l_Lines);
    l_Previous = l_Line;
  }
  for (const QString& l_Section : l_Any.Sections()) {
    FUZZ_CHECK(!l_Section.isEmpty());
    const QHash<QString, QString> l_Texts = l_Any.Section(l_Section);
    for (auto l_Text = l_Texts.cbegin(); l_Text != l_Texts.cend(); ++l_Text)
      FUZZ_CHECK(!l_Text.key().isEmpty() && !l_Text.value().isEmpty());
  }
  return 0;
}
