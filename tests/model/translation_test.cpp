/*
 * Exercises the loading of .lng language files, which are sections of name=value texts, and the
 * applying of a language to the message-text buffer. TTranslation::Load parses one file and
 * reports the lines it skipped, and LoadLanguage picks the file named after a numeric language ID
 * in a folder. AvailableLanguages and LanguageDisplayName list languages and give their names.
 * ApplyLanguage resets a TfrmTextBuffer to its built-in Hungarian texts and then lays the
 * TextBuffer section of the chosen file over them. The last two tests check the shipped Hungarian
 * and English files against the buffer's built-in names and texts.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>

#include "support/TempDir.h"
#include "model/TextBuffer.h"
#include "model/Translation.h"

namespace {

const QString g_ShippedFolder = QStringLiteral(VARNOK_RESOURCES_DIR "/Localization");

// Writes the bytes unchanged, so tests can put a BOM, CRLF endings or invalid UTF-8 into a file.
void WriteFile(const QString& _Path, const QByteArray& _Content) {
  QFile l_File(_Path);
  ASSERT_TRUE(l_File.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(l_File.write(_Content), _Content.size());
}

// The printf-style placeholders of a text, in order: a translation must keep them.
QStringList Placeholders(const QString& _Text) {
  QStringList l_Result;
  // Only %s and %d count, and the list keeps their order and repeats, so a translation that swaps
  // or drops one no longer matches.
  for (const QRegularExpressionMatch& l_Match : QRegularExpression(QStringLiteral("%[sd]")).globalMatch(_Text))
    l_Result.append(l_Match.captured());
  return l_Result;
}

}  // namespace

TEST(Translation, ParsesSectionsEscapesAndSkipsBadLines) {
  TTempDir l_Dir;
  // The trailing numbers count the written lines from 1, the same way SkippedLines numbers them. A
  // leading UTF-8 BOM is accepted, and so are both CRLF and LF endings. Lines starting with ';',
  // even after blanks, are comments and are not reported as skipped.
  const QByteArray l_Content =
      "\xEF\xBB\xBF; comment line\r\n"                  // 1
      "orphan=before any section\r\n"                    // 2 skipped
      "[Language]\r\n"                                   // 3
      "Name = English \r\n"                              // 4
      "\r\n"                                             // 5
      "[TextBuffer]\n"                                   // 6
      "pnlErrorOnRead=Reading data from the module failed!\n"  // 7
      "pnlMulti=First line\\nSecond line\n"              // 8
      "pnlEdges=\\sPadded\\s\n"                          // 9
      "pnlSlash=C:\\\\Path\\tKept\n"                     // 10
      "no equals sign here\n"                            // 11 skipped
      "=no name\n"                                       // 12 skipped
      "pnlEmpty=\n"                                      // 13 not translated
      "pnlTwice=old\n"                                   // 14
      "pnlTwice=new\n"                                   // 15
      "pnlBad=\xC3\x28 invalid\n"                        // 16 skipped
      "   ; indented comment\n"                          // 17
      "[Broken\n"                                        // 18 skipped
      "pnlLost=under a broken header\n"                  // 19 skipped
      "[Main]\n"                                         // 20
      "Control with spaces = Ünnepnapok = ok\n"          // 21
      "[TextBuffer]\n"                                   // 22
      "pnlLater=merged\n";                               // 23
  WriteFile(l_Dir.File(QStringLiteral("2000.lng")), l_Content);

  TTranslation l_Translation;
  ASSERT_EQ(l_Translation.Load(l_Dir.File(QStringLiteral("2000.lng"))), TTranslationResult::Ok);
  // Names and values are trimmed, so "Name = English " gives "English".
  EXPECT_EQ(l_Translation.LanguageName(), QStringLiteral("English"));
  // A section header that appears twice is listed once, at its first place, and the entries under
  // both headers are merged.
  EXPECT_EQ(l_Translation.Sections(),
            (QStringList{QStringLiteral("Language"), QStringLiteral("TextBuffer"), QStringLiteral("Main")}));
  // These are reported as skipped: an entry before any section, a line without '=', an entry with
  // an empty name, a line that is not valid UTF-8, a header missing its ']', and each entry under
  // such a header until the next valid one.
  EXPECT_EQ(l_Translation.SkippedLines(), (QList<int>{2, 11, 12, 16, 18, 19}));

  const QHash<QString, QString> l_Texts = l_Translation.Section(QStringLiteral("TextBuffer"));
  const QHash<QString, QString> l_Expected{
      {QStringLiteral("pnlErrorOnRead"), QStringLiteral("Reading data from the module failed!")},
      {QStringLiteral("pnlMulti"), QStringLiteral("First line\nSecond line")},
      {QStringLiteral("pnlEdges"), QStringLiteral(" Padded ")},
      {QStringLiteral("pnlSlash"), QStringLiteral("C:\\Path\\tKept")},
      {QStringLiteral("pnlTwice"), QStringLiteral("new")},
      {QStringLiteral("pnlLater"), QStringLiteral("merged")},
  };
  EXPECT_EQ(l_Texts, l_Expected);
  // Only the first '=' splits a line, so a value may contain '=' and a name may contain blanks.
  EXPECT_EQ(l_Translation.Section(QStringLiteral("Main")),
            (QHash<QString, QString>{{QStringLiteral("Control with spaces"), QStringLiteral("Ünnepnapok = ok")}}));
  // An unknown section gives an empty hash rather than an error.
  EXPECT_TRUE(l_Translation.Section(QStringLiteral("NoSuchWindow")).isEmpty());
}

TEST(Translation, MissingOrUnreadableFileFailsCleanly) {
  TTempDir l_Dir;
  TTranslation l_Translation;
  // The file for a language is <ID>.lng in the given folder; without it the result is FileMissing
  // and no sections are loaded.
  EXPECT_EQ(l_Translation.LoadLanguage(l_Dir.Path(), 1033), TTranslationResult::FileMissing);
  EXPECT_TRUE(l_Translation.Sections().isEmpty());
  // A directory bearing the file's name exists but cannot be read as a file, which is reported as
  // ReadFailed.
  ASSERT_TRUE(QDir(l_Dir.Path()).mkdir(QStringLiteral("1031.lng")));
  EXPECT_EQ(l_Translation.LoadLanguage(l_Dir.Path(), 1031), TTranslationResult::ReadFailed);
  // 0 and 0x10000 are both refused as InvalidLanguage.
  EXPECT_EQ(l_Translation.LoadLanguage(l_Dir.Path(), 0), TTranslationResult::InvalidLanguage);
  EXPECT_EQ(l_Translation.LoadLanguage(l_Dir.Path(), 0x10000), TTranslationResult::InvalidLanguage);

  // A failed load forgets what an earlier one read.
  WriteFile(l_Dir.File(QStringLiteral("1040.lng")), "[Language]\nName=Italiano\n");
  ASSERT_EQ(l_Translation.LoadLanguage(l_Dir.Path(), 1040), TTranslationResult::Ok);
  EXPECT_EQ(l_Translation.LoadLanguage(l_Dir.Path(), 1033), TTranslationResult::FileMissing);
  EXPECT_TRUE(l_Translation.LanguageName().isEmpty());
}

TEST(Translation, ListsLanguagesByFileName) {
  TTempDir l_Dir;
  // Only files ending in .lng whose base name is a plain decimal ID are listed. Letters, a sign,
  // 0, and 70000 (beyond the range LoadLanguage accepts) are ignored, and so is the .txt file.
  for (const char* l_Name : {"1033.lng", "1040.lng", "abc.lng", "70000.lng", "0.lng", "12a.lng", "+5.lng", "1031.txt"})
    WriteFile(l_Dir.File(QString::fromLatin1(l_Name)), "[Language]\n");
  // A .lng file inside a subfolder is not listed, since the search does not descend into
  // subfolders.
  ASSERT_TRUE(QDir(l_Dir.Path()).mkpath(QStringLiteral("1038")));
  WriteFile(l_Dir.File(QStringLiteral("1038/1029.lng")), "[Language]\n");
  // 1038 appears in every list, even for a folder that does not exist, and the IDs come back in
  // ascending order.
  EXPECT_EQ(TTranslation::AvailableLanguages(l_Dir.Path()), (QList<int>{1033, 1038, 1040}));
  EXPECT_EQ(TTranslation::AvailableLanguages(l_Dir.File(QStringLiteral("missing"))), QList<int>{1038});
  EXPECT_EQ(TTranslation::AvailableLanguages(g_ShippedFolder), (QList<int>{1033, 1038}));
}

TEST(Translation, DisplayNames) {
  TTempDir l_Dir;
  WriteFile(l_Dir.File(QStringLiteral("1031.lng")), "[TextBuffer]\npnlYes=Ja\n");
  // 1038 has its name without any file; a file that gives no Language Name falls back to the ID as
  // text.
  EXPECT_EQ(LanguageDisplayName(l_Dir.Path(), 1038), QStringLiteral("Magyar"));
  EXPECT_EQ(LanguageDisplayName(l_Dir.Path(), 1031), QStringLiteral("1031"));
  EXPECT_EQ(LanguageDisplayName(g_ShippedFolder, 1033), QStringLiteral("English"));
  EXPECT_EQ(LanguageDisplayName(g_ShippedFolder, 1038), QStringLiteral("Magyar"));
}

TEST(Translation, SwitchingLanguagesAndBack) {
  TfrmTextBuffer l_Buffer;
  const QString l_Hungarian = QStringLiteral("Az adatok olvasása a modulból sikertelen!");
  // The English file replaces the built-in texts, trailing blanks included.
  ASSERT_EQ(ApplyLanguage(l_Buffer, g_ShippedFolder, TTranslation::EnglishLanguage), TTranslationResult::Ok);
  EXPECT_EQ(l_Buffer.Text(QStringLiteral("pnlErrorOnRead")), QStringLiteral("Reading data from the module failed!"));
  EXPECT_EQ(l_Buffer.Text(QStringLiteral("pnlLocalization7")), QStringLiteral("User "));

  // Choosing DefaultLanguage restores the built-in Hungarian texts.
  ASSERT_EQ(ApplyLanguage(l_Buffer, g_ShippedFolder, TTranslation::DefaultLanguage), TTranslationResult::Ok);
  EXPECT_EQ(l_Buffer.Text(QStringLiteral("pnlErrorOnRead")), l_Hungarian);

  // Hungarian needs no file at all.
  TTempDir l_Empty;
  ASSERT_EQ(ApplyLanguage(l_Buffer, g_ShippedFolder, TTranslation::EnglishLanguage), TTranslationResult::Ok);
  // With an empty folder DefaultLanguage still succeeds, because its texts are built in.
  EXPECT_EQ(ApplyLanguage(l_Buffer, l_Empty.Path(), TTranslation::DefaultLanguage), TTranslationResult::Ok);
  EXPECT_EQ(l_Buffer.Text(QStringLiteral("pnlErrorOnRead")), l_Hungarian);
}

TEST(Translation, FailedOrPartialLanguageLeavesNoStaleTexts) {
  TfrmTextBuffer l_Buffer;
  TTempDir l_Dir;
  WriteFile(l_Dir.File(QStringLiteral("1031.lng")), "[Language]\nName=Deutsch\n[TextBuffer]\npnlYes=Ja\n[Main]\npnlNo=Nein\n");

  ASSERT_EQ(ApplyLanguage(l_Buffer, g_ShippedFolder, TTranslation::EnglishLanguage), TTranslationResult::Ok);
  // The German texts are laid over the Hungarian defaults, not over the English texts applied just
  // before.
  ASSERT_EQ(ApplyLanguage(l_Buffer, l_Dir.Path(), 1031), TTranslationResult::Ok);
  EXPECT_EQ(l_Buffer.Text(QStringLiteral("pnlYes")), QStringLiteral("Ja"));
  // Only the TextBuffer section reaches the message texts; the rest falls back to Hungarian.
  EXPECT_EQ(l_Buffer.Text(QStringLiteral("pnlNo")), QStringLiteral("Nem"));
  EXPECT_EQ(l_Buffer.Text(QStringLiteral("pnlErrorOnRead")), QStringLiteral("Az adatok olvasása a modulból sikertelen!"));

  ASSERT_EQ(ApplyLanguage(l_Buffer, g_ShippedFolder, TTranslation::EnglishLanguage), TTranslationResult::Ok);
  // A language that fails to load still resets the buffer to Hungarian and returns the error, so
  // no English text survives.
  EXPECT_EQ(ApplyLanguage(l_Buffer, l_Dir.Path(), 1040), TTranslationResult::FileMissing);
  EXPECT_EQ(l_Buffer.Text(QStringLiteral("pnlYes")), QStringLiteral("Igen"));
  // -1 is refused as InvalidLanguage, with the same reset.
  EXPECT_EQ(ApplyLanguage(l_Buffer, l_Dir.Path(), -1), TTranslationResult::InvalidLanguage);
  EXPECT_EQ(l_Buffer.Text(QStringLiteral("pnlYes")), QStringLiteral("Igen"));
}

TEST(Translation, ShippedHungarianFileListsEveryBuiltInText) {
  TfrmTextBuffer l_Buffer;
  TTranslation l_Translation;
  ASSERT_EQ(l_Translation.LoadLanguage(g_ShippedFolder, TTranslation::DefaultLanguage), TTranslationResult::Ok);
  // A shipped file must parse without a single skipped line.
  EXPECT_TRUE(l_Translation.SkippedLines().isEmpty());
  EXPECT_EQ(l_Translation.LanguageName(), QStringLiteral("Magyar"));
  const QHash<QString, QString> l_Texts = l_Translation.Section(TTranslation::TextBufferSection);
  // Equal sizes plus each built-in name mapping to its built-in text mean the Hungarian file holds
  // exactly the built-in texts, unchanged.
  EXPECT_EQ(l_Texts.size(), l_Buffer.Count());
  for (const QString& l_Name : l_Buffer.Names())
    EXPECT_EQ(l_Texts.value(l_Name), l_Buffer.DefaultText(l_Name)) << l_Name.toStdString();
}

TEST(Translation, ShippedEnglishFileTranslatesEveryEntry) {
  TfrmTextBuffer l_Buffer;
  TTranslation l_Translation;
  ASSERT_EQ(l_Translation.LoadLanguage(g_ShippedFolder, TTranslation::EnglishLanguage), TTranslationResult::Ok);
  EXPECT_TRUE(l_Translation.SkippedLines().isEmpty());
  const QHash<QString, QString> l_Texts = l_Translation.Section(TTranslation::TextBufferSection);
  EXPECT_EQ(l_Texts.size(), l_Buffer.Count());
  for (const QString& l_Name : l_Buffer.Names()) {
    ASSERT_TRUE(l_Texts.contains(l_Name)) << l_Name.toStdString();
    const QString l_Text = l_Texts.value(l_Name);
    EXPECT_EQ(Placeholders(l_Text), Placeholders(l_Buffer.DefaultText(l_Name))) << l_Name.toStdString();
    // Blanks at the ends are part of captions that get values appended.
    EXPECT_EQ(l_Text.endsWith(u' '), l_Buffer.DefaultText(l_Name).endsWith(u' ')) << l_Name.toStdString();
  }
  // ApplyTranslation returns how many entries it applied; the count must equal Count, so every
  // English entry reaches a built-in text.
  EXPECT_EQ(l_Buffer.ApplyTranslation(l_Texts), l_Buffer.Count());
}
