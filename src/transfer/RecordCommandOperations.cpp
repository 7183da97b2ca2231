/*
 * Builds record commands from the model's current rows and sends each one as a single request
 * through Send. Send keeps the module error number and whether the command went unanswered;
 * ShowFailure and the write path read these afterwards. An insert that went out without a reply is
 * settled by reading the record back with a key filter, waiting once for a lost relay link. Each
 * operation class sets a maximum of its steps, calls these helpers in Execute and moves the
 * position.
 */
#include "transfer/RecordCommandOperations.h"

#include <memory>

#include "base/Logger.h"
#include "base/UserInterface.h"
#include "link/DataTransfer.h"
#include "link/RecordRead.h"
#include "model/MainDM.h"
#include "model/TextBuffer.h"
#include "model/records/RecordText.h"
#include "transfer/RecordFilters.h"
#include "transfer/RecordTables.h"
#include "transfer/TransferViews.h"

namespace {
QString Entry(const char* _Name) { return TextBuffer().Text(QString::fromLatin1(_Name)); }

// Reads one text member of the table's info through a pointer to member. It falls back to _Default
// when the table has no info or the member is empty; for example, an unknown table with default ""
// gives an empty entry.
QString TableText(const QString& _Table, QString TRecordTableInfo::*_Member, const char* _Default) {
  const TRecordTableInfo* l_Info = RecordTableInfo(_Table);
  return l_Info && !(l_Info->*_Member).isEmpty() ? l_Info->*_Member : QString::fromLatin1(_Default);
}
}  // namespace

TRecordCommandOperation::TRecordCommandOperation(TdmMain& _Model, const QString& _Description)
    : TOperation(_Description, TTWrite), m_Model(_Model) {}

TOperationResult TRecordCommandOperation::Send(const QString& _Command, const QString& _Table, const QString& _Field,
                                               bool _ShortTimeOut, qint64 _LimitMs) {
  // Each command gets a fresh shared request, because a request the operation stopped waiting for
  // stays with its worker.
  auto l_Request = std::make_shared<TThreadParameters>();
  l_Request->Key = _Command;
  l_Request->Table = _Table;
  l_Request->Field = _Field;
  l_Request->HasTimeOut = _ShortTimeOut;
  const TOperationResult l_Result = RunRequest(WriteRecordToSlot, l_Request, _LimitMs);
  // The worker's fields are its own until it is done.
  m_ErrorCode = l_Result.Status == TOperationStatus::osModuleError ? l_Result.ModuleError : 0;
  // A request the operation stopped waiting for is not read (it is still the worker's):
  // it may have gone out.
  m_Unanswered = l_Request->IsReady() ? l_Request->Unanswered : l_Result.Status == TOperationStatus::osTimeOut;
  return l_Result;
}

// ShowFailure shows the text for m_ErrorCode, set by the last Send, and not _Result.ModuleError.
// That number is 0 for a refused record or a non-module failure, so only the _DefaultEntry text is
// passed on then.
void TRecordCommandOperation::ShowFailure(const TOperationResult& _Result, const QString& _DefaultEntry) {
  if (IsCancelled() || _Result.Status == TOperationStatus::osCancelled) return;
  // The module's error number, if any, was the answer to a repetition: not the news.
  if (_Result.OutcomeUnknown) {
    // An outcome-unknown write shows one fixed entry, whatever its status or error number.
    UserInterface().ShowMessage(mtError, TextBuffer().Text(QStringLiteral("pnlWriteOutcomeUnknown")));
    return;
  }
  UserInterface().ShowMessage(mtError, TextBuffer().GetErrorMessage(m_ErrorCode, TextBuffer().Text(_DefaultEntry)));
}

TOperationResult TRecordCommandOperation::WriteCurrentRow(const QString& _Table, TEditState _EditState,
                                                          bool _FastMethod, bool _ShowError) {
  const QString l_Sender = QStringLiteral("AppendOrChangeRecord #") + _Table;
  // The holiday table has its own failure entry; every other table uses the general write error.
  const QString l_ErrorEntry = _Table == g_Holiday ? QStringLiteral("pnlActualizeHolidaysFailed")
                                                   : QStringLiteral("pnlErrorOnWrite");
  // This reset keeps a refused record from showing an error number left by an earlier command.
  m_ErrorCode = 0;
  const QString l_Record = CurrentRowRecord(m_Model, _Table, _EditState, _FastMethod);
  // An empty record means nothing was sent. A builder refusal is shown as its own message;
  // otherwise a generic reason goes through ShowFailure with error number 0.
  if (l_Record.isEmpty()) {
    const TRecordRefusal& l_Refusal = m_Model.LastRecordRefusal();
    const QString l_Reason = l_Refusal.IsRefused() ? l_Refusal.Message() : QStringLiteral("the row gives no record");
    Log(ltError, l_Sender, l_Reason);
    if (_ShowError) {
      if (l_Refusal.IsRefused())
        UserInterface().ShowMessage(mtError, l_Refusal.Message());
      else
        ShowFailure(TOperationResult::BadInput(l_Reason), l_ErrorEntry);
    }
    return TOperationResult::BadInput(l_Reason);
  }
  // Only an insert gets a key. A changed row keeps an empty key and is never settled by a look-up.
  const QString l_Key = _EditState == StateInsert ? CurrentRowName(m_Model, _Table) : QString();
  // A write uses the link's short reply wait and stops waiting after WriteLimitMs, 60 000 ms.
  TOperationResult l_Result = Send(l_Record, _Table, RecordKeyField(_Table), true, WriteLimitMs);
  // Only a record that went out without a reply may have been stored despite the failure.
  if (!l_Result.Succeeded() && m_Unanswered && !l_Key.isEmpty() && !IsCancelled())
    l_Result = SettleUnknownInsert(_Table, l_Key, l_Result);
  if (!l_Result.Succeeded()) {
    Log(ltError, l_Sender, l_Result.Text());
    if (_ShowError) ShowFailure(l_Result, l_ErrorEntry);
  }
  return l_Result;
}

