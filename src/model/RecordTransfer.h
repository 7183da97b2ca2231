#pragma once
#include <QString>

#include "base/CommonTypes.h"

// What the data model asks of the transfer layer: list loaders (imports, restore) write
// what they just added, and some lists must be read whole before they are used. The
// transfer library installs the real implementation at start-up; without one every
// request fails, so a loader never reports a row as written that was not.
class TRecordTransfer {
public:
  virtual ~TRecordTransfer() = default;

  // Writes the current row of the table read as _Table ("USER", "APPIDS", "SCHEMAS",
  // "FSCH", "TRANSL"); true once the module accepted it.
  virtual bool AppendOrChangeRecord(const QString& _Table, TEditState _EditState, bool _ShowProgress,
                                    bool _ShowErrors, bool _FastMethod) = 0;
  // Deletes every record of the kind _Prefix ("USR", "APP", "SCH", "TCN") in the module,
  // then empties the program's table.
  virtual bool EmptyTable(const QString& _Prefix, bool _ShowDialog) = 0;
  // Reads the whole table _Table of the module through _Filter into its (empty) table.
  virtual bool ReadRecords(const QString& _Table, const QString& _Filter, TTransferMode _Mode) = 0;
};

// The installed implementation, or one that refuses every request.
TRecordTransfer& RecordTransfer();
void SetRecordTransfer(TRecordTransfer* _Transfer);
