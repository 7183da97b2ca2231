#pragma once
#include <QString>
#include <deque>

// A queue of received relay lines, bounded in lines and in characters: a peer that floods
// the link cannot make it grow without limit. When it is full the oldest lines give way.
// Not locked: its owner guards it.
class TRelayLineQueue {
public:
  static constexpr qsizetype MaxLines = 1024;
  static constexpr qsizetype MaxCharacters = 4 * 1024 * 1024;

  // Adds _Line, dropping the oldest lines as needed. True when this is the first drop
  // since the queue was last empty, so that a flood is reported once.
  bool Push(QString _Line);
  // The oldest line, removed.
  bool Pop(QString& _Line);
  void Clear();
  bool IsEmpty() const { return m_Lines.empty(); }
  qsizetype Size() const { return static_cast<qsizetype>(m_Lines.size()); }
  const QString& Front() const { return m_Lines.front(); }

private:
  std::deque<QString> m_Lines;
  qsizetype m_Characters = 0;
  bool m_Dropping = false;
};
