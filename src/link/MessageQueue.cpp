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
