#pragma once
#include <QString>
#include <cstdint>

#include "base/Completion.h"

struct TThreadParameters;

enum class TOperationStatus { osSuccess, osCancelled, osTimeOut, osLinkLost, osModuleError, osBadInput };

// How a piece of module work ended: the callers tell the cases apart by Status, not by
// error numbers.
struct TOperationResult {
  TOperationStatus Status = TOperationStatus::osSuccess;
  uint32_t ModuleError = 0;  // the module's error number (osModuleError)
  QString Reason;            // what was wrong (osBadInput); what is known of another failure
  // A command went out and the module confirmed neither that it carried it out nor that
  // it did not: the program's copy of the table may differ from the module's.
  bool OutcomeUnknown = false;

  bool Succeeded() const { return Status == TOperationStatus::osSuccess; }
  // For the log: "success", "cancelled", "time-out", "link lost", "module error 7",
  // "bad input: <reason>"; another failure's reason follows it after ": ".
  QString Text() const;

  static TOperationResult Success() { return {}; }
  static TOperationResult Cancelled() { return {TOperationStatus::osCancelled, 0, {}}; }
  static TOperationResult TimeOut() { return {TOperationStatus::osTimeOut, 0, {}}; }
  static TOperationResult LinkLost() { return {TOperationStatus::osLinkLost, 0, {}}; }
  static TOperationResult Refused(uint32_t _Number) { return {TOperationStatus::osModuleError, _Number, {}}; }
  static TOperationResult BadInput(const QString& _Reason) { return {TOperationStatus::osBadInput, 0, _Reason}; }

  // The result of one module request: how its wait ended and, when it ended with the
  // worker done, what the link reported.
  static TOperationResult FromRequest(const TThreadParameters& _Request, TWaitResult _Wait);
};