TOperationResult TRecordCommandOperation::SettleUnknownInsert(const QString& _Table, const QString& _Key,
                                                              const TOperationResult& _Failure) {
  const QString l_Sender = QStringLiteral("AppendOrChangeRecord #") + _Table;
  Log(ltWarning, l_Sender, _Failure.Text() + QStringLiteral(" after the record went out: asking the module for it"));
  // l_Held stays false unless a record read back carries the key.
  bool l_Held = false;
  const TOperationResult l_Look = LookUpRecord(_Table, _Key, l_Held);
  if (l_Look.Succeeded() && l_Held) {
    Log(ltWarning, l_Sender, QStringLiteral("The module holds the record: written"));
    m_ErrorCode = 0;
    return TOperationResult::Success();
  }
  if (l_Look.Succeeded()) {
    Log(ltWarning, l_Sender, QStringLiteral("The module does not hold the record: not written"));
    return _Failure;
  }
  // The look-up itself failed, so the write's status is kept. OutcomeUnknown makes ShowFailure use
  // the unknown-outcome entry, and Reason embeds the look-up's text, for example "(time-out when
  // asked)".
  TOperationResult l_Unknown = _Failure;
  l_Unknown.OutcomeUnknown = true;
  l_Unknown.Reason = QStringLiteral("whether the module stored the record is unknown (%1 when asked): read the table again")
                         .arg(l_Look.Text());
  return l_Unknown;
}

// The caller's flag is cleared first, so every early return reports the record as not held.
TOperationResult TRecordCommandOperation::LookUpRecord(const QString& _Table, const QString& _Key, bool& _Held) {
  _Held = false;
  const TRecordFilter l_Filter = BuildKeyFilter(RecordKeyField(_Table), _Key);
  // A key holding an unsafe character refuses the filter, and no request is sent.
  if (l_Filter.IsRefused()) return TOperationResult::BadInput(l_Filter.m_Refusal);
  TRecordReader l_Reader(_Table, l_Filter.m_Expression, g_DataTransfer != nullptr && ChooseLink() == g_DataTransfer);
  // Names are unique in a table: one window normally answers; the reader stops a module
  // whose windows do not move forward. A relay connection that went (also the one the
  // failed write left behind) is waited for once.
  bool l_Waited = false;
  bool l_LinkGone = false;
  for (;;) {
    auto l_Window = std::make_shared<TThreadParameters>();
    l_Window->Key = l_Reader.NextQuery();
    l_Window->HasTimeOut = true;
    const TOperationResult l_Result = RunRequest(ReadRecordsFromSlot, l_Window, WriteLimitMs);
    if (!l_Result.Succeeded()) {
      // After one wait, any further failure ends the look-up. If WaitForRelay saw the link go,
      // osLinkLost is returned in place of the window's own status.
      if (l_Waited || !WaitForRelay(l_Result, l_LinkGone)) return l_LinkGone ? TOperationResult::LinkLost() : l_Result;
      l_Waited = true;
      continue;
    }
    QStringList l_Records;
    const TRecordReader::TStep l_Step = l_Reader.Take(l_Window->Values, l_Records);
    for (const QString& l_Record : l_Records)
      if (SplitRecord(l_Record).value(1) == _Key) _Held = true;
    // Both a find and a finished read count as success; _Held tells the two apart. An rsMore step
    // goes round for the next window.
    if (_Held || l_Step == TRecordReader::rsDone) return TOperationResult::Success();
    if (l_Step == TRecordReader::rsStalled) return TOperationResult::BadInput(l_Reader.Error());
  }
}

