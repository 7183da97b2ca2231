#include "link/MessageQueue.h"

#include "base/Logger.h"
#include "link/Redact.h"

bool TakeOldestMessage(std::mutex& _Lock, std::deque<QString>& _Queue, const char* _Sender, const QString& _Number,
                       QString& _Data) {
  {
    std::lock_guard l_Lock(_Lock);
    if (_Queue.empty()) return false;
    _Data = std::move(_Queue.front());
    _Queue.pop_front();
  }
  if (LogEnabled(ltDebug)) Log(ltDebug, QLatin1String(_Sender) + _Number, "Data=" + RedactSecrets(_Data));
  return true;
}

size_t KeepWithinBounds(std::deque<QString>& _Queue) {
  qsizetype l_Characters = 0;
  for (const QString& l_Message : _Queue) l_Characters += l_Message.size();
  size_t l_Dropped = 0;
  while (_Queue.size() > 1 && (_Queue.size() > MaxQueuedMessages || l_Characters > MaxQueuedCharacters)) {
    l_Characters -= _Queue.front().size();
    _Queue.pop_front();
    ++l_Dropped;
  }
  return l_Dropped;
}
