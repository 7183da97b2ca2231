#pragma once
#include "link/RequestLink.h"
#include "link/Slot.h"

// Slot 6: requests and replies. Runs the request engine: one command text, one reply,
// the error code taken from an error reply, one repetition after a failure.
class TDataTransferSlot : public TSlot, public TRequestLink {
public:
  static constexpr int SlotNumber = 6;
  static constexpr qint64 TimeOutMs = 3000;
  // Long module operations, such as emptying a table.
  static constexpr qint64 LongTimeOutMs = 60000;
  // Record windows: 3000 polls of 10 ms.
  static constexpr qint64 WindowTimeOutMs = 30000;

  TDataTransferSlot();
  ~TDataTransferSlot() override;

  bool IsAvailable() const override { return CheckIsOpened(); }
  // A record window under its USB name; checked like every request.
  bool ReadValues(const QString& _Key, bool _IsRecursion, uint32_t& _ErrorCode, QStringList& _Values) {
    return ReadRecordWindow(_Key, _IsRecursion, _ErrorCode, _Values);
  }
  void GetDeviceStatus() override;

protected:
  bool DoReadValue(const QString& _Key, bool _IsRecursion, uint32_t& _ErrorCode, QString& _Value) override;
  bool DoWriteValue(const QString& _Key, const QString& _Value, uint32_t& _ErrorCode, bool _IsRecursion) override;
  bool DoWriteRecord(const QString& _Record, const QString& _Table, const QString& _Field, bool _IsRecursion,
                     bool _HasTimeOut, uint32_t& _ErrorCode) override;
  bool DoGetRecordCount(const QString& _Table, bool _IsRecursion, uint16_t& _RecordCount) override;
  bool DoReadRecordWindow(const QString& _Key, bool _IsRecursion, uint32_t& _ErrorCode, QStringList& _Values) override;

private:
  // Clears pending messages, sends _Text and waits for one reply until the time-out.
  // _Replied tells whether a reply came; a failed write ends the wait at once.
  // _ReplyOf: the key a value read asks for. A "key=value" reply naming another key
  // answers a read that stopped waiting earlier: it is dropped and the wait goes on.
  bool Request(const QString& _Text, qint64 _TimeOutMs, QString& _Reply, bool& _Replied, uint32_t& _ErrorCode,
               const QString& _ReplyOf = QString());
  // A failed request is asked once more, unless its caller gave up.
  bool Repeat(bool _Success, bool _IsRecursion) const;

  std::mutex m_RequestMutex;
};

// The error code of a failed reply "#ERROR#n#"; _ErrorCode stays as it was when the
// reply has fewer than three fields or the third is not a number.
void ExtractErrorCode(const QString& _Reply, uint32_t& _ErrorCode);
