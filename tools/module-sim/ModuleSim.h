#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <deque>
#include <mutex>

#include "module-sim/SimDatabase.h"
#include "module-sim/SimErrors.h"
#include "module-sim/SimSettings.h"

// One emulated module: its tables, settings and command language. Thread-safe: the
// emulated USB device and the relay server call it from their own threads.
class TModuleSim {
public:
  explicit TModuleSim(const QString& _UID = "0A1B2C3D");

  // Runs one request text exactly as it arrives (e.g. "PROP => GATE:UID?\r\n",
  // "VN => LCK\r\n", "TAB => USER<00>STAT<==>valid=V\r\n",
  // "USER::${name}&c$''::[+0,20]::{<__INDEXL()?><()?>}\r\n") and returns the reply
  // bytes, ending in "\r\nOK\r\n" or "\r\nERROR(n)\r\n" (n: TSimError).
  QByteArray Execute(const QString& _Request);
  QByteArray Execute(const QString& _Request, TSimSource _Source);

  // The status report after "get status": a "{KEY=VALUE}" group for every status key.
  QByteArray StatusReport();
  // A system-log line as the module pushes it on slot 3: a 25-character stamp, "<tag>",
  // "(hh:mm:ss)", the message, CR LF. The program cuts lines at CR, so every line but the
  // first reaches it with the previous LF in front: 26 characters before the tag.
  QByteArray SystemLogLine(const QString& _Tag, const QString& _Message);
  // The next line of the module's own periodic diagnostics.
  QByteArray PeriodicSystemLogLine();

  // Seed and save tables and settings (format: README.md). Unknown top-level sections
  // (e.g. "relay") are kept and written back.
  bool LoadJson(const QString& _Path, QString* _Error = nullptr);
  bool SaveJson(const QString& _Path, QString* _Error = nullptr);
  bool LoadJsonObject(const QJsonObject& _Root, QString* _Error = nullptr);
  QJsonObject ToJsonObject() const;
  QJsonObject Section(const QString& _Name) const;
  void SetSection(const QString& _Name, const QJsonObject& _Section);

  // Identity and capacity.
  QString UID() const;
  int Level() const;  // 20 or 1000 users
  void SetLevel(int _MaxUsers);

  // Settings as stored; SetSetting checks like a write ("PROP => KEY=VALUE").
  QString Setting(const QString& _Key) const;
  TSimError SetSetting(const QString& _Key, const QString& _Value);

  // Records as stored.
  int RecordCount(const QString& _Table) const;
  int UserCount() const { return RecordCount(QStringLiteral("USER")); }
  // Record lines "<index><field>…" in index order, without line ends.
  QStringList RecordLines(const QString& _Table) const;
  // The record whose key fields hold these values; empty when there is none.
  TSimRecord FindRecord(const QString& _Table, const TSimRecord& _Key) const;
  // Adds as "VN => <code>.ADD" would; events go straight into the log.
  TSimError AddRecord(const QString& _Table, const TSimRecord& _Fields);
  void AddEvent(const QString& _Type, const QString& _User, const QString& _Id, const QDateTime& _Time,
                const QString& _Description);

  // Seeding helpers: valid users "<prefix>0001"… with distinct phone numbers.
  void AddUsers(int _Count, const QString& _Prefix = QStringLiteral("User"));
  void AddSchemas(int _Count, const QString& _Prefix = QStringLiteral("Schema"));

  // Requests seen, oldest first (the last 64).
  uint64_t RequestCount() const;
  QStringList LastRequests() const;
  QString LastRequest() const;

  bool IsLocked() const;
  // Role answered to "PERM?": "A", "M" or "U".
  void SetPermission(const QString& _Role);
  // Raw input value (IN1V…IN4V) and relay state (RE1, RE2) of the status report.
  void SetInput(int _Input, bool _Value);
  void SetOutput(int _Output, bool _Value);
  // Module clock (set through "DateTime:NowStr") and uptime.
  QDateTime ModuleTime() const;
  // Every read or write of the setting _Key is answered "ERROR(_Error)" from now on;
  // 0 answers it normally again.
  void SetKeyError(const QString& _Key, int _Error);
  // The command _Command ("APP.RESET", ...) is answered "ERROR(_Error)" from now on; 0
  // carries it out again.
  void SetCommandError(const QString& _Command, int _Error);
  // A fault: record windows ignore their first index and always start at the table's
  // first record, so a reader's position never moves on. Off by default.
  void SetStuckRecordIndex(bool _Stuck);
  // Address of the last "GATE:TMAIL" test e-mail and how many were asked for.
  QString TestMailAddress() const;
  int TestMailCount() const;

private:
  QByteArray Dispatch(const QString& _Request, TSimSource _Source);
  QByteArray Property(const QString& _Text, TSimSource _Source);
  QByteArray Command(const QString& _Text, TSimSource _Source);
  QByteArray Count(const QString& _Text);
  QByteArray RecordWindow(const QString& _Text);
  TSimError SetSettingLocked(const QString& _Key, const QString& _Value);
  bool ChangeRefused(TSimSource _Source) const;
  QDateTime ModuleTimeLocked() const;
  QString UptimeText(qint64 _Milliseconds) const;

  mutable std::mutex m_Mutex;
  QString m_UID;
  TSimSettings m_Settings;
  TSimDatabase m_Database;
  QMap<QString, QJsonObject> m_Sections;
  qint64 m_StartedAt = 0;       // TClock::Elapsed() at power-on
  qint64 m_ClockOffsetMs = 0;   // module clock minus the PC clock
  uint64_t m_RequestCount = 0;
  std::deque<QString> m_LastRequests;
  bool m_Locked = false;
  TSimSource m_LockedBy = ssUSB;
  qint64 m_LockedAt = 0;
  QString m_Permission = QStringLiteral("A");
  bool m_Inputs[4] = {false, false, false, false};
  bool m_Outputs[2] = {false, false};
  QMap<QString, int> m_KeyErrors;
  QMap<QString, int> m_CommandErrors;
  bool m_StuckRecordIndex = false;
  QString m_TestMail;
  int m_TestMails = 0;
  uint32_t m_LogSequence = 0;
  uint32_t m_PeriodicStep = 0;
};

// Reply texts of the module.
QByteArray SimOk(const QByteArray& _Text = {});
QByteArray SimError(int _Code);
