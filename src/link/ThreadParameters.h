#pragma once
#include <QString>
#include <QStringList>
#include <condition_variable>
#include <cstdint>
#include <mutex>

// One module request handed from the user-interface thread to a worker thread. The
// waiting caller owns it; the worker fills the results and finally sets Ready.
struct TThreadParameters {
  std::mutex CriticalSection;  // guards Ready
  std::condition_variable ReadyChanged;
  bool Ready = false;
  QString Key;         // parameter key, record query or command text
  QString Value;       // value to write, or the value read
  QStringList Values;  // record lines read
  bool Success = false;
  QString Table;  // record writes: table name
  QString Field;  // record writes: key field name
  uint32_t ErrorCode = 0;
  bool HasTimeOut = false;

  bool IsReady();
  void SetReady();
};

using TWorkerBody = void (*)(TThreadParameters& _Parameters);

// Runs _Body on a worker thread and waits until it sets Ready, letting the user interface
// process its events meanwhile. Returns false (Success false) when no thread could be
// started.
bool RunWorker(TWorkerBody _Body, TThreadParameters& _Parameters);
