#pragma once
#include <QString>
#include <deque>
#include <mutex>

// The bounds of a slot's queue of complete messages: a module that floods a slot nobody
// reads (or reads slower than it sends) cannot make it grow without limit.
inline constexpr size_t MaxQueuedMessages = 1024;
inline constexpr qsizetype MaxQueuedCharacters = 4 * 1024 * 1024;

// A slot's queue of complete messages. It counts its characters as messages come and go,
// so keeping the bounds costs the same however full it is: a flood of one-character
// messages must not make every arrival walk the whole queue.
class TMessageQueue {
public:
  bool empty() const { return m_Messages.empty(); }
  size_t size() const { return m_Messages.size(); }
  const QString& operator[](size_t _Index) const { return m_Messages[_Index]; }
  std::deque<QString>::const_iterator begin() const { return m_Messages.begin(); }
  std::deque<QString>::const_iterator end() const { return m_Messages.end(); }
  void clear();
  // Removes and returns the oldest message; the queue must not be empty.
  QString TakeFront();
  // Adds _Message, then drops the oldest messages until the queue is within both bounds;
  // the newest message always stays. Returns how many went.
  size_t Add(QString _Message);

private:
  std::deque<QString> m_Messages;
  qsizetype m_Characters = 0;
};

// Removes the oldest of the messages that _Lock guards into _Data; false when there is
// none. A taken message is logged at debug level with the sender _Sender followed by
// _Number (the slot number).
bool TakeOldestMessage(std::mutex& _Lock, TMessageQueue& _Queue, const char* _Sender, const QString& _Number,
                       QString& _Data);
