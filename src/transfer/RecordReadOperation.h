#pragma once
#include <QString>
#include <functional>

#include "transfer/Operation.h"

// Reads every record of a module table that matches a filter through whichever link is
// open: first the table's record count, which sets the progress range, then one window
// per request. Each record line goes to the handler in order, on the thread that runs
// the operation. A read whose position stops moving forward ends with osBadInput.
class TRecordReadOperation : public TOperation {
public:
  using TRecordHandler = std::function<void(const QString& _Record)>;

  // _Table: the long table name ("USER", "LOG", ...); an empty _Filter means every record.
  TRecordReadOperation(const QString& _Description, const QString& _Table, const QString& _Filter,
                       TRecordHandler _OnRecord);

  int RecordsRead() const { return m_RecordsRead; }

protected:
  TOperationResult Execute() override;

private:
  const QString m_Table;
  const QString m_Filter;
  const TRecordHandler m_OnRecord;
  int m_RecordsRead = 0;
};
