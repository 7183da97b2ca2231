#pragma once
#include "base/CommonTypes.h"
#include "transfer/RecordReadOperation.h"

class TdmMain;

// Reads a module table into the data model's copy of it (ReadRecords): the copy is
// emptied first (localisation texts and app IDs are added to instead), each record goes
// to the table's reader, and the table is moved to its first row at the end. A record
// that cannot be read ends the read and drops the row being filled (holidays: the store
// is emptied). A failure that the user did not cause by cancelling is shown as the read
// error with tmNormal and logged; the USB request slot is cleared of late replies.
class TTableReadOperation : public TRecordReadOperation {
public:
  // _Table: a long table name (g_User, ...); _Mode says whether a failure is shown.
  TTableReadOperation(TdmMain& _Model, const QString& _Table, const QString& _Filter, TTransferMode _Mode);

protected:
  TOperationResult Execute() override;
  bool TakeRecord(const QString& _Record) override;
  QString RecordError() const override;

private:
  TdmMain& m_Model;
  const TTransferMode m_Mode;
  QString m_FailedRecord;
};
