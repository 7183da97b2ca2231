/*
 * Reads a module table in windows. A count request sets the maximum, then one window request stays
 * in flight while the previous window's records go to TakeRecord. A lost relay link is waited for
 * and the read resumes with the reader's next query. Any other failure, a record TakeRecord
 * refuses, or a stalled reader ends the read.
 */
#include "transfer/RecordReadOperation.h"

#include <memory>

#include "link/DataTransfer.h"
#include "link/RecordRead.h"

TRecordReadOperation::TRecordReadOperation(const QString& _Description, const QString& _Table, const QString& _Filter,
                                           TRecordHandler _OnRecord)
    : TOperation(_Description, TTRead), m_Table(_Table), m_Filter(_Filter), m_OnRecord(std::move(_OnRecord)) {}

// The base version hands each record to the handler, if one was given, and never refuses one.
bool TRecordReadOperation::TakeRecord(const QString& _Record) {
  if (m_OnRecord) m_OnRecord(_Record);
  return true;
}

QString TRecordReadOperation::RecordError() const { return QStringLiteral("a record could not be read"); }

TOperationResult TRecordReadOperation::Execute() {
  m_RecordsRead = 0;
  m_LinkGone = false;
  auto l_Count = std::make_shared<TThreadParameters>();
  l_Count->Key = m_Table;
  const TOperationResult l_Counted = RunRequest(CountRecordsFromSlot, l_Count);
  if (!l_Counted.Succeeded()) return l_Counted;
  // The count goes through toInt, so a reply that is not a number gives 0 and ends the read as a
  // success with nothing read.
  SetMaximum(l_Count->Value.toInt());
  if (Maximum() == 0) return TOperationResult::Success();

  // Windows are cut to the link that is open now; a USB reply ends with a line of its own.
  TRecordReader l_Reader(m_Table, m_Filter, g_DataTransfer != nullptr && ChooseLink() == g_DataTransfer);
  TRequest l_Window = StartWindow(l_Reader.NextQuery());
  for (;;) {
    const TOperationResult l_Result = AwaitRequest(l_Window);
    if (!l_Result.Succeeded()) {
      // A cancel is never waited out. Unlike LookUpRecord, there is no once-only limit here: each
      // lost link may be waited for again.
      if (l_Result.Status != TOperationStatus::osCancelled && WaitForRelay(l_Result, m_LinkGone)) {
        l_Window = StartWindow(l_Reader.NextQuery());
        continue;
      }
      return m_LinkGone ? TOperationResult::LinkLost() : l_Result;
    }
    QStringList l_Records;
    const TRecordReader::TStep l_Step = l_Reader.Take(l_Window->Values, l_Records);
    // The module works on the next window while this one's records are taken in.
    TRequest l_Next = l_Step == TRecordReader::rsMore ? StartWindow(l_Reader.NextQuery()) : nullptr;
    for (const QString& l_Record : l_Records) {
      if (!TakeRecord(l_Record)) {
        // The next window is already running, so it is abandoned before the refusal returns.
        if (l_Next) AbandonRequest(l_Next);
        return TOperationResult::BadInput(RecordError());
      }
      ++m_RecordsRead;
    }
    // Every line counts, also the short ones that carry no record.
    Advance(static_cast<int>(l_Window->Values.size()));
    if (l_Step == TRecordReader::rsDone) return TOperationResult::Success();
    if (l_Step == TRecordReader::rsStalled) return TOperationResult::BadInput(l_Reader.Error());
    // l_Next is null only for rsDone and rsStalled, and both have returned above.
    l_Window = std::move(l_Next);
  }
}

TRequest TRecordReadOperation::StartWindow(const QString& _Query) {
  auto l_Window = std::make_shared<TThreadParameters>();
  l_Window->Key = _Query;
  l_Window->HasTimeOut = true;
  StartRequest(ReadRecordsFromSlot, l_Window);
  return l_Window;
}
