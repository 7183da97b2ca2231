#pragma once
#include <QString>
#include <functional>

#include "transfer/Operation.h"

// Reads every record of a module table that matches a filter through whichever link is
// open: first the table's record count, which sets the progress range, then one window
// per request. Each record line goes to the handler in order, on the thread that runs
// the operation; the position moves on by every reply line, record or not. A read whose
// position stops moving forward ends with osBadInput. When the relay connection is lost
// during an Internet read, the read waits for it to come back (the views are told it is
// pending) and asks for the same window again; if the program is disconnected meanwhile,
// the read ends with osLinkLost and LinkGone(). A cancel keeps the records taken so far.
class TRecordReadOperation : public TOperation {
public:
  using TRecordHandler = std::function<void(const QString& _Record)>;

  // _Table: the long table name ("USER", "LOG", ...); an empty _Filter means every record.
  TRecordReadOperation(const QString& _Description, const QString& _Table, const QString& _Filter,
                       TRecordHandler _OnRecord);

  int RecordsRead() const { return m_RecordsRead; }
  // The read ended because the program was disconnected while it waited for the relay.
  bool LinkGone() const { return m_LinkGone; }

protected:
  TOperationResult Execute() override;
  // One record line; false ends the read with osBadInput and RecordError() as reason.
  virtual bool TakeRecord(const QString& _Record);
  virtual QString RecordError() const;
  const QString& Table() const { return m_Table; }

private:
  // Sends the window _Query; AwaitRequest gives its reply.
  TRequest StartWindow(const QString& _Query);

  const QString m_Table;
  const QString m_Filter;
  const TRecordHandler m_OnRecord;
  int m_RecordsRead = 0;
  bool m_LinkGone = false;
};
