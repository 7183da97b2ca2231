#pragma once
#include <QString>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// Turns the user's connect and disconnect commands in Internet mode into an open or
// closed relay connection and watches it from a thread of its own (a pass every 100 ms):
// shows the connecting window while the link is down, hides it once logged in, reports a
// refused login once, and publishes the connected state and the access level.
class TTCPConnectionManager {
public:
  TTCPConnectionManager();
  ~TTCPConnectionManager();
  TTCPConnectionManager(const TTCPConnectionManager&) = delete;
  TTCPConnectionManager& operator=(const TTCPConnectionManager&) = delete;

  // _Password: user name, ":" and password from the login dialog.
  void Open(const QString& _Address, quint16 _Port, const QString& _Password, const QString& _DeviceId);
  void Close();
  // Close, then end the thread (waits at most 3 seconds).
  void Stop();

  bool GetManualClose() const;
  void SetManualClose(bool _Value);

  // Published for the data model.
  bool GetConnected() const { return m_Connected; }
  int GetAuthenticationLevel() const { return m_AuthenticationLevel; }
  bool GetAuthenticationFailed() const { return m_AuthenticationFailed; }
  int GetCasueOfAuthenticationFailed() const { return m_CasueOfAuthenticationFailed; }
  bool GetManualOpen() const { return m_ManualOpen; }
  bool GetActive() const { return m_Active; }
  // The connecting window's text: first connection or reconnection.
  QString ConnectingText() const;
  // Passes the thread has finished, and whether it has ended (for watching it work).
  quint64 GetPasses() const { return m_Passes; }
  bool GetTerminated() const { return m_Terminated; }

private:
  void Execute();
  void Pass();
  // Window work runs on the user-interface thread: directly when already there,
  // otherwise queued (never waited for, so Stop cannot deadlock with a pending call).
  void RunOnUserInterface(std::function<void()> _Work);
  void ShowTCPConnectingDlg();
  void HideTCPConnectingDlg();
  void SetAuthenticationFailed(int _Cause);

  // Open, Close and a pass exclude each other; a pass may call Close.
  std::recursive_mutex m_StateMutex;
  QString m_Address;
  quint16 m_Port = 0;
  QString m_DeviceId;
  QString m_Password;
  std::atomic<bool> m_Active{false};
  std::atomic<bool> m_Connected{false};
  std::atomic<int> m_AuthenticationLevel{0};
  std::atomic<bool> m_AuthenticationFailed{false};
  std::atomic<int> m_CasueOfAuthenticationFailed{0};
  std::atomic<bool> m_ManualOpen{false};

  mutable std::mutex m_CriticalSection;
  bool m_ManualClose = false;

  // The connecting window as the user-interface thread last left it, and the number of
  // window calls still queued; a pass does not queue another while one is pending.
  std::atomic<bool> m_DialogVisible{false};
  std::atomic<int> m_PendingWindowCalls{0};

  std::mutex m_WakeMutex;
  std::condition_variable m_Wake;
  std::atomic<bool> m_DoTerminate{false};
  std::atomic<bool> m_Terminated{false};
  std::atomic<quint64> m_Passes{0};
  std::thread m_Thread;
};

// The program's relay supervisor; null until the program creates it.
extern TTCPConnectionManager* g_TCPConnectionManager;
