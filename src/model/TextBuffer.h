#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <mutex>
#include <vector>

// The message-text table: every text the program shows to the user is an entry here,
// looked up by its name. It keeps the historic window name but holds no widgets, so
// the core libraries can use its texts. The built-in texts are Hungarian; a
// translation replaces them by entry name, and RestoreDefaults brings them back.
// Any thread may read; translations are applied by the user-interface thread.
class TfrmTextBuffer {
public:
  TfrmTextBuffer();

  int Count() const;
  // Entry names in table order.
  QStringList Names() const;
  bool Contains(const QString& _Name) const;

  // The current text of an entry; an unknown name yields the name itself, so a
  // missing entry shows up on screen instead of as an empty message.
  QString Text(const QString& _Name) const;
  // The built-in Hungarian text, whatever language is active.
  QString DefaultText(const QString& _Name) const;

  int Tag(const QString& _Name) const;
  bool SetTag(const QString& _Name, int _Tag);

  // The text of the first entry tagged with _Code when _Code is positive and such an
  // entry exists, otherwise _Default.
  QString GetErrorMessage(qint64 _Code, const QString& _Default) const;

  // Replaces the texts of the named entries; names not in the table are ignored.
  // Returns the number of entries replaced.
  int ApplyTranslation(const QHash<QString, QString>& _Texts);
  void RestoreDefaults();

private:
  struct TEntry {
    QString Name;
    QString Default;
    QString Text;
    int Tag = 0;
  };

  const TEntry* Find(const QString& _Name) const;

  mutable std::mutex m_CriticalSection;
  std::vector<TEntry> m_Entries;
  QHash<QString, size_t> m_Index;
};

// _Text with its "%s" placeholders replaced by _Values in order, in one pass: a value that
// itself holds "%s" stays as it is. Placeholders without a value stay too.
QString FillPlaceholders(const QString& _Text, const QStringList& _Values);

// The program-wide message-text table, created on first use.
TfrmTextBuffer& TextBuffer();