TOperationResult TRecordCommandOperation::DeleteCurrentRow(const QString& _Table) {
  const QString l_Sender = QStringLiteral("DeleteRecord #") + _Table;
  // The reset keeps an earlier command's error number out of a refused deletion's message.
  m_ErrorCode = 0;
  TRecordRefusal l_Refusal;
  const QString l_Command = CurrentRowDeleteCommand(m_Model, _Table, l_Refusal);
  if (l_Command.isEmpty()) {
    const QString l_Reason = l_Refusal.IsRefused() ? l_Refusal.Message() : QStringLiteral("no row to delete");
    Log(ltError, l_Sender, l_Reason);
    if (l_Refusal.IsRefused())
      UserInterface().ShowMessage(mtError, l_Reason);
    else
      ShowFailure(TOperationResult::BadInput(l_Reason), TableText(_Table, &TRecordTableInfo::m_DeleteError, ""));
    return TOperationResult::BadInput(l_Reason);
  }
  // A deletion uses the short reply wait with no limit of its own (0). Unlike a write, its failure
  // is always shown.
  const TOperationResult l_Result = Send(l_Command, _Table, RecordKeyField(_Table), true, 0);
  if (!l_Result.Succeeded()) {
    Log(ltError, l_Sender, l_Result.Text());
    ShowFailure(l_Result, TableText(_Table, &TRecordTableInfo::m_DeleteError, ""));
  }
  return l_Result;
}

TRecordWriteOperation::TRecordWriteOperation(TdmMain& _Model, const QString& _Table, TEditState _EditState,
                                             bool _ShowError, bool _FastMethod)
    : TRecordCommandOperation(_Model, TextBuffer().Text(TableText(_Table, &TRecordTableInfo::m_WriteText, "pnlWrite"))),
      m_Table(_Table),
      m_EditState(_EditState),
      m_ShowError(_ShowError),
      m_FastMethod(_FastMethod) {}

TOperationResult TRecordWriteOperation::Execute() {
  const QString l_Sender = QStringLiteral("AppendOrChangeRecord #") + m_Table;
  Log(ltDebug, l_Sender, QStringLiteral("Started"));
  // The in-progress guard lives until Execute returns, so it covers the whole write.
  TTransferState::TInProgress l_InProgress(TransferState());
  SetMaximum(1);
  const TOperationResult l_Result = WriteCurrentRow(m_Table, m_EditState, m_FastMethod, m_ShowError);
  SetPosition(1);
  Log(ltDebug, l_Sender, QStringLiteral("Finished"));
  return l_Result;
}

TRecordDeleteOperation::TRecordDeleteOperation(TdmMain& _Model, const QString& _Table)
    : TRecordCommandOperation(_Model, Entry("pnlDeleteInProgress")), m_Table(_Table) {}

TOperationResult TRecordDeleteOperation::Execute() {
  SetMaximum(1);
  const TOperationResult l_Result = DeleteCurrentRow(m_Table);
  SetPosition(1);
  return l_Result;
}

TEmptyTableOperation::TEmptyTableOperation(TdmMain& _Model, const QString& _Code, TMemTable* _MemData)
    : TRecordCommandOperation(_Model, Entry("pnlDeleteInProgress")), m_Code(_Code), m_MemData(_MemData) {}

TOperationResult TEmptyTableOperation::Execute() {
  SetMaximum(1);
  // The command is the code followed by ".RESET", for example "USR.RESET". It is sent with no
  // table or field, the long reply wait and no limit.
  const TOperationResult l_Result = Send(m_Code + QStringLiteral(".RESET"), QString(), QString(), false, 0);
  // The memory table is reopened only after a success and only when one was given; controls are
  // disabled around the reopen.
  if (l_Result.Succeeded() && m_MemData) {
    m_MemData->DisableControls();
    m_MemData->Close();
    m_MemData->Open();
    m_MemData->EnableControls();
  }
  SetPosition(1);
  return l_Result;
}

THolidayUpdateOperation::THolidayUpdateOperation(TdmMain& _Model)
    : TRecordCommandOperation(_Model, Entry("pnlAddHoliday")) {}

TOperationResult THolidayUpdateOperation::Execute() {
  THolidayStore& l_Store = m_Model.Holidays();
  // The maximum is the store's entry count, and the position moves to i + 1 after each entry that
  // succeeds.
  SetMaximum(l_Store.Count());
  for (int i = 0; i < l_Store.Count(); ++i) {
    // This makes entry i the current holiday row, which WriteCurrentRow and DeleteCurrentRow build
    // their commands from.
    m_Model.SetActualEvent(i);
    TOperationResult l_Step = TOperationResult::Success();
    switch (m_Model.GetHolidayOperation()) {
      case hoAdd: l_Step = WriteCurrentRow(g_Holiday, StateInsert, false, true); break;
      case hoDelete: l_Step = DeleteCurrentRow(g_Holiday); break;
      case hoNone: break;
    }
    // The first failure returns at once, so later entries are not sent and ActualizeHolidays is
    // not called.
    if (!l_Step.Succeeded()) return l_Step;
    SetPosition(i + 1);
  }
  m_Model.ActualizeHolidays();
  return TOperationResult::Success();
}
