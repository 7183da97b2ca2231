/*
 * Runs one-shot module commands as operations. TSingleRequestOperation puts a key and value into a
 * request, hands it to a worker body through RunRequest and keeps the module's error number.
 * SendDeviceParameter and DeleteGoogleDrive each run such an operation through OperationRunner
 * with a silent progress sink. Both return false at once when not connected and log any failure.
 * WriteValueOnce and WriteCommandOnce are worker bodies that make a single write over whatever
 * link ChooseLink returns.
 */
#include "transfer/DeviceCommands.h"

#include <memory>

#include "base/Logger.h"
#include "base/UserInterface.h"
#include "link/DataTransfer.h"
#include "link/LinkSettings.h"
#include "model/TextBuffer.h"
#include "transfer/OperationRunner.h"
#include "transfer/ProgressSink.h"

TSingleRequestOperation::TSingleRequestOperation(const QString& _Description, TWorkerBody _Body, const QString& _Key,
                                                 const QString& _Value)
    : TOperation(_Description, TTWrite), m_Body(std::move(_Body)), m_Key(_Key), m_Value(_Value) {}

TOperationResult TSingleRequestOperation::Execute() {
  // Reset first, so running the same object again cannot report the previous run's error number.
  m_ErrorCode = 0;
  // One step in all: the position reaches 1 only on success, so a failed run leaves the bar at 0
  // of 1.
  SetMaximum(1);
  auto l_Request = std::make_shared<TThreadParameters>();
  l_Request->Key = m_Key;
  l_Request->Value = m_Value;
  // RunRequest gets no time-out of its own (0), so only the link's time-outs limit the wait.
  l_Request->HasTimeOut = true;
  const TOperationResult l_Result = RunRequest(m_Body, l_Request);
  m_ErrorCode = l_Result.ModuleError;
  if (l_Result.Succeeded()) Advance();
  return l_Result;
}

TDeviceParameterOperation::TDeviceParameterOperation(const QString& _Key, const QString& _Value)
    : TSingleRequestOperation(QStringLiteral("SendDeviceParameter ") + _Key, WriteDeviceParametersToSlot, _Key, _Value) {}

const QString g_TestMailKey = QStringLiteral("GATE:TMAIL");

namespace {
TRequestLink* OnceLinkFor(TThreadParameters& _Parameters) {
  // Clears the outcome fields so a reused parameter block carries no earlier success or error.
  // With no link, the body ends with Success false and rfNoLink.
  _Parameters.Success = false;
  _Parameters.Failure = TRequestFailure::rfNone;
  _Parameters.ErrorCode = 0;
  TRequestLink* l_Link = ChooseLink();
  if (!l_Link) _Parameters.Failure = TRequestFailure::rfNoLink;
  return l_Link;
}
}  // namespace

void WriteValueOnce(TThreadParameters& _Parameters) {
  if (TRequestLink* l_Link = OnceLinkFor(_Parameters))
    _Parameters.Success = l_Link->WriteValue(_Parameters.Key, _Parameters.Value, _Parameters.ErrorCode, true);
}

void WriteCommandOnce(TThreadParameters& _Parameters) {
  if (TRequestLink* l_Link = OnceLinkFor(_Parameters))
    _Parameters.Success =
        l_Link->WriteRecord(_Parameters.Key, QString(), QString(), true, _Parameters.HasTimeOut, _Parameters.ErrorCode);
}

bool SendDeviceParameter(const QString& _Key, const QString& _Value) {
  if (!LinkSettings().IsConnected()) return false;
  TDeviceParameterOperation l_Operation(_Key, _Value);
  TSilentProgress l_Silent;
  const TOperationResult l_Result = OperationRunner().Run(l_Operation, l_Silent);
  // The log gets the key, the error number and the result text, and leaves the value out.
  if (!l_Result.Succeeded())
    Log(ltError, QStringLiteral("SendDeviceParameter"),
        QStringLiteral("Key=%1 error=%2 %3").arg(_Key).arg(l_Operation.ErrorCode()).arg(l_Result.Text()));
  return l_Result.Succeeded();
}

bool SendTestSMS(const QString& _EmailAddress) { return SendDeviceParameter(g_TestMailKey, _EmailAddress); }

bool DeleteGoogleDrive() {
  if (!LinkSettings().IsConnected()) return false;
  TSingleRequestOperation l_Operation(QStringLiteral("DeleteGoogleDrive"), WriteCommandOnce, QStringLiteral("DGDRV"));
  TSilentProgress l_Silent;
  const TOperationResult l_Result = OperationRunner().Run(l_Operation, l_Silent);
  if (l_Result.Succeeded()) return true;
  Log(ltError, QStringLiteral("DeleteGoogleDrive"),
      QStringLiteral("error=%1 %2").arg(l_Operation.ErrorCode()).arg(l_Result.Text()));
  // Unlike SendDeviceParameter, this failure is also shown to the user, not only logged.
  UserInterface().ShowMessage(mtError, TextBuffer().Text(QStringLiteral("pnlDeleteGoogleDriveFailed")));
  return false;
}
