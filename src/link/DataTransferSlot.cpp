/*
 * Implements the USB request slot. Request writes one text under a per-slot mutex, waits for the
 * matching reply and records the outcome as a TRequestFailure. The Do methods build the command
 * text, call Request, and on failure ask once more through Repeat with _IsRecursion set. So each
 * Do call sends its request at most twice. An error reply carries "ERROR#" and has its numeric
 * code in the third "#" field.
 */
#include "link/DataTransferSlot.h"

#include "base/Clock.h"
#include "base/Logger.h"
#include "link/DataTransfer.h"
#include "link/DeviceStatusSlot.h"
#include "link/HIDConnection.h"
#include "link/Redact.h"
#include "link/RequestContext.h"

namespace {
const QString c_ErrorMark = QStringLiteral("ERROR#");
const QString c_LineEnd = QStringLiteral("\r\n");

// A value reply "key=value" that names another key than _Key (empty: any reply fits).
bool IsStaleValue(const QString& _Reply, const QString& _Key) {
  // A reply with the error mark is never stale, so a module error is passed on whatever key it
  // names.
  if (_Key.isEmpty() || _Reply.contains(c_ErrorMark)) return false;
  const qsizetype l_Equals = _Reply.indexOf('=');
  // Example: for key "GATE:UID", the reply "GATE:SN=12" is stale, "GATE:UID = 7" is not because
  // the left side is trimmed, and a reply with no "=" always fits.
  return l_Equals >= 0 && QStringView(_Reply).left(l_Equals).trimmed() != _Key;
}
}  // namespace

void ExtractErrorCode(const QString& _Reply, uint32_t& _ErrorCode) {
  const QStringList l_Fields = _Reply.split('#');
  // Example: "ERROR#x#42" gives 42; fewer than three fields, or a third field that is not a
  // number, leave _ErrorCode unchanged.
  if (l_Fields.size() < 3) return;
  bool l_Ok = false;
  const uint32_t l_Code = l_Fields[2].toUInt(&l_Ok);
  if (l_Ok) _ErrorCode = l_Code;
}

TDataTransferSlot::TDataTransferSlot() : TSlot(SlotNumber, TDataType2::Parenthetical) {}

TDataTransferSlot::~TDataTransferSlot() { Close(); }

bool TDataTransferSlot::Request(const QString& _Text, qint64 _TimeOutMs, QString& _Reply, bool& _Replied,
                                uint32_t& _ErrorCode, const QString& _ReplyOf) {
  // One request at a time: an abandoned one still waiting would otherwise take this reply.
  std::lock_guard l_Lock(m_RequestMutex);
  _Reply.clear();
  _Replied = false;
  NoteRequestFailure(TRequestFailure::rfNone);
  // A cancelled request returns before anything is written.
  if (RequestCancelled()) {
    NoteRequestFailure(TRequestFailure::rfCancelled);
    return false;
  }
  // Whatever is already buffered is dropped before the write, so an old line is not taken as this
  // reply.
  ClearBuffer();
  uint32_t l_WriteError = 0;
  if (!Write(_Text, l_WriteError)) {
    // Nothing went out, so no reply can come: waiting out the deadline would only delay the result.
    if (l_WriteError != 0) _ErrorCode = l_WriteError;
    NoteRequestFailure(l_WriteError == LinkErrorTextTooLong ? TRequestFailure::rfTextTooLong
                                                             : TRequestFailure::rfLinkLost);
    return false;
  }
  // The deadline is an absolute time set once after the write, so dropping stale replies does not
  // extend it.
  const qint64 l_Deadline = TClock::Elapsed() + _TimeOutMs;
  // Also a request whose caller gave up waits for its reply: the reply is its own.
  const std::atomic<bool>* l_Stop = RequestStopFlag();
  for (;;) {
    _Replied = GetDataFromBuffer(_Reply);
    // A stale value goes round the loop again without waiting, in case the right reply is already
    // buffered.
    if (_Replied && IsStaleValue(_Reply, _ReplyOf)) {
      Log(ltWarning, "Request #" + m_SlotText, QStringLiteral("A reply to an earlier read dropped"));
      _Replied = false;
      continue;
    }
    // The loop ends on a reply, on termination, or when WaitForData returns false.
    if (_Replied || m_OnTerminate || !WaitForData(l_Deadline, l_Stop)) break;
  }
  if (!_Replied) {
    NoteUnanswered();
    if (RequestCancelled())
      NoteRequestFailure(TRequestFailure::rfCancelled);
    else
      NoteRequestFailure(CheckIsOpened() ? TRequestFailure::rfNoReply : TRequestFailure::rfLinkLost);
    return false;
  }
  // A reply without the error mark means success; with it, the code is parsed and the request
  // counts as failed.
  if (!_Reply.contains(c_ErrorMark)) return true;
  ExtractErrorCode(_Reply, _ErrorCode);
  NoteRequestFailure(TRequestFailure::rfModuleError);
  return false;
}

bool TDataTransferSlot::Repeat(bool _Success, bool _IsRecursion) const {
  // Only a first attempt that failed and was not cancelled is repeated.
  return !_Success && !_IsRecursion && !RequestCancelled();
}

bool TDataTransferSlot::DoReadValue(const QString& _Key, bool _IsRecursion, uint32_t& _ErrorCode, QString& _Value) {
  QString l_Reply;
  bool l_Replied = false;
  const bool l_Success = Request("PROP => " + _Key + "?" + c_LineEnd, TimeOutMs, l_Reply, l_Replied, _ErrorCode, _Key);
  // Only reads pass their key to Request, so only reads drop replies that name another key.
  if (Repeat(l_Success, _IsRecursion)) return DoReadValue(_Key, true, _ErrorCode, _Value);
  _Value.clear();
  if (l_Success) {
    const qsizetype l_Equals = l_Reply.indexOf('=');
    // Example: the reply "GATE:UID=AB12" gives "AB12"; a reply without "=" is taken whole.
    _Value = l_Equals < 0 ? l_Reply : l_Reply.mid(l_Equals + 1);
  }
  return l_Success;
}

