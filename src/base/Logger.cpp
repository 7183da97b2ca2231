#include "base/Logger.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstring>
#include <limits>

#include "base/Clock.h"
#include "base/Version.h"

TLogger* g_Logger = nullptr;

void Log(TLogType _LogType, const QString& _Sender, const QString& _Text) {
  if (g_Logger) g_Logger->Log(_LogType, _Sender, _Text);
}

bool LogEnabled(TLogType _LogType) { return g_Logger && g_Logger->IsEnabled(_LogType); }

namespace {
const char* const c_KindNames[] = {"ltInfo    ", "ltWarning ", "ltError   ", "ltDebug   ", "ltEvent   "};

QString ProgramPath() {
  if (QCoreApplication::instance()) return QCoreApplication::applicationFilePath();
  return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

// Characters that could end a line or drive a terminal: the C0 and C1 controls, DEL, and
// the Unicode line and paragraph separators.
bool NeedsEscape(char16_t _Char) {
  return _Char < 0x20 || (_Char >= 0x7F && _Char <= 0x9F) || _Char == 0x2028 || _Char == 0x2029;
}

void AppendHex(QByteArray& _Out, uint _Value, int _Digits) {
  static const char l_Digits[] = "0123456789ABCDEF";
  for (int l_Shift = (_Digits - 1) * 4; l_Shift >= 0; l_Shift -= 4) _Out.append(l_Digits[(_Value >> l_Shift) & 0xF]);
}

// Every control character is written as an escape (a line break as the four characters
// \r\n), so that an entry stays one line whatever its text holds: a text from outside
// can neither end the entry early nor forge the next one.
void AppendEscaped(QByteArray& _Out, const QString& _Text) {
  const char16_t* const l_Begin = reinterpret_cast<const char16_t*>(_Text.utf16());
  const char16_t* const l_End = l_Begin + _Text.size();
  const char16_t* l_Plain = l_Begin;
  for (const char16_t* l_At = l_Begin; l_At < l_End; ++l_At) {
    if (!NeedsEscape(*l_At)) continue;
    _Out.append(QStringView(l_Plain, l_At).toUtf8());
    l_Plain = l_At + 1;
    switch (*l_At) {
      case u'\r': _Out.append("\\r"); break;
      case u'\n': _Out.append("\\n"); break;
      case u'\t': _Out.append("\\t"); break;
      default:
        if (*l_At <= 0xFF) {
          _Out.append("\\x");
          AppendHex(_Out, *l_At, 2);
        } else {
          _Out.append("\\u");
          AppendHex(_Out, *l_At, 4);
        }
    }
  }
  _Out.append(QStringView(l_Plain, l_End).toUtf8());
}

// The USB system-log and status slots (3 and 4) are far too chatty for the file.
bool MentionsSlot3Or4(const QByteArray& _Line) {
  const char* l_End = _Line.constData() + _Line.size();
  for (const char* l_At = _Line.constData(); l_At < l_End; ++l_At) {
    l_At = static_cast<const char*>(std::memchr(l_At, '#', l_End - l_At));
    if (!l_At) return false;
    if (l_At + 1 < l_End && (l_At[1] == '3' || l_At[1] == '4')) return true;
  }
  return false;
}

// Epoch second and UTC offset of the last local-time lookup, packed as
// (second << 20) | (offset + 2^19).
std::atomic<qint64> g_OffsetCache{std::numeric_limits<qint64>::min()};

// Milliseconds since local midnight, as TClock::Now() would give them. Asking the time
// zone costs about a microsecond (the C library re-reads the zone file), so the offset
// is asked once per wall-clock second; offsets change only on whole seconds.
int MillisecondsOfDay() {
  if (TClock::IsManual()) return TClock::Now().time().msecsSinceStartOfDay();
  const qint64 l_Ms = QDateTime::currentMSecsSinceEpoch();
  const qint64 l_Second = l_Ms >= 0 ? l_Ms / 1000 : (l_Ms - 999) / 1000;
  const qint64 l_Cached = g_OffsetCache.load(std::memory_order_relaxed);
  qint64 l_Offset;
  if ((l_Cached >> 20) == l_Second) {
    l_Offset = (l_Cached & 0xFFFFF) - (1 << 19);
  } else {
    l_Offset = QDateTime::fromMSecsSinceEpoch(l_Second * 1000).offsetFromUtc();
    g_OffsetCache.store(l_Second * (1 << 20) + l_Offset + (1 << 19), std::memory_order_relaxed);
  }
  constexpr qint64 l_Day = 24 * 60 * 60 * 1000;
  return static_cast<int>(((l_Ms + l_Offset * 1000) % l_Day + l_Day) % l_Day);
}

void AppendTwoDigits(QByteArray& _Out, int _Value) {
  _Out.append(char('0' + _Value / 10));
  _Out.append(char('0' + _Value % 10));
}
}  // namespace

TLogger::TLogger(const QString& _Path, const QString& _FileName)
    : m_Path(_Path.isEmpty() || _Path.endsWith('/') ? _Path : _Path + '/'), m_FileName(_FileName) {
  m_TimeToFlush = TClock::Elapsed() + 10000;
  const QString l_Line(83, '-');
  LogSimple(l_Line);
  LogSimple(QString(38, '-') + " start " + QString(38, '-'));
  LogSimple(l_Line);
  LogSimple("-> " + ProgramPath());
  LogSimple(QStringLiteral("-> v") + VARNOK_VERSION);
  m_Thread = std::thread([this] { Execute(); });
}

TLogger::~TLogger() {
  {
    std::lock_guard l_Lock(m_CriticalSection);
    m_DoTerminate = true;
  }
  m_Wake.notify_all();
  if (m_Thread.joinable()) m_Thread.join();
  Close();
}

bool TLogger::IsEnabled(TLogType _LogType) const {
  switch (_LogType) {
    case ltInfo: return m_LogInfo;
    case ltWarning: return m_LogWarning;
    case ltError: return m_LogError;
    case ltDebug: return m_LogDebug;
    case ltEvent: return m_LogEvent;
  }
  return false;
}

void TLogger::SetParameters(bool _LogInfo, bool _LogWarning, bool _LogError, bool _LogDebug, bool _LogEvent) {
  m_LogInfo = _LogInfo;
  m_LogWarning = _LogWarning;
  m_LogError = _LogError;
  m_LogDebug = _LogDebug;
  m_LogEvent = _LogEvent;
}

void TLogger::Log(TLogType _LogType, const QString& _Sender, const QString& _Text) {
  if (!IsEnabled(_LogType)) return;
  const int l_MsOfDay = MillisecondsOfDay();
  QByteArray l_Line;
  l_Line.reserve(64 + _Sender.size() + _Text.size() * 2);
  AppendTwoDigits(l_Line, l_MsOfDay / 3600000);
  l_Line.append(':');
  AppendTwoDigits(l_Line, l_MsOfDay / 60000 % 60);
  l_Line.append(':');
  AppendTwoDigits(l_Line, l_MsOfDay / 1000 % 60);
  l_Line.append(':');
  const int l_Ms = l_MsOfDay % 1000;
  l_Line.append(char('0' + l_Ms / 100));
  AppendTwoDigits(l_Line, l_Ms % 100);
  l_Line.append(" | ");
  l_Line.append(c_KindNames[_LogType]);
  l_Line.append(" | ");
  // The sender column is 30 characters (not bytes) wide.
  const QString l_Sender = _Sender.left(30);
  AppendEscaped(l_Line, l_Sender);
  l_Line.append(30 - l_Sender.size(), ' ');
  l_Line.append(" | ");
  AppendEscaped(l_Line, _Text);
  if (MentionsSlot3Or4(l_Line)) return;
  AddLine(std::move(l_Line));
}

void TLogger::LogSimple(const QString& _Text) {
  QByteArray l_Line;
  AppendEscaped(l_Line, _Text);
  AddLine(std::move(l_Line));
}

void TLogger::AddLine(QByteArray&& _Line) {
  std::lock_guard l_Lock(m_CriticalSection);
  if (m_Buffer.size() > MaxBufferedLines) {
    m_Buffer.clear();
    m_Buffer.push_back(TClock::Now().toString("yyyy.MM.dd hh:mm:ss").toUtf8() + "TLog.Buffer.Clear...");
  }
  m_Buffer.push_back(std::move(_Line));
}

QString TLogger::CurrentFileName() const { return FileNameFor(TClock::Now().date()); }

QString TLogger::FileNameFor(const QDate& _Day) const {
  if (!m_FileName.isEmpty()) return m_Path + m_FileName;
  return m_Path + _Day.toString("yyyyMMdd") + ".log";
}

void TLogger::Open() {
  // One reading of the clock, so the file's name and m_TimeOfOpen agree at midnight.
  const QDate l_Today = TClock::Now().date();
  const QString l_FileName = FileNameFor(l_Today);
  QDir().mkpath(QFileInfo(l_FileName).absolutePath());
  m_FileStream.setFileName(l_FileName);
  m_FileStream.open(QIODevice::WriteOnly | QIODevice::Append);
  m_TimeOfOpen = l_Today;
}

void TLogger::Close() {
  // Flushes also when no file is open yet: a logger destroyed before its first flush
  // still owes the file its banner and every line.
  Flush();
  m_FileStream.close();
}

void TLogger::CloseIfDayChanged() {
  if (m_FileStream.isOpen() && m_FileName.isEmpty() && TClock::Now().date() > m_TimeOfOpen) m_FileStream.close();
}

void TLogger::Flush() {
  std::vector<QByteArray> l_Lines;
  {
    std::lock_guard l_Lock(m_CriticalSection);
    l_Lines.swap(m_Buffer);
  }
  if (l_Lines.empty()) return;
  qsizetype l_Size = 0;
  for (const QByteArray& l_Line : l_Lines) l_Size += l_Line.size() + 2;
  QByteArray l_Block;
  l_Block.reserve(l_Size);
  for (const QByteArray& l_Line : l_Lines) {
    l_Block.append(l_Line);
    l_Block.append("\r\n", 2);
  }
  // Checked at every flush, including the last one in the destructor, so that whatever
  // is written after midnight lands in the new day's file.
  CloseIfDayChanged();
  if (!m_FileStream.isOpen()) Open();
  // A file that cannot be opened costs this block only; the next flush tries again.
  if (m_FileStream.isOpen()) {
    m_FileStream.write(l_Block);
    m_FileStream.flush();
  }
}

void TLogger::Execute() {
  std::unique_lock l_Lock(m_CriticalSection);
  while (!m_DoTerminate) {
    const quint64 l_SyncRequests = m_SyncRequests;
    l_Lock.unlock();
    if (TClock::Elapsed() > m_TimeToFlush || l_SyncRequests != m_SyncsDone) {
      m_TimeToFlush = TClock::Elapsed() + 1000;
      Flush();
    }
    // An idle logger lets go of yesterday's file too.
    CloseIfDayChanged();
    l_Lock.lock();
    m_SyncsDone = l_SyncRequests;
    m_Synced.notify_all();
    TClock::WaitUntil(m_Wake, l_Lock, TClock::Elapsed() + 1000,
                      [this] { return m_DoTerminate || m_SyncRequests != m_SyncsDone; });
  }
  m_Terminated = true;
  m_Synced.notify_all();
}

void TLogger::Sync() {
  std::unique_lock l_Lock(m_CriticalSection);
  const quint64 l_Wanted = ++m_SyncRequests;
  m_Wake.notify_all();
  m_Synced.wait(l_Lock, [&] { return m_SyncsDone >= l_Wanted || m_Terminated; });
}

QString BoolText(bool _Value) { return _Value ? QStringLiteral("true") : QStringLiteral("false"); }

QString CapitalBoolText(bool _Value) { return _Value ? QStringLiteral("True") : QStringLiteral("False"); }
