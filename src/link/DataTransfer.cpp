/*
 * Owns the global slot pointers and the functions that create, open and destroy them. It also
 * picks the link each request goes out on and supplies the worker bodies that RunWorker runs with
 * a shared TThreadParameters. Each body calls LinkFor, which resets Success and Failure and picks
 * the USB slot if it is open, else the Internet link if it is available. The body then stores that
 * link's result in the parameters. GetUID runs one of these bodies, while the lock and status
 * helpers ask ChooseLink directly. AbortAll always ends up on the user-interface thread.
 */
#include "link/DataTransfer.h"

#include <QCoreApplication>
#include <exception>

#include "base/UserInterface.h"
#include "base/UserInterfaceThread.h"
#include "base/Logger.h"
#include "link/HIDConnection.h"
#include "link/LinkSettings.h"
#include "link/LinkTexts.h"
#include "link/TCPConnectionManager.h"
#include "link/TCPSlot.h"

TDataTransferSlot* g_DataTransfer = nullptr;
TSlot* g_SystemLog = nullptr;
TDeviceStatusSlot* g_DeviceStatus = nullptr;
TRequestLink* g_InternetLink = nullptr;

// Each slot is made only when it is missing, so a second call keeps the existing slots and just
// reopens them.
void CreateAllSlots() {
  if (!g_DataTransfer) g_DataTransfer = new TDataTransferSlot();
  if (!g_SystemLog) g_SystemLog = new TSlot(SystemLogSlotNumber, TDataType2::Line);
  if (!g_DeviceStatus) g_DeviceStatus = new TDeviceStatusSlot();
  if (!g_TCPSlot) g_TCPSlot = new TTCPSlot();
  // The Internet link is set to the TCP slot in both cases, whether that slot is new or already
  // existed.
  g_InternetLink = g_TCPSlot;
  OpenAllSlots();
}

void OpenAllSlots() {
  if (g_SystemLog) g_SystemLog->Open();
  if (g_DeviceStatus) g_DeviceStatus->Open();
  if (g_DataTransfer) g_DataTransfer->Open();
}

void DestroyAllSlots() {
  // The relay supervisor's thread reads the Internet slot on every pass: it stops first.
  if (g_TCPConnectionManager) g_TCPConnectionManager->Stop();
  // Workers a caller abandoned still hold a slot; they stop at their next wait.
  FinishWorkers();
  // Each global is set to null before its object is deleted, so a later check of the pointer finds
  // null.
  TDataTransferSlot* l_DataTransfer = g_DataTransfer;
  g_DataTransfer = nullptr;
  delete l_DataTransfer;
  TSlot* l_SystemLog = g_SystemLog;
  g_SystemLog = nullptr;
  delete l_SystemLog;
  TDeviceStatusSlot* l_DeviceStatus = g_DeviceStatus;
  g_DeviceStatus = nullptr;
  delete l_DeviceStatus;
  TTCPSlot* l_TCPSlot = g_TCPSlot;
  // g_InternetLink points at the same TCP slot, so it is cleared together with g_TCPSlot before
  // the delete.
  g_InternetLink = nullptr;
  g_TCPSlot = nullptr;
  delete l_TCPSlot;
}

TRequestLink* ChooseLink() {
  // USB wins when both links are up; the Internet link is used only when the USB slot is missing
  // or closed.
  if (g_DataTransfer && g_DataTransfer->CheckIsOpened()) return g_DataTransfer;
  if (g_InternetLink && g_InternetLink->IsAvailable()) return g_InternetLink;
  return nullptr;
}

namespace {
// The open link for a worker body; without one the request fails at once.
TRequestLink* LinkFor(TThreadParameters& _Parameters) {
  _Parameters.Success = false;
  _Parameters.Failure = TRequestFailure::rfNone;
  TRequestLink* l_Link = ChooseLink();
  if (!l_Link) _Parameters.Failure = TRequestFailure::rfNoLink;
  return l_Link;
}
}  // namespace

void ReadDeviceParametersFromSlot(TThreadParameters& _Parameters) {
  _Parameters.ErrorCode = 0;
  if (TRequestLink* l_Link = LinkFor(_Parameters))
    _Parameters.Success = l_Link->ReadValue(_Parameters.Key, false, _Parameters.ErrorCode, _Parameters.Value);
}

void ReadRecordsFromSlot(TThreadParameters& _Parameters) {
  _Parameters.ErrorCode = 0;
  if (TRequestLink* l_Link = LinkFor(_Parameters))
    _Parameters.Success =
        l_Link->ReadRecordWindow(_Parameters.Key, false, _Parameters.ErrorCode, _Parameters.Values);
}

