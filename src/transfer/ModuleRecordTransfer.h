#pragma once
#include "model/RecordTransfer.h"

// The data model's record port on the record transfers of DataTransferDlg.
class TModuleRecordTransfer : public TRecordTransfer {
public:
  bool AppendOrChangeRecord(const QString& _Table, TEditState _EditState, bool _ShowProgress, bool _ShowErrors,
                            bool _FastMethod) override;
  bool EmptyTable(const QString& _Prefix, bool _ShowDialog) override;
  bool ReadRecords(const QString& _Table, const QString& _Filter, TTransferMode _Mode) override;
};

// Makes the module record transfers the data model's port (start-up; tests).
void InstallRecordTransfer();
