#pragma once
#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <mutex>

#include "base/AtomicPointer.h"
#include "link/RequestLink.h"

// The module requests over the relay client (g_TCPClient): the same operations as the
// USB data-transfer slot, with the relay's command-channel tag, its 30-second reply wait,
// and a connection reset after a failed repetition. Also the relay login state for the
// supervisor and the status lines for the data model. A request whose caller gave up is
// neither repeated nor a reason to reset the connection.
class TTCPSlot : public TRequestLink {
public:
  TTCPSlot() = default;
  ~TTCPSlot() override;

  // Requests need a finished login: a line sent earlier would mix with the login dialogue.
  bool IsAvailable() const override { return GetIsAuthenticated(); }

  bool GetIsConnected() const;
  bool GetIsAuthenticated() const;
  int GetAuthenticationLevel() const;
  // A refusal is reported until the next Open, also once the relay has dropped the socket.
  bool GetAuthenticationFailed() const;
  int GetCasueOfAuthenticationFailed() const;
  bool GetIsOpened() const { return m_Opened; }

  // _Password: user name, ":" and password. Does nothing while already opened.
  void Open(const QString& _Address, quint16 _Port, const QString& _Password, const QString& _DeviceId);
  void Close();
  void ResetTCPClient();

  bool WriteCM(const QString& _Data);
  bool ReadCM(QString& _Data, const std::atomic<bool>* _Cancel = nullptr);
  bool ReadST(QString& _Data);
  bool ReadStatus(QString& _Data) { return ReadST(_Data); }
  void GetDeviceStatus() override;

  // A line with its own channel tag (server queries such as "SRURL=?"); _Value gets the
  // text after the first "=". _Cancel ends the wait early. A query holding a line break
  // is refused like a record text.
  bool Read(const QString& _Query, bool _IsRecursion, uint32_t& _ErrorCode, QString& _Value,
            const std::atomic<bool>* _Cancel = nullptr);
  // A record window under its relay name; checked like every request.
  bool ReadRecords(const QString& _Key, bool _IsRecursion, uint32_t& _ErrorCode, QStringList& _Values) {
    return ReadRecordWindow(_Key, _IsRecursion, _ErrorCode, _Values);
  }

  // The record lines of a window reply: without the "CM" tag, cut at CR (CR LF counts as
  // one), lines of two characters or fewer dropped; an empty reply gives one empty line.
  static bool BuildReadRecordsResult(const QString& _Reply, QStringList& _Values);

protected:
  bool DoReadValue(const QString& _Key, bool _IsRecursion, uint32_t& _ErrorCode, QString& _Value) override;
  bool DoWriteValue(const QString& _Key, const QString& _Value, uint32_t& _ErrorCode, bool _IsRecursion) override;
  bool DoWriteRecord(const QString& _Record, const QString& _Table, const QString& _Field, bool _IsRecursion,
                     bool _HasTimeOut, uint32_t& _ErrorCode) override;
  bool DoGetRecordCount(const QString& _Table, bool _IsRecursion, uint16_t& _RecordCount) override;
  bool DoReadRecordWindow(const QString& _Key, bool _IsRecursion, uint32_t& _ErrorCode, QStringList& _Values) override;

private:
  // One attempt of a request.
  struct TExchange {
    bool Sent = false;      // the line went out on a logged-in connection
    bool Replied = false;   // a command-channel line came back
    QString Reply;
    quint64 Connection = 0; // the connection it went out on (TTCPClient::GetConnection)
  };
  // One attempt: wait for a login in progress (within the reply time-out), send _Line,
  // wait for one command-channel line.
  TExchange Exchange(const QString& _Line, const std::atomic<bool>* _Cancel = nullptr);
  // After a failed attempt: whether it is repeated, or the connection it failed on is
  // dropped (the client then reconnects and logs in again). An attempt that could not go
  // out because no login came is neither repeated nor followed by a reset: that would
  // only cut the login in progress.
  bool ShouldRepeat(const TExchange& _Exchange, bool _IsRecursion, const std::atomic<bool>* _Cancel = nullptr);

  std::atomic<bool> m_Opened{false};
  // One request at a time on the command channel.
  std::mutex m_RequestMutex;
  // The relay answers every line once and in order, so a reply that came too late
  // belongs to an attempt that stopped waiting: these many replies of connection
  // m_OwedConnection are still owed to such attempts. Guarded by m_RequestMutex.
  int m_OwedReplies = 0;
  quint64 m_OwedConnection = 0;
};

// Takes the error code from a failed reply "#ERROR#n#" (third "#"-separated field);
// leaves it unchanged when there is none.
void ExtractRelayErrorCode(const QString& _Reply, uint32_t& _ErrorCode);

// The program's Internet slot; null until the slots are created. The relay supervisor's
// thread reads it, the user-interface thread sets it.
extern TAtomicPointer<TTCPSlot> g_TCPSlot;