void WriteRecordToSlot(TThreadParameters& _Parameters) {
  _Parameters.ErrorCode = 0;
  if (TRequestLink* l_Link = LinkFor(_Parameters))
    _Parameters.Success = l_Link->WriteRecord(_Parameters.Key, _Parameters.Table, _Parameters.Field, false,
                                              _Parameters.HasTimeOut, _Parameters.ErrorCode);
}

void WriteDeviceParametersToSlot(TThreadParameters& _Parameters) {
  // Unlike the other bodies, this one does not reset ErrorCode before the write.
  if (TRequestLink* l_Link = LinkFor(_Parameters))
    _Parameters.Success = l_Link->WriteValue(_Parameters.Key, _Parameters.Value, _Parameters.ErrorCode, false);
}

void CountRecordsFromSlot(TThreadParameters& _Parameters) {
  _Parameters.ErrorCode = 0;
  uint16_t l_Count = 0;
  if (TRequestLink* l_Link = LinkFor(_Parameters)) _Parameters.Success = l_Link->GetRecordCount(_Parameters.Key, false, l_Count);
  // The count carries no error code of its own; a refused table name still tells why.
  if (_Parameters.Failure == TRequestFailure::rfUnsafeText) _Parameters.ErrorCode = LinkErrorUnsafeText;
  // This runs even on failure, so with no link or a failed count Value reads "0".
  _Parameters.Value = QString::number(l_Count);
}

QString GetUID() {
  QString l_Result;
  // Without a USB connection this returns empty without any request, even when the Internet link
  // is up.
  if (!g_HIDConnection || !g_HIDConnection->IsOpened()) return l_Result;
  // Shared by the failed-read path and the exception path: it reports the read error and closes
  // the USB connection.
  auto l_Fail = [] {
    UserInterface().ShowMessage(mtError, TLinkTexts::ErrorOnRead());
    if (g_HIDConnection) g_HIDConnection->Close();
  };
  try {
    auto l_Parameters = std::make_shared<TThreadParameters>();
    l_Parameters->Key = QStringLiteral("GATE:UID");
    l_Parameters->HasTimeOut = true;
    RunWorker(ReadDeviceParametersFromSlot, l_Parameters);
    // A failed read closes the connection only when the USB slot exists; otherwise l_Result just
    // stays empty.
    if (l_Parameters->Success)
      l_Result = l_Parameters->Value;
    else if (g_DataTransfer)
      l_Fail();
  } catch (const std::exception& l_Error) {
    Log(ltError, "GetUID", QString::fromLocal8Bit(l_Error.what()));
    l_Fail();
  }
  return l_Result;
}

namespace {
bool SendLockCommand(const QString& _Command, const QString& _Sender) {
  uint32_t l_ErrorCode = 0;
  TRequestLink* l_Link = ChooseLink();
  // With no link this stops at once, so l_ErrorCode stays 0 and the log shows error code 0.
  const bool l_Success = l_Link && l_Link->WriteRecord(_Command, QString(), QString(), false, true, l_ErrorCode);
  if (!l_Success) Log(ltError, _Sender, "Lock failed, error code: " + QString::number(l_ErrorCode));
  return l_Success;
}
}  // namespace

bool SendLock() {
  // When the link is not connected there is nothing to lock, so this counts as success; SendUnLock
  // has no such check.
  if (!LinkSettings().IsConnected()) return true;
  return SendLockCommand(QStringLiteral("LCK"), QStringLiteral("SendLock"));
}

bool SendUnLock() { return SendLockCommand(QStringLiteral("UNLCK"), QStringLiteral("SendUnLock")); }

void GetDeviceStatus() {
  // Same order as ChooseLink: on USB the status slot asks, otherwise the Internet link asks on its
  // own.
  if (g_DataTransfer && g_DataTransfer->CheckIsOpened()) {
    if (g_DeviceStatus) g_DeviceStatus->GetDeviceStatus();
  } else if (g_InternetLink && g_InternetLink->IsAvailable()) {
    g_InternetLink->GetDeviceStatus();
  }
}

void AbortAll() {
  // Without a QCoreApplication nothing can be queued, so the call runs on the current thread.
  if (!OnUserInterfaceThread() && QCoreApplication::instance()) {
    // Windows and tables belong to the user-interface thread.
    RunOnUserInterfaceThread([] { AbortAll(); });
    return;
  }
  LinkSettings().AllowEmptyTables();
  UserInterface().AbortDialogs();
}
