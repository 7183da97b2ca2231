// The settings file (TIniFile).
//
// Properties: a value it accepts to write reads back (spaces and tabs around it aside) from the
// file written, every other value probed reads as before, and the bytes outside the
// changed line stay as they were.
#include <QFile>
#include <QTemporaryDir>

#include "FuzzCheck.h"
#include "base/IniFile.h"

namespace {
QString Path(const char* _Name) {
  static QTemporaryDir* l_Folder = new QTemporaryDir;  // lives to the end of the process
  return l_Folder->filePath(QString::fromLatin1(_Name));
}

void Write(const QString& _Path, const QByteArray& _Content) {
  QFile l_File(_Path);
  FUZZ_CHECK(l_File.open(QIODevice::WriteOnly | QIODevice::Truncate));
  FUZZ_CHECK(l_File.write(_Content) == _Content.size());
}

// The blanks the profile functions strip from a value: spaces and tabs only.
QString WithoutBlanksAround(const QString& _Value) {
  qsizetype l_Start = 0;
  qsizetype l_End = _Value.size();
  while (l_Start < l_End && (_Value[l_Start] == u' ' || _Value[l_Start] == u'\t')) ++l_Start;
  while (l_End > l_Start && (_Value[l_End - 1] == u' ' || _Value[l_End - 1] == u'\t')) --l_End;
  return _Value.mid(l_Start, l_End - l_Start);
}

// Names from the input that often meet the file's own: a few bytes, or a name in the file.
QString Probe(TFuzzInput& _Input, const QByteArray& _Content) {
  const uint8_t l_Pick = _Input.Byte();
  if (l_Pick & 1) return QString::fromUtf8(_Input.Piece(6));
  const QList<QByteArray> l_Words = _Content.split('\n');
  if (l_Words.isEmpty()) return {};
  QByteArray l_Word = l_Words[l_Pick % l_Words.size()].trimmed();
  if (l_Word.startsWith('[')) l_Word = l_Word.mid(1, l_Word.indexOf(']') - 1);
  if (l_Word.contains('=')) l_Word = l_Word.left(l_Word.indexOf('=')).trimmed();
  return QString::fromUtf8(l_Word);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _Data, size_t _Size) {
  TFuzzInput l_Input(_Data, _Size);
  const QString l_Section = QString::fromUtf8(l_Input.Piece(8));
  const QString l_Key = QString::fromUtf8(l_Input.Piece(8));
  const QString l_Value = QString::fromUtf8(l_Input.Piece(16));
  const QByteArray l_Probes = l_Input.Bytes(8);
  const QByteArray l_Content = l_Input.Rest();

  const QString l_Path = Path("settings.ini");
  Write(l_Path, l_Content);
  TIniFile l_File(l_Path);
  if (l_File.LoadResult() != ilOk) return 0;
  FUZZ_CHECK(l_File.Content() == l_Content);

  TFuzzInput l_ProbeInput(reinterpret_cast<const uint8_t*>(l_Probes.constData()), static_cast<size_t>(l_Probes.size()));
  QList<QPair<QString, QString>> l_Probed;
  QStringList l_Before;
  for (int i = 0; i < 3; ++i) {
    const QString l_ProbeSection = Probe(l_ProbeInput, l_Content);
    const QString l_ProbeKey = Probe(l_ProbeInput, l_Content);
    l_Probed.append({l_ProbeSection, l_ProbeKey});
    l_Before << l_File.ReadString(l_ProbeSection, l_ProbeKey, QStringLiteral("\x01"));
  }

  if (!l_File.WriteString(l_Section, l_Key, l_Value)) {
    FUZZ_CHECK(l_File.Content() == l_Content);
    return 0;
  }
  FUZZ_CHECK(l_File.ReadString(l_Section, l_Key, {}) == WithoutBlanksAround(l_Value));
  FUZZ_CHECK(l_File.UpdateFile());
  TIniFile l_Again(l_Path);
  FUZZ_CHECK(l_Again.LoadResult() == ilOk);
  FUZZ_CHECK(l_Again.ReadString(l_Section, l_Key, {}) == WithoutBlanksAround(l_Value));
  for (int i = 0; i < l_Probed.size(); ++i) {
    const auto& [l_ProbeSection, l_ProbeKey] = l_Probed[i];
    if (l_ProbeSection.compare(l_Section, Qt::CaseInsensitive) == 0 && l_ProbeKey.compare(l_Key, Qt::CaseInsensitive) == 0)
      continue;
    FUZZ_CHECK(l_Again.ReadString(l_ProbeSection, l_ProbeKey, QStringLiteral("\x01")) == l_Before[i]);
  }
  // Only the changed line differs: what comes before it and after it is kept.
  const QByteArray& l_New = l_Again.Content();
  qsizetype l_Head = 0;
  while (l_Head < l_Content.size() && l_Head < l_New.size() && l_Content[l_Head] == l_New[l_Head]) ++l_Head;
  qsizetype l_Tail = 0;
  while (l_Tail < l_Content.size() - l_Head && l_Tail < l_New.size() - l_Head &&
         l_Content[l_Content.size() - 1 - l_Tail] == l_New[l_New.size() - 1 - l_Tail])
    ++l_Tail;
  const QByteArray l_Changed = l_Content.mid(l_Head, l_Content.size() - l_Head - l_Tail);
  FUZZ_CHECK(l_Changed.count('\n') <= 1);
  return 0;
}
