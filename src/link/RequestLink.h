#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>

// The module requests both links offer: the USB data-transfer slot and the Internet
// slot. The transfer facade asks each whether it is available and uses the first that is.
// Every operation blocks its (worker) thread until the reply or the time-out and returns
// true on success; _IsRecursion marks the single repetition after a failure.
class TRequestLink {
public:
  virtual ~TRequestLink() = default;

  // USB: the slot is open on an open connection; Internet: the relay client is connected.
  virtual bool IsAvailable() const = 0;

  virtual bool ReadValue(const QString& _Key, bool _IsRecursion, uint32_t& _ErrorCode, QString& _Value) = 0;
  virtual bool WriteValue(const QString& _Key, const QString& _Value, uint32_t& _ErrorCode, bool _IsRecursion) = 0;
  // _Table and _Field name the record for the caller's bookkeeping; they are not sent.
  virtual bool WriteRecord(const QString& _Record, const QString& _Table, const QString& _Field, bool _IsRecursion,
                           bool _HasTimeOut, uint32_t& _ErrorCode) = 0;
  virtual bool GetRecordCount(const QString& _Table, bool _IsRecursion, uint16_t& _RecordCount) = 0;
  // One window of records; _Key is the complete record query. USB: ReadValues; relay: ReadRecords.
  virtual bool ReadRecordWindow(const QString& _Key, bool _IsRecursion, uint32_t& _ErrorCode, QStringList& _Values) = 0;
  // Asks the module for a status report (the answer arrives on the status stream).
  virtual void GetDeviceStatus() = 0;
};
