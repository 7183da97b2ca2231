/*
 * Tests TIniFile against files built byte by byte in a temporary folder. Reading takes each value
 * whole after trimming, matches section and key names regardless of case, and keeps the first of
 * duplicate keys or sections. Writing edits only the affected line or adds the key or section,
 * keeping the line ends and the byte-order mark, and nothing reaches the disk before UpdateFile.
 * Names or values that would not read back are refused. Files that are not valid UTF-8 text, are
 * too large or are not regular files are never overwritten.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>

#include "base/IniFile.h"
#include "support/TempDir.h"

namespace {

bool MakeFile(const QString& _Path, const QByteArray& _Content) {
  QFile l_File(_Path);
  return l_File.open(QIODevice::WriteOnly) && l_File.write(_Content) == _Content.size();
}

QByteArray Bytes(const QString& _Path) {
  QFile l_File(_Path);
  // Returns a marker that no expected content equals, so a failed read shows up as a mismatch.
  return l_File.open(QIODevice::ReadOnly) ? l_File.readAll() : QByteArray("<unreadable>");
}

// Semicolons, commas, quotes, backslash escapes and further equals signs all belong to the value;
// only spaces and tabs around the name and value are trimmed, and a CR before LF and a leading
// byte-order mark are dropped. A null expectation means the value must be absent: a commented
// line, a key before any section, the wrong section or an unclosed header.
TEST(IniFile, ValuesAreTakenAsWrittenToTheEndOfTheLine) {
  const struct {
    QByteArray Content;
    const char* Section;
    const char* Key;
    QString Expected;  // null: no such value
  } l_Cases[] = {
      {"[Backup]\nPath=D:\\Varnok\\Backups\n", "Backup", "Path", "D:\\Varnok\\Backups"},
      {"[A]\nK=x;y ; z\n", "A", "K", "x;y ; z"},
      {"[A]\nK=a, b,  c\n", "A", "K", "a, b,  c"},
      {"[A]\nK=\"quoted\" \\n\n", "A", "K", "\"quoted\" \\n"},
      {"[A]\nK=a=b\n", "A", "K", "a=b"},
      {"[A]\n  K \t=  framed value \t\n", "A", "K", "framed value"},
      {"[A]\r\nK=v\r\n", "A", "K", "v"},
      {"\xEF\xBB\xBF[A]\r\nK=v\r\n", "A", "K", "v"},
      // Only the file's own mark is skipped: a value may begin with U+FEFF.
      {"[A]\nK= \xEF\xBB\xBF" "1\n", "A", "K", QStringLiteral("\uFEFF" "1")},
      {"[ A ]\nK=v", "A", "K", "v"},
      {"[A]\nK=\n", "A", "K", ""},
      {"[a]\nkey=1\n", "A", "KEY", "1"},
      {QString("[Nyelv]\nÁrvíz=tűrő\n").toUtf8(), "NYELV", "árvíz", QStringLiteral("tűrő")},
      {"[A]\nK=1\nK=2\n", "A", "K", "1"},
      {"[A]\nK=1\n[A]\nK=2\n", "A", "K", "1"},
      {"[A]\n; K=v\n", "A", "K", QString()},
      {"K=0\n[A]\n", "A", "K", QString()},
      {"[A]\nK=v\n", "B", "K", QString()},
      {"[A\nK=v\n", "A", "K", QString()},
  };
  TTempDir l_Dir;
  for (const auto& l_Case : l_Cases) {
    ASSERT_TRUE(MakeFile(l_Dir.File("t.ini"), l_Case.Content));
    const TIniFile l_Ini(l_Dir.File("t.ini"));
    EXPECT_EQ(l_Ini.LoadResult(), ilOk);
    const QString l_Read = l_Ini.ReadString(l_Case.Section, l_Case.Key, QString());
    EXPECT_EQ(l_Read, l_Case.Expected) << l_Case.Content.constData();
    // Checked separately because an empty QString and a null one compare equal, and the "K=" case
    // must read as empty, not absent.
    EXPECT_EQ(l_Read.isNull(), l_Case.Expected.isNull()) << l_Case.Content.constData();
    EXPECT_EQ(l_Ini.ValueExists(l_Case.Section, l_Case.Key), !l_Case.Expected.isNull()) << l_Case.Content.constData();
  }
}

// Trailing letters make a number unreadable, so Tail falls back to the default just as Word does.
// Lines outside any section, lines without an equals sign and an empty header are counted as
// skipped; comments and blank lines are not.
TEST(IniFile, IntegersAndSkippedLines) {
  TTempDir l_Dir;
  ASSERT_TRUE(MakeFile(l_Dir.File("t.ini"), "stray\n[A]\nPlain=12\nFramed = -7 \nWord=abc\nTail=12abc\nEmpty=\n"
                                            "no equals sign\n; comment\n\n[]\n"));
  const TIniFile l_Ini(l_Dir.File("t.ini"));
  EXPECT_EQ(l_Ini.ReadInteger("A", "Plain", 5), 12);
  EXPECT_EQ(l_Ini.ReadInteger("A", "Framed", 5), -7);
  EXPECT_EQ(l_Ini.ReadInteger("A", "Word", 5), 5);
  EXPECT_EQ(l_Ini.ReadInteger("A", "Tail", 5), 5);
  EXPECT_EQ(l_Ini.ReadInteger("A", "Empty", 5), 5);
  EXPECT_EQ(l_Ini.ReadInteger("A", "Missing", 5), 5);
  EXPECT_TRUE(l_Ini.SectionExists("a"));
  EXPECT_FALSE(l_Ini.SectionExists("B"));
  EXPECT_EQ(l_Ini.SkippedLines(), 3);  // "stray", "no equals sign" and "[]"
}

// An existing key keeps its spacing and line end. A new key goes after the section's last key,
// ahead of the comments and blank lines before the next section. A new section is added at the end
// with the file's own line end. Only the first of duplicate sections changes, and an empty value
// is written as "K=".
TEST(IniFile, AWriteChangesOnlyItsOwnLineOrAddsTheKeyOrSection) {
  const struct {
    QByteArray Before;
    const char* Section;
    const char* Key;
    QString Value;
    QByteArray After;
  } l_Cases[] = {
      {"; kept\r\n[UI]\r\nSkin = Old  \r\nX=1\r\n", "UI", "Skin", "New", "; kept\r\n[UI]\r\nSkin = New  \r\nX=1\r\n"},
      {"[Backup]\nPath=x\n", "Backup", "Path", QStringLiteral("D:\\Varnok\\Backups; régi, új"),
       QString("[Backup]\nPath=D:\\Varnok\\Backups; régi, új\n").toUtf8()},
      {"[ui]\nskin=a\n", "UI", "Skin", "b", "[ui]\nskin=b\n"},
      {"[A]\nK=1\n; about B\n\n[B]\nL=2\n", "A", "M", "3", "[A]\nK=1\nM=3\n; about B\n\n[B]\nL=2\n"},
      {"[A]\n[B]\n", "A", "K", "v", "[A]\nK=v\n[B]\n"},
      {"[A]\nK=1", "A", "L", "2", "[A]\nK=1\nL=2"},
      {"[A]\nK=1", "B", "L", "2", "[A]\nK=1\n[B]\nL=2\n"},
      {"[A]\r\nK=1\r\n", "B", "L", "2", "[A]\r\nK=1\r\n[B]\r\nL=2\r\n"},
      {"", "A", "K", "v", "[A]\nK=v\n"},
      {"\xEF\xBB\xBF[A]\nK=1\n", "A", "K", "2", "\xEF\xBB\xBF[A]\nK=2\n"},
      {"[A]\nK=1\n[A]\nK=2\n", "A", "K", "3", "[A]\nK=3\n[A]\nK=2\n"},
      {"[A]\nK=old\n", "A", "K", "", "[A]\nK=\n"},
  };
  TTempDir l_Dir;
  for (const auto& l_Case : l_Cases) {
    ASSERT_TRUE(MakeFile(l_Dir.File("t.ini"), l_Case.Before));
    TIniFile l_Ini(l_Dir.File("t.ini"));
    ASSERT_TRUE(l_Ini.WriteString(l_Case.Section, l_Case.Key, l_Case.Value)) << l_Case.Before.constData();
    QString l_Error;
    ASSERT_TRUE(l_Ini.UpdateFile(&l_Error)) << l_Error.toStdString();
    EXPECT_EQ(Bytes(l_Dir.File("t.ini")), l_Case.After) << l_Case.Before.constData();
    // Reading back through a fresh instance proves that the written line parses to the same value.
    EXPECT_EQ(TIniFile(l_Dir.File("t.ini")).ReadString(l_Case.Section, l_Case.Key, "?"), l_Case.Value);
  }
}

// Writes collect in memory, and UpdateFile writes them at once and clears IsModified; writing the
// value already stored does not set the flag.
TEST(IniFile, ManyWritesThenOneUpdateAndNoneForAnUnchangedValue) {
  TTempDir l_Dir;
  ASSERT_TRUE(MakeFile(l_Dir.File("t.ini"), "[W]\nTop=1\nLeft=2\n"));
  TIniFile l_Ini(l_Dir.File("t.ini"));
  ASSERT_TRUE(l_Ini.WriteString("W", "Top", "1"));
  EXPECT_FALSE(l_Ini.IsModified());
  ASSERT_TRUE(l_Ini.WriteString("W", "Left", "20"));
  ASSERT_TRUE(l_Ini.WriteString("W", "Width", "300"));
  EXPECT_TRUE(l_Ini.IsModified());
  EXPECT_EQ(Bytes(l_Dir.File("t.ini")), "[W]\nTop=1\nLeft=2\n") << "nothing is written before UpdateFile";
  ASSERT_TRUE(l_Ini.UpdateFile());
  EXPECT_FALSE(l_Ini.IsModified());
  EXPECT_EQ(Bytes(l_Dir.File("t.ini")), "[W]\nTop=1\nLeft=20\nWidth=300\n");
}

// Refused: line breaks or NUL in a value; keys that are empty, begin with a space, bracket or
// semicolon, or contain an equals sign; sections that are empty, end in a space, or hold a closing
// bracket or a line break. Each refusal leaves the content and the modified flag untouched.
TEST(IniFile, NamesAndValuesThatWouldNotReadBackAreRefused) {
  const struct {
    QString Section, Key, Value;
  } l_Cases[] = {
      {"A", "K", "two\nlines"}, {"A", "K", "carriage\rreturn"}, {"A", "K", QString(QChar(0))},
      {"A", "a=b", "v"},        {"A", "[a", "v"},                {"A", ";a", "v"},
      {"A", " a", "v"},         {"A", "", "v"},                  {"a]b", "K", "v"},
      {"", "K", "v"},           {"A ", "K", "v"},                {"A\n", "K", "v"},
  };
  TTempDir l_Dir;
  ASSERT_TRUE(MakeFile(l_Dir.File("t.ini"), "[A]\nK=1\n"));
  TIniFile l_Ini(l_Dir.File("t.ini"));
  for (const auto& l_Case : l_Cases) {
    EXPECT_FALSE(l_Ini.WriteString(l_Case.Section, l_Case.Key, l_Case.Value))
        << l_Case.Section.toStdString() << "/" << l_Case.Key.toStdString();
    EXPECT_EQ(l_Ini.Content(), "[A]\nK=1\n");
  }
  EXPECT_FALSE(l_Ini.IsModified());
}

// Writing any of these back would destroy what the file holds.
TEST(IniFile, AFileThatCannotBeReadBackExactlyIsNeverWritten) {
  // Each case checks that the load result names the problem, that the error mentions the path,
  // that reads fall back to defaults and that UpdateFile fails after a write, leaving the bytes on
  // disk as they were.
  QByteArray l_Binary(4096, '\0');
  for (int i = 0; i < l_Binary.size(); ++i) l_Binary[i] = static_cast<char>(i * 7);
  const struct {
    const char* Name;
    QByteArray Content;
    TIniLoadResult Result;
  } l_Cases[] = {
      {"binary", l_Binary, ilNotText},
      {"NUL in text", QByteArray("[A]\nK=a\0b\n", 10), ilNotText},
      {"Windows-1250", "[Backup]\r\nPath=C:\\Ment\xe9sek\\\xe1rv\xedz\r\n", ilNotText},
      {"cut sequence", "[A]\nK=\xC3", ilNotText},
      {"overlong form", "[A]\nK=\xC0\xAF\n", ilNotText},
      {"surrogate", "[A]\nK=\xED\xA0\x80\n", ilNotText},
      {"too large", QByteArray(TIniFile::MaxFileSize + 1, ';'), ilUnreadable},
  };
  TTempDir l_Dir;
  for (const auto& l_Case : l_Cases) {
    ASSERT_TRUE(MakeFile(l_Dir.File("t.ini"), l_Case.Content));
    TIniFile l_Ini(l_Dir.File("t.ini"));
    EXPECT_EQ(l_Ini.LoadResult(), l_Case.Result) << l_Case.Name;
    EXPECT_TRUE(l_Ini.LoadError().contains(l_Dir.File("t.ini"))) << l_Case.Name;
    EXPECT_EQ(l_Ini.ReadString("A", "K", "default"), "default") << l_Case.Name;
    l_Ini.WriteString("A", "K", "v");
    QString l_Error;
    EXPECT_FALSE(l_Ini.UpdateFile(&l_Error)) << l_Case.Name;
    EXPECT_FALSE(l_Error.isEmpty()) << l_Case.Name;
    EXPECT_EQ(Bytes(l_Dir.File("t.ini")), l_Case.Content) << l_Case.Name;
  }

  // A named pipe and a folder with an .ini name cannot be loaded as files, and a failed update
  // must not turn the pipe into a regular file.
  ASSERT_EQ(::mkfifo(QFile::encodeName(l_Dir.File("pipe.ini")).constData(), 0600), 0);
  ASSERT_TRUE(QDir().mkpath(l_Dir.File("folder.ini")));
  for (const char* l_Name : {"pipe.ini", "folder.ini"}) {
    TIniFile l_Ini(l_Dir.File(l_Name));
    EXPECT_EQ(l_Ini.LoadResult(), ilUnreadable) << l_Name;
    l_Ini.WriteString("A", "K", "v");
    EXPECT_FALSE(l_Ini.UpdateFile()) << l_Name;
  }
  EXPECT_FALSE(QFileInfo(l_Dir.File("pipe.ini")).isFile());
}

// A missing file is not an error: LoadError stays empty, and the first UpdateFile creates the file
// and the missing Settings folder. A damaged file becomes writable only after Clear discards what
// was loaded.
TEST(IniFile, AMissingFileIsCreatedAndADamagedOneReplacedOnlyWhenCleared) {
  TTempDir l_Dir;
  const QString l_Path = l_Dir.File("Settings/gtvUser.ini");
  TIniFile l_New(l_Path);
  EXPECT_EQ(l_New.LoadResult(), ilMissing);
  EXPECT_TRUE(l_New.LoadError().isEmpty());
  EXPECT_EQ(l_New.ReadString("Layout", "Header", "none"), "none");
  ASSERT_TRUE(l_New.WriteString("Layout", "Header", "AAE="));
  ASSERT_TRUE(l_New.UpdateFile());
  EXPECT_EQ(TIniFile(l_Path).ReadString("Layout", "Header", QString()), "AAE=");

  ASSERT_TRUE(MakeFile(l_Path, QByteArray("\x01\x02\0garbage", 10)));
  TIniFile l_Damaged(l_Path);
  ASSERT_EQ(l_Damaged.LoadResult(), ilNotText);
  l_Damaged.Clear();
  ASSERT_TRUE(l_Damaged.WriteString("Layout", "Header", "AAI="));
  ASSERT_TRUE(l_Damaged.UpdateFile());
  EXPECT_EQ(TIniFile(l_Path).ReadString("Layout", "Header", QString()), "AAI=");
}

}  // namespace
