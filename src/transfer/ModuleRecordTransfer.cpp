/*
 * Adapts the data model's TRecordTransfer interface to the free functions of DataTransferDlg. Each
 * call is forwarded unchanged except EmptyTable, which looks up the model's table for the prefix
 * and drops the module's error number. InstallRecordTransfer registers a single static instance as
 * the port.
 */
#include "transfer/ModuleRecordTransfer.h"

#include "model/MainDM.h"
#include "transfer/DataTransferDlg.h"

bool TModuleRecordTransfer::AppendOrChangeRecord(const QString& _Table, TEditState _EditState, bool _ShowProgress,
                                                 bool _ShowErrors, bool _FastMethod) {
  return ::AppendOrChangeRecord(_Table, _EditState, _ShowProgress, _ShowErrors, _FastMethod);
}

bool TModuleRecordTransfer::EmptyTable(const QString& _Prefix, bool _ShowDialog) {
  uint32_t l_ErrorCode = 0;
  // With no data module the table pointer is null, so only the module's records are deleted.
  TMemTable* l_Table = dmMain() ? TableOfCode(*dmMain(), _Prefix) : nullptr;
  return ::EmptyTable(_Prefix, _ShowDialog, l_Table, l_ErrorCode);
}

bool TModuleRecordTransfer::ReadRecords(const QString& _Table, const QString& _Filter, TTransferMode _Mode) {
  return ::ReadRecords(_Table, _Filter, _Mode);
}

void InstallRecordTransfer() {
  static TModuleRecordTransfer l_Transfer;
  SetRecordTransfer(&l_Transfer);
}
