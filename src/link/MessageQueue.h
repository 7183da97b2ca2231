#pragma once
#include <QString>
#include <deque>
#include <mutex>

// Removes the oldest of the messages that _Lock guards into _Data; false when there is
// none. A taken message is logged at debug level with the sender _Sender followed by
// _Number (the slot number).
bool TakeOldestMessage(std::mutex& _Lock, std::deque<QString>& _Queue, const char* _Sender, const QString& _Number,
                       QString& _Data);
