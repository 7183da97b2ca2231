#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class TfrmTextBuffer;

enum class TTranslationResult { Ok, InvalidLanguage, FileMissing, ReadFailed };

// One translation file, "<language id>.lng" in the Localization folder: UTF-8 text in
// sections named after windows, holding "name=text" lines (format in
// resources/Localization/FORMAT.md). Lines that do not fit are skipped, never fatal.
class TTranslation {
public:
  // Windows language identifiers; Hungarian is the built-in language.
  static constexpr int DefaultLanguage = 1038;
  static constexpr int EnglishLanguage = 1033;
  static inline const QString LanguageSection = QStringLiteral("Language");
  static inline const QString TextBufferSection = QStringLiteral("TextBuffer");
  // The data module's field labels, keyed "<table>.<field>" (TdmMain::LocalizeFieldLabels).
  static inline const QString FieldLabelsSection = QStringLiteral("dmMain");

  static bool IsValidLanguage(int _LocaleId);
  static QString FilePath(const QString& _Folder, int _LocaleId);
  // The languages that have a translation file in _Folder (not its subfolders), in
  // ascending order; the built-in language is always among them.
  static QList<int> AvailableLanguages(const QString& _Folder);

  TTranslationResult Load(const QString& _FilePath);
  TTranslationResult LoadLanguage(const QString& _Folder, int _LocaleId);
  void Clear();

  // The "Name" of the [Language] section; empty when the file gives none.
  QString LanguageName() const;
  // Section names in file order.
  QStringList Sections() const;
  // The entries of one section; empty for an unknown section.
  QHash<QString, QString> Section(const QString& _Name) const;
  // 1-based numbers of the lines skipped by the last Load.
  QList<int> SkippedLines() const { return m_SkippedLines; }

private:
  void Parse(const QByteArray& _Content);

  QStringList m_SectionOrder;
  QHash<QString, QHash<QString, QString>> m_Sections;
  QList<int> m_SkippedLines;
};

// The display name of a language: the file's own name, or for the built-in language
// without a file its Hungarian name; otherwise the decimal identifier.
QString LanguageDisplayName(const QString& _Folder, int _LocaleId);

// Switches the message texts to a language. The built-in language restores the
// Hungarian defaults without reading any file; any other language lays its file's
// TextBuffer section over the defaults, so entries it lacks stay Hungarian. When the
// file cannot be read the defaults stay and the failure is returned.
TTranslationResult ApplyLanguage(TfrmTextBuffer& _Buffer, const QString& _Folder, int _LocaleId);
