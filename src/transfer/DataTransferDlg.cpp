/*
 * Entry points that each build one module operation, run it on a progress view, and report whether
 * it succeeded. Without a connected module, the table operations and the holiday update return
 * true at once and send nothing. GetCountOfRecords is the one that does not check the connection;
 * it runs a worker request and returns 0 when that fails.
 */
#include "transfer/DataTransferDlg.h"

#include <memory>

#include "link/DataTransfer.h"
#include "model/MainDM.h"
#include "transfer/OperationRunner.h"
#include "transfer/RecordCommandOperations.h"
#include "transfer/TableReadOperation.h"
#include "transfer/TransferViews.h"

namespace {
bool IsConnected() { return dmMain() && dmMain()->IsConnected(); }

// Only whether the result succeeded is passed on.
bool Run(TOperation& _Operation, TProgressSink& _View) { return OperationRunner().Run(_Operation, _View).Succeeded(); }

// A hidden view still runs the operation, only silently.
TProgressSink& ViewIf(bool _Shown) { return ProgressFor(_Shown ? tmNormal : tmSilent); }
}  // namespace

uint16_t GetCountOfRecords(const QString& _TableName) {
  auto l_Request = std::make_shared<TThreadParameters>();
  l_Request->Key = _TableName;
  // 0 when the worker does not finish, reports failure, or returns text that toUShort cannot read
  // as 0 to 65535.
  if (RunWorker(CountRecordsFromSlot, l_Request) != TWaitResult::wrDone || !l_Request->Success) return 0;
  return l_Request->Value.toUShort();
}

bool ReadRecords(const QString& _TableName, const QString& _Filter, TTransferMode _TransferMode) {
  if (!IsConnected()) return true;
  TTableReadOperation l_Read(*dmMain(), _TableName, _Filter, _TransferMode);
  return Run(l_Read, ProgressFor(_TransferMode));
}

bool AppendOrChangeRecord(const QString& _TableName, TEditState _EditState, bool _UseProgressbar, bool _ShowError,
                          bool _FastMethod) {
  if (!IsConnected()) return true;
  TRecordWriteOperation l_Write(*dmMain(), _TableName, _EditState, _ShowError, _FastMethod);
  return Run(l_Write, ViewIf(_UseProgressbar));
}

bool DeleteRecord(const QString& _TableName, bool _UseProgressbar) {
  if (!IsConnected()) return true;
  TRecordDeleteOperation l_Delete(*dmMain(), _TableName);
  return Run(l_Delete, ViewIf(_UseProgressbar));
}

bool EmptyTable(const QString& _TableCode, bool _ShowTranferDlg, TMemTable* _MemData, uint32_t& _ErrorCode) {
  // Reset before the connection check, so an offline call reports error code 0.
  _ErrorCode = 0;
  if (!IsConnected()) return true;
  TEmptyTableOperation l_Empty(*dmMain(), _TableCode, _MemData);
  const bool l_Done = Run(l_Empty, ViewIf(_ShowTranferDlg));
  _ErrorCode = l_Empty.ErrorCode();
  return l_Done;
}

bool ApppendHolidays(bool _SilentMode) {
  // Only a missing data model counts as failure here.
  if (!dmMain()) return false;
  // Without a module the pending changes stay pending: settling them here would count
  // them as sent, and the next update would never send them.
  if (!IsConnected()) return true;
  THolidayUpdateOperation l_Update(*dmMain());
  return Run(l_Update, ViewIf(!_SilentMode));
}
