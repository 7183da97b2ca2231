#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>

#include "link/ModuleText.h"

// The module requests both links offer: the USB data-transfer slot and the Internet
// slot. The transfer facade asks each whether it is available and uses the first that is.
// Every operation blocks its (worker) thread until the reply or the time-out and returns
// true on success; _IsRecursion marks the single repetition after a failure.
//
// The public operations are the one gate every request passes on either link: a key, and
// the key and value of a write, may hold none of "<", ">", CR, LF; a record text or record
// query no CR or LF (its groups hold "<" and ">" by design). A refused request fails with
// LinkErrorUnsafeText, logs the key at error level (never the value: it may be a secret)
// and sends nothing. The links implement the protected Do... operations.
class TRequestLink {
public:
  virtual ~TRequestLink() = default;

  // USB: the slot is open on an open connection; Internet: the relay client is connected.
  virtual bool IsAvailable() const = 0;

  bool ReadValue(const QString& _Key, bool _IsRecursion, uint32_t& _ErrorCode, QString& _Value);
  bool WriteValue(const QString& _Key, const QString& _Value, uint32_t& _ErrorCode, bool _IsRecursion);
  // _Table and _Field name the record for the caller's bookkeeping; they are not sent.
  bool WriteRecord(const QString& _Record, const QString& _Table, const QString& _Field, bool _IsRecursion,
                   bool _HasTimeOut, uint32_t& _ErrorCode);
  bool GetRecordCount(const QString& _Table, bool _IsRecursion, uint16_t& _RecordCount);
  // One window of records; _Key is the complete record query. USB: ReadValues; relay: ReadRecords.
  bool ReadRecordWindow(const QString& _Key, bool _IsRecursion, uint32_t& _ErrorCode, QStringList& _Values);
  // Asks the module for a status report (the answer arrives on the status stream).
  virtual void GetDeviceStatus() = 0;

protected:
  virtual bool DoReadValue(const QString& _Key, bool _IsRecursion, uint32_t& _ErrorCode, QString& _Value) = 0;
  virtual bool DoWriteValue(const QString& _Key, const QString& _Value, uint32_t& _ErrorCode, bool _IsRecursion) = 0;
  virtual bool DoWriteRecord(const QString& _Record, const QString& _Table, const QString& _Field, bool _IsRecursion,
                             bool _HasTimeOut, uint32_t& _ErrorCode) = 0;
  virtual bool DoGetRecordCount(const QString& _Table, bool _IsRecursion, uint16_t& _RecordCount) = 0;
  virtual bool DoReadRecordWindow(const QString& _Key, bool _IsRecursion, uint32_t& _ErrorCode,
                                  QStringList& _Values) = 0;
};

// Whether a request may go out given _Found, the first unsafe character of its text. When
// it may not: logs an error line with sender _Operation + " # Refused" naming _Name (the
// key, table or command head; never a value), notes the failure on the calling worker's
// request and sets _ErrorCode to LinkErrorUnsafeText.
bool AdmitRequest(const QString& _Operation, const QString& _Name, TUnsafeCharacter _Found, uint32_t& _ErrorCode);
