#pragma once
#include <QString>
#include <cstdint>

#include "base/CommonTypes.h"
#include "transfer/Operation.h"

class TdmMain;
class TMemTable;

// Module work that sends record commands built from the data model's current rows: the
// write of one row, the deletion of one, the emptying of a module table and the holiday
// update. Each command is a request of its own; a command the record builder refused is
// never sent, its reason is shown as an error and the result is osBadInput.
class TRecordCommandOperation : public TOperation {
public:
  // The module's error number of the last command that failed (0: none given).
  uint32_t ErrorCode() const { return m_ErrorCode; }

  // How long a record write may take before the operation stops waiting for it.
  static constexpr qint64 WriteLimitMs = 60 * 1000;

protected:
  TRecordCommandOperation(TdmMain& _Model, const QString& _Description);

  // Writes the current row of table _Table (holidays: the entry at ActualEvent). A
  // failure is shown when _ShowError and the user did not cancel: the module's own text
  // for its error number, else the write error of the table.
  TOperationResult WriteCurrentRow(const QString& _Table, TEditState _EditState, bool _FastMethod, bool _ShowError);
  // Deletes the current row of table _Table in the module; a failure shows the table's
  // deletion error unless the user cancelled.
  TOperationResult DeleteCurrentRow(const QString& _Table);
  // Sends _Command as one record request; _ShortTimeOut: the link's short reply wait,
  // _LimitMs: how long the operation waits at most (0: as long as the link does).
  TOperationResult Send(const QString& _Command, const QString& _Table, const QString& _Field, bool _ShortTimeOut,
                        qint64 _LimitMs);

  TdmMain& m_Model;

private:
  void ShowFailure(const TOperationResult& _Result, const QString& _DefaultEntry);
  // An insert of the record named _Key whose outcome _Failure left unknown (no reply
  // came, or the link's repetition of it was refused): the module is asked for the
  // record. Held: the write is a success; not held: _Failure; no answer: _Failure saying
  // that the outcome is unknown.
  TOperationResult SettleUnknownInsert(const QString& _Table, const QString& _Key, const TOperationResult& _Failure);
  // Whether the module holds a record of _Table named _Key (_Held), by a keyed read.
  TOperationResult LookUpRecord(const QString& _Table, const QString& _Key, bool& _Held);
  uint32_t m_ErrorCode = 0;
  // The last command went out at least once without a reply (or was left to its worker).
  bool m_Unanswered = false;
};

// AppendOrChangeRecord: the current row of one table to the module.
class TRecordWriteOperation : public TRecordCommandOperation {
public:
  TRecordWriteOperation(TdmMain& _Model, const QString& _Table, TEditState _EditState, bool _ShowError,
                        bool _FastMethod);

protected:
  TOperationResult Execute() override;

private:
  const QString m_Table;
  const TEditState m_EditState;
  const bool m_ShowError;
  const bool m_FastMethod;
};

// DeleteRecord: the current row of one table deleted in the module; the caller removes
// the row once this succeeded.
class TRecordDeleteOperation : public TRecordCommandOperation {
public:
  TRecordDeleteOperation(TdmMain& _Model, const QString& _Table);

protected:
  TOperationResult Execute() override;

private:
  const QString m_Table;
};

// EmptyTable: every record of the kind _Code ("USR", ...) deleted in the module with the
// long reply wait the erasing needs; on success _MemData (may be null) is emptied too.
// Shows no message: the caller does.
class TEmptyTableOperation : public TRecordCommandOperation {
public:
  TEmptyTableOperation(TdmMain& _Model, const QString& _Code, TMemTable* _MemData);

protected:
  TOperationResult Execute() override;

private:
  const QString m_Code;
  TMemTable* const m_MemData;
};

// ApppendHolidays: every pending change of the holiday store, in store order: additions
// written, entries marked for deletion deleted. The first failure stops it (its message
// is the one shown; the rest are not sent); only a complete run settles the store
// (ActualizeHolidays).
class THolidayUpdateOperation : public TRecordCommandOperation {
public:
  explicit THolidayUpdateOperation(TdmMain& _Model);

protected:
  TOperationResult Execute() override;
};
