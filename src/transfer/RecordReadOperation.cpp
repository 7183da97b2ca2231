#include "transfer/RecordReadOperation.h"

#include <memory>

#include "link/DataTransfer.h"
#include "link/RecordRead.h"

TRecordReadOperation::TRecordReadOperation(const QString& _Description, const QString& _Table, const QString& _Filter,
                                           TRecordHandler _OnRecord)
    : TOperation(_Description, TTRead), m_Table(_Table), m_Filter(_Filter), m_OnRecord(std::move(_OnRecord)) {}

TOperationResult TRecordReadOperation::Execute() {
  m_RecordsRead = 0;
  auto l_Count = std::make_shared<TThreadParameters>();
  l_Count->Key = m_Table;
  const TOperationResult l_Counted = RunRequest(CountRecordsFromSlot, l_Count);
  if (!l_Counted.Succeeded()) return l_Counted;
  SetMaximum(l_Count->Value.toInt());
  if (Maximum() == 0) return TOperationResult::Success();

  // Windows are cut to the link that is open now; a USB reply ends with a line of its own.
  TRecordReader l_Reader(m_Table, m_Filter, g_DataTransfer != nullptr && ChooseLink() == g_DataTransfer);
  for (;;) {
    auto l_Window = std::make_shared<TThreadParameters>();
    l_Window->Key = l_Reader.NextQuery();
    l_Window->HasTimeOut = true;
    const TOperationResult l_Result = RunRequest(ReadRecordsFromSlot, l_Window);
    if (!l_Result.Succeeded()) return l_Result;
    QStringList l_Records;
    const TRecordReader::TStep l_Step = l_Reader.Take(l_Window->Values, l_Records);
    for (const QString& l_Record : l_Records) {
      m_OnRecord(l_Record);
      ++m_RecordsRead;
      Advance();
    }
    if (l_Step == TRecordReader::rsDone) return TOperationResult::Success();
    if (l_Step == TRecordReader::rsStalled) return TOperationResult::BadInput(l_Reader.Error());
  }
}
