#pragma once
#include <QString>
#include <deque>
#include <mutex>

// The bounds of a slot's queue of complete messages: a module that floods a slot nobody
// reads (or reads slower than it sends) cannot make it grow without limit.
inline constexpr size_t MaxQueuedMessages = 1024;
inline constexpr qsizetype MaxQueuedCharacters = 4 * 1024 * 1024;

// Drops the oldest messages of _Queue (guarded by its owner) until it is within both
// bounds; the newest message always stays. Returns how many went.
size_t KeepWithinBounds(std::deque<QString>& _Queue);

// Removes the oldest of the messages that _Lock guards into _Data; false when there is
// none. A taken message is logged at debug level with the sender _Sender followed by
// _Number (the slot number).
bool TakeOldestMessage(std::mutex& _Lock, std::deque<QString>& _Queue, const char* _Sender, const QString& _Number,
                       QString& _Data);
