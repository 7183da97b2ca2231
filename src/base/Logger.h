#pragma once
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "base/CommonTypes.h"

// Writes diagnostic lines to daily files. Any thread may log: a call formats its line
// and appends it to memory; the logger's own thread writes about once a second.
class TLogger {
public:
  // Lines above this count are dropped with a marker when the writer falls behind.
  static constexpr size_t MaxBufferedLines = 0x80000;

  // _Path: folder of the files; _FileName: a fixed file name, or empty for one file a day.
  TLogger(const QString& _Path, const QString& _FileName = {});
  // Stops the writer and writes every line still buffered.
  ~TLogger();
  TLogger(const TLogger&) = delete;
  TLogger& operator=(const TLogger&) = delete;

  // Control characters in the sender and the text are written as escapes (a line break
  // as the four characters \r\n): an entry is always one line.
  void Log(TLogType _LogType, const QString& _Sender, const QString& _Text);
  void LogSimple(const QString& _Text);
  void SetParameters(bool _LogInfo, bool _LogWarning, bool _LogError, bool _LogDebug, bool _LogEvent);
  // Lets callers skip building an expensive text that would not be recorded.
  bool IsEnabled(TLogType _LogType) const;

  // The file the next flush writes to.
  QString CurrentFileName() const;
  // Returns once every line logged before the call is in the file.
  void Sync();

private:
  void Execute();
  QString FileNameFor(const QDate& _Day) const;
  void Flush();
  void Open();
  void Close();
  void CloseIfDayChanged();
  void AddLine(QByteArray&& _Line);

  const QString m_Path;
  const QString m_FileName;
  std::mutex m_CriticalSection;
  std::condition_variable m_Wake;
  std::condition_variable m_Synced;
  quint64 m_SyncRequests = 0;
  quint64 m_SyncsDone = 0;
  bool m_DoTerminate = false;
  std::atomic<bool> m_Terminated{false};
  qint64 m_TimeToFlush = 0;  // TClock::Elapsed() milliseconds
  QDate m_TimeOfOpen;
  std::vector<QByteArray> m_Buffer;
  QFile m_FileStream;
  std::atomic<bool> m_LogInfo{false}, m_LogWarning{false}, m_LogError{false}, m_LogDebug{false}, m_LogEvent{false};
  std::thread m_Thread;
};

// The program-wide diagnostic log; null until the program creates it.
extern TLogger* g_Logger;

// Shorthands through g_Logger that do nothing while it does not exist.
void Log(TLogType _LogType, const QString& _Sender, const QString& _Text);
bool LogEnabled(TLogType _LogType);

// Flags in log lines: "true"/"false", and "True"/"False" where the USB request lines
// spell them so.
QString BoolText(bool _Value);
QString CapitalBoolText(bool _Value);
