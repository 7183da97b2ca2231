/*
 * Reads one module table into the data model. The progress text comes from the table's
 * message-text key, and the base read is bracketed by PrepareRecordRead and FinishRecordRead. The
 * operation keeps the first record line the model refused, so its index can go into the error
 * reason. After a failure that is neither a cancel nor a lost link, the operation logs it when a
 * record failed, shows it in tmNormal, and clears the open link's buffer.
 */
#include "transfer/TableReadOperation.h"

#include "base/Logger.h"
#include "base/UserInterface.h"
#include "link/DataTransfer.h"
#include "model/MainDM.h"
#include "model/TextBuffer.h"
#include "transfer/RecordTables.h"
#include "transfer/TransferViews.h"

namespace {
QString ReadText(const QString& _Table) {
  const TRecordTableInfo* l_Info = RecordTableInfo(_Table);
  // An unknown table uses its own long name as the progress text.
  return l_Info ? TextBuffer().Text(l_Info->m_ReadText) : _Table;
}
}  // namespace

TTableReadOperation::TTableReadOperation(TdmMain& _Model, const QString& _Table, const QString& _Filter,
                                         TTransferMode _Mode)
    : TRecordReadOperation(ReadText(_Table), _Table, _Filter, {}), m_Model(_Model), m_Mode(_Mode) {}

bool TTableReadOperation::TakeRecord(const QString& _Record) {
  if (TakeReadRecord(m_Model, Table(), _Record)) return true;
  m_FailedRecord = _Record;
  return false;
}

QString TTableReadOperation::RecordError() const {
  // The index is the first field of the refused line. An empty split gives an empty index.
  return QStringLiteral("the record at index %1 could not be read").arg(SplitRecord(m_FailedRecord).value(0));
}

TOperationResult TTableReadOperation::Execute() {
  TTransferState::TInProgress l_InProgress(TransferState());
  m_FailedRecord.clear();
  if (!RecordTableInfo(Table())) return TOperationResult::BadInput(QStringLiteral("no such table: ") + Table());
  PrepareRecordRead(m_Model, Table());
  const TOperationResult l_Result = TRecordReadOperation::Execute();
  // Whether a line was refused, not the result status, decides if FinishRecordRead drops the row
  // being filled.
  const bool l_RecordFailed = !m_FailedRecord.isEmpty();
  FinishRecordRead(m_Model, Table(), l_RecordFailed);
  // A success, a cancel or a lost link returns the result unchanged, without logging or showing a
  // message.
  if (l_Result.Succeeded() || l_Result.Status == TOperationStatus::osCancelled || IsCancelled() || LinkGone())
    return l_Result;
  if (l_RecordFailed) Log(ltError, QStringLiteral("ReadRecords #") + Table(), l_Result.Reason);
  if (m_Mode == tmNormal) UserInterface().ShowMessage(mtError, TextBuffer().Text(QStringLiteral("pnlErrorOnRead")));
  // A late reply must not answer the next request.
  if (g_DataTransfer && g_DataTransfer->CheckIsOpened()) g_DataTransfer->ClearBuffer();
  return l_Result;
}
