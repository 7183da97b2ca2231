#pragma once
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

#include "module-sim/RelayFaults.h"

class TModuleSim;

// A relay-server account: password and role per module ("A", "M" or "U").
struct TRelayAccount {
  QString User;
  QString Password;
  QMap<QString, QString> Roles;  // device identifier -> role
};

// The answers of the server queries of a server-only login.
struct TRelayCloudAnswers {
  QString Url = QStringLiteral("https://accounts.example.invalid/device");
  QString PairingCode = QStringLiteral("KQ7T-M2XD");
  QString CloudDevice = QStringLiteral("relay-device-0001");
  QString AccessToken = QStringLiteral("ya29.emulated-access-token");
  QString RefreshToken = QStringLiteral("1//emulated-refresh-token");
};

// The relay server's side of the line protocol, on 127.0.0.1: logins of clients (with a
// module or server-only), the challenge, the module channels, keep-alive answers and the
// server queries. "CM" lines go to the emulated module, its replies come back as "CM"
// lines; "STGETSTATUS" is answered with the module's status report on "ST".
class TRelayServer {
public:
  TRelayServer();
  ~TRelayServer();
  TRelayServer(const TRelayServer&) = delete;
  TRelayServer& operator=(const TRelayServer&) = delete;

  // Listens on 127.0.0.1:_Port (0: any free port).
  bool Start(quint16 _Port = 0, QString* _Error = nullptr);
  void Stop();
  quint16 Port() const { return m_Port; }

  void AddModule(const QString& _DeviceId, std::shared_ptr<TModuleSim> _Module);
  // An offline module: open sessions get "SRSTATUS=3", new ones "SROPENECHO=FAILED".
  void SetModuleOnline(const QString& _DeviceId, bool _Online);
  void AddAccount(const TRelayAccount& _Account);
  // Accounts, cloud answers and the answer prefix from the emulator's "relay" section.
  bool LoadJson(const QJsonObject& _Relay, QString* _Error = nullptr);
  void SetCloudAnswers(const TRelayCloudAnswers& _Answers);
  void SetAnswerPrefix(const QString& _Prefix);

  TRelayFaults& Faults() { return m_Faults; }
  // Close the connection instead of answering the next line that contains _Text.
  void DropWhenReceived(const QString& _Text);
  void DropAllConnections();
  // Answer the next command-channel requests with these lines (channel tag included)
  // instead of asking the module, one line per request.
  void ReplaceNextReplies(const QStringList& _Lines);
  // Answer every command-channel request that starts with _Request (without its "CM"
  // tag) with _Line until cleared by an empty _Line.
  void AnswerRequests(const QString& _Request, const QString& _Line);
  // Give the next logins these session identifiers instead of fresh ones.
  void ReplaceNextSessionIds(const QStringList& _Ids);
  // Hold back the answer to the next line that contains _Text until ReleaseHeld: a step
  // of the dialogue that takes as long as the test wants.
  void HoldWhenReceived(const QString& _Text);
  void ReleaseHeld();
  // Send these lines (channel tag included) unasked to every open connection, in order.
  void SendToAll(const QStringList& _Lines);

  // Observations for tests.
  int AcceptedConnections() const;
  int OpenConnections() const;
  QStringList ReceivedLines() const;     // every line received, oldest first
  // Forgets the lines received and the session identifiers offered and issued so far (a
  // later login with an old identifier gets a new one): a long run keeps them from growing.
  void ForgetHistory();
  QStringList OfferedSessionIds() const; // the session field of every "SRID=" line
  int CommandsBeforeLogin() const;       // "CM" lines that came before the channel was open
  int PingCount() const;
  qint64 ModuleNanoseconds() const;      // time spent inside the module's Execute

private:
  struct TConnection;
  void AcceptLoop();
  void ConnectionLoop(TConnection* _Connection);
  // False when the connection is to be dropped.
  bool HandleLine(TConnection& _Connection, const QString& _Line);
  void HandleServerLine(TConnection& _Connection, const QString& _Line);
  void HandleCommandLine(TConnection& _Connection, const QString& _Line);
  void SendLine(TConnection& _Connection, const QString& _Text);
  bool SwallowThisReply();
  // Carries out the command of a "CM" line whose reply a drop will lose (RunBeforeDrop).
  void RunBeforeDrop(TConnection& _Connection, const QString& _Line);
  // Sends the endless line of FloodReplies until the connection or the server ends.
  void Flood(TConnection& _Connection);
  QString NewSessionId();
  std::shared_ptr<TModuleSim> Module(const QString& _DeviceId, bool* _Online = nullptr) const;

  mutable std::mutex m_Mutex;
  QMap<QString, std::shared_ptr<TModuleSim>> m_Modules;
  QMap<QString, bool> m_Online;
  QList<TRelayAccount> m_Accounts;
  TRelayCloudAnswers m_CloudAnswers;
  QString m_AnswerPrefix;
  QStringList m_SessionIds;
  QStringList m_DropTexts;
  QStringList m_Replacements;
  QString m_AnsweredRequest, m_StandingAnswer;
  QStringList m_SessionIdReplacements;
  QStringList m_HoldTexts;
  bool m_Holding = false;
  std::condition_variable m_HoldReleased;
  QStringList m_Received;
  QStringList m_OfferedSessionIds;
  int m_Accepted = 0;
  int m_CommandsBeforeLogin = 0;
  int m_Pings = 0;
  std::atomic<qint64> m_ModuleNanoseconds{0};
  TRelayFaults m_Faults;

  std::list<std::unique_ptr<TConnection>> m_Connections;
  int m_ListenFd = -1;
  quint16 m_Port = 0;
  std::atomic<bool> m_Stopping{false};
  std::thread m_AcceptThread;
};