bool TDataTransferSlot::DoWriteValue(const QString& _Key, const QString& _Value, uint32_t& _ErrorCode,
                                   bool _IsRecursion) {
  QString l_Reply;
  bool l_Replied = false;
  const bool l_Success =
      Request("PROP => " + _Key + "=" + _Value + c_LineEnd, TimeOutMs, l_Reply, l_Replied, _ErrorCode);
  if (Repeat(l_Success, _IsRecursion)) return DoWriteValue(_Key, _Value, _ErrorCode, true);
  return l_Success;
}

bool TDataTransferSlot::DoWriteRecord(const QString& _Record, const QString& _Table, const QString& _Field,
                                    bool _IsRecursion, bool _HasTimeOut, uint32_t& _ErrorCode) {
  _ErrorCode = 0;
  QString l_Reply;
  bool l_Replied = false;
  // _HasTimeOut picks the short TimeOutMs; without it the first attempt waits LongTimeOutMs.
  const bool l_Success = Request("VN => " + _Record + c_LineEnd, _HasTimeOut ? TimeOutMs : LongTimeOutMs, l_Reply,
                                 l_Replied, _ErrorCode);
  Log(ltDebug, "WriteRecord #" + m_SlotText, "Res=" + CapitalBoolText(l_Success));
  // The repetition always waits the short time-out.
  if (Repeat(l_Success, _IsRecursion)) return DoWriteRecord(_Record, _Table, _Field, true, true, _ErrorCode);
  return l_Success;
}

bool TDataTransferSlot::DoGetRecordCount(const QString& _Table, bool _IsRecursion, uint16_t& _RecordCount) {
  _RecordCount = 0;
  QString l_Reply;
  bool l_Replied = false;
  uint32_t l_ErrorCode = 0;
  bool l_Result =
      Request("TAB => " + _Table + "<00>STAT<==>valid=V" + c_LineEnd, TimeOutMs, l_Reply, l_Replied, l_ErrorCode);
  if (!l_Result) {
    // An error reply is final; only a missing reply is asked again.
    if (!l_Replied && Repeat(l_Result, _IsRecursion)) l_Result = DoGetRecordCount(_Table, true, _RecordCount);
  } else {
    const qsizetype l_Equals = l_Reply.indexOf('=');
    const QString l_Number = (l_Equals < 0 ? QString() : l_Reply.mid(l_Equals + 1)).trimmed();
    bool l_Ok = false;
    const uint32_t l_Count = l_Number.toUInt(&l_Ok);
    // A count above 65535 does not fit _RecordCount and is handled like a reply that is not a
    // number.
    if (l_Ok && l_Count <= 0xFFFF) {
      _RecordCount = static_cast<uint16_t>(l_Count);
    } else {
      const QString l_Reason = l_Ok ? QStringLiteral("out of range") : QStringLiteral("not a number");
      Log(ltError, "GetRecordCount #" + m_SlotText + "#Failed",
          "Data=" + RedactSecrets(l_Reply) + " Ecxeption=" + l_Reason);
      ClearBuffer();
      NoteRequestFailure(TRequestFailure::rfBadReply);
      // Repeat(false, ...) asks again only on the first attempt, and the result of that second
      // call replaces l_Result.
      l_Result = Repeat(false, _IsRecursion) && DoGetRecordCount(_Table, true, _RecordCount);
    }
  }
  Log(ltDebug, "GetRecordCount #" + m_SlotText,
      "RecordCount=" + QString::number(_RecordCount) + " Result=" + CapitalBoolText(l_Result) +
          " Error=" + QString::number(l_ErrorCode));
  return l_Result;
}

bool TDataTransferSlot::DoReadRecordWindow(const QString& _Key, bool _IsRecursion, uint32_t& _ErrorCode,
                                   QStringList& _Values) {
  Log(ltDebug, "ReadValues #" + m_SlotText, "Key=" + RedactSecrets(_Key));
  QString l_Reply;
  bool l_Replied = false;
  // Record windows carry no error code of their own.
  uint32_t l_Ignored = _ErrorCode;
  const bool l_Success = Request(_Key + c_LineEnd, WindowTimeOutMs, l_Reply, l_Replied, l_Ignored);
  // Only these two codes reach the caller; an error code from the module's window reply is
  // dropped.
  if (l_Ignored == LinkErrorTextTooLong || l_Ignored == HIDErrorDeviceNotConnected) _ErrorCode = l_Ignored;
  _Values.clear();
  if (l_Success) {
    const QStringList l_Pieces = l_Reply.split('\r');
    // Example: the reply "a\r\nb\r\nc" splits on "\r" into "a", "\nb" and "\nc"; each piece after
    // the first loses its first character, giving a, b and c.
    for (qsizetype i = 0; i < l_Pieces.size(); ++i) _Values.append(i == 0 ? l_Pieces[i] : l_Pieces[i].mid(1));
  }
  // _Values is filled before this check; the repeat clears it again before its own attempt.
  if (Repeat(l_Success, _IsRecursion)) return DoReadRecordWindow(_Key, true, _ErrorCode, _Values);
  // The buffer is emptied after the last attempt, so leftover window lines are not read by the
  // next request.
  ClearBuffer();
  return l_Success;
}

void TDataTransferSlot::GetDeviceStatus() {
  // This slot has no status request of its own; the status slot sends it when it exists.
  if (g_DeviceStatus) g_DeviceStatus->GetDeviceStatus();
}
