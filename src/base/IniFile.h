#pragma once
#include <QByteArray>
#include <QHash>
#include <QString>

// How reading an initialisation file went.
enum TIniLoadResult {
  ilOk,          // read; every byte is kept and written back as it was
  ilMissing,     // no file: reads as empty, and UpdateFile creates it
  ilUnreadable,  // not a regular file, larger than MaxFileSize, or a read error
  ilNotText      // not UTF-8 text (binary, another encoding): it could not be written back exactly
};

// An initialisation file read and written the way the Windows profile functions do it:
// "[Section]" lines, "Key=Value" lines and ";" comments. Section and key names match
// without regard to case; a value is everything after the "=" to the end of the line,
// blanks around it aside: no quoting, no escapes, nothing cut at ";" or ",". The first
// occurrence of a section or of a key in it counts.
//
// A change touches only its own line (or adds the key, or the section at the end);
// every other byte of the file stays as it was. A file that could not be read back
// exactly is never written.
class TIniFile {
public:
  static constexpr qint64 MaxFileSize = 1024 * 1024;

  // Reads the file at once; LoadResult() says how that went.
  explicit TIniFile(const QString& _FileName);

  const QString& FileName() const { return m_FileName; }
  TIniLoadResult LoadResult() const { return m_LoadResult; }
  // Why the file is not usable; empty when it is (or is missing).
  const QString& LoadError() const { return m_LoadError; }
  // Lines that are neither blank, a comment, a section header nor a key in a section.
  int SkippedLines() const { return m_SkippedLines; }

  bool SectionExists(const QString& _Section) const;
  bool ValueExists(const QString& _Section, const QString& _Key) const;
  QString ReadString(const QString& _Section, const QString& _Key, const QString& _Default) const;
  // A value that is not a decimal number gives _Default.
  int ReadInteger(const QString& _Section, const QString& _Key, int _Default) const;

  // Sets a value in memory. False, with nothing changed, for a value holding a line
  // break or a NUL, a key holding "=" or starting with "[" or ";", a section name
  // holding "]", a name with a line break, or an empty or blank-framed name.
  bool WriteString(const QString& _Section, const QString& _Key, const QString& _Value);
  bool IsModified() const { return m_Modified; }
  // Forgets what was read (for a damaged file the caller owns and may replace).
  void Clear();
  // Writes the changes, replacing the file atomically; nothing to do when unchanged.
  // Refuses an unreadable or non-text file, which it would destroy.
  bool UpdateFile(QString* _Error = nullptr);

  // The bytes as they would be written.
  const QByteArray& Content() const { return m_Content; }

private:
  struct TEntry {
    qsizetype ValueStart = 0;  // offsets of the trimmed value in m_Content
    qsizetype ValueEnd = 0;
  };
  struct TSection {
    qsizetype InsertAt = 0;  // where a new key of the section goes: after its last key line
    bool EndsWithoutBreak = false;  // that line is the file's last and has no line break
    QHash<QString, TEntry> Keys;    // case-folded key name → first occurrence
  };

  void Load();
  void Parse();
  const TEntry* Find(const QString& _Section, const QString& _Key) const;
  QByteArray LineBreak() const;

  QString m_FileName;
  TIniLoadResult m_LoadResult = ilMissing;
  QString m_LoadError;
  QByteArray m_Content;
  QHash<QString, TSection> m_Sections;  // case-folded section name → first occurrence
  int m_SkippedLines = 0;
  bool m_Modified = false;
};
