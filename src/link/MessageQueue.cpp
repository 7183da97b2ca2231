/*
 * Implements the bounded per-slot message queue and the locked removal of its oldest entry.
 * m_Characters always equals the summed sizes of the queued messages, because Add, TakeFront and
 * clear each keep it in step.
 */
#include "link/MessageQueue.h"

#include "base/Logger.h"
#include "link/Redact.h"

bool TakeOldestMessage(std::mutex& _Lock, TMessageQueue& _Queue, const char* _Sender, const QString& _Number,
                       QString& _Data) {
  {
    std::lock_guard l_Lock(_Lock);
    if (_Queue.empty()) return false;
    _Data = _Queue.TakeFront();
  }
  // Logging happens after the lock is released, so a slow log write never holds the lock; the text
  // is redacted before it is logged.
  if (LogEnabled(ltDebug)) Log(ltDebug, QLatin1String(_Sender) + _Number, "Data=" + RedactSecrets(_Data));
  return true;
}

void TMessageQueue::clear() {
  m_Messages.clear();
  m_Characters = 0;
}

QString TMessageQueue::TakeFront() {
  QString l_Message = std::move(m_Messages.front());
  m_Messages.pop_front();
  m_Characters -= l_Message.size();
  return l_Message;
}

size_t TMessageQueue::Add(QString _Message) {
  m_Characters += _Message.size();
  m_Messages.push_back(std::move(_Message));
  size_t l_Dropped = 0;
  // The size() > 1 test keeps the newest message even when it exceeds the character bound on its
  // own: a message of 5 million characters pushes out every older one and stays.
  while (m_Messages.size() > 1 && (m_Messages.size() > MaxQueuedMessages || m_Characters > MaxQueuedCharacters)) {
    TakeFront();
    ++l_Dropped;
  }
  return l_Dropped;
}
