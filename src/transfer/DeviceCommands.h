#pragma once
#include <QString>
#include <cstdint>

#include "link/ThreadParameters.h"
#include "transfer/Operation.h"

// One module request as a whole operation: the single-value commands (one parameter
// written on demand, the clock, the cloud-storage detach) run on a worker like every
// other request, so the windows stay responsive while the module answers.
class TSingleRequestOperation : public TOperation {
public:
  TSingleRequestOperation(const QString& _Description, TWorkerBody _Body, const QString& _Key,
                          const QString& _Value = {});

  // The module's error number when it refused (0 otherwise).
  uint32_t ErrorCode() const { return m_ErrorCode; }

protected:
  TOperationResult Execute() override;

private:
  const TWorkerBody m_Body;
  const QString m_Key;
  const QString m_Value;
  uint32_t m_ErrorCode = 0;
};

// One parameter written as SendDeviceParameter writes it, for callers with a view of
// their own (varnokctl).
class TDeviceParameterOperation : public TSingleRequestOperation {
public:
  TDeviceParameterOperation(const QString& _Key, const QString& _Value);
};
// The key whose write has the module send a test e-mail to the address written.
extern const QString g_TestMailKey;  // "GATE:TMAIL"

// Worker bodies of a single attempt, without the link's usual one repetition: a
// repeated clock value would be late, a repeated detach pointless.
void WriteValueOnce(TThreadParameters& _Parameters);
void WriteCommandOnce(TThreadParameters& _Parameters);

// Writes one parameter without any dialog; false at once when not connected. A failure
// is logged with sender "SendDeviceParameter" (the key and the error, never the value).
bool SendDeviceParameter(const QString& _Key, const QString& _Value);
// Has the module send a test e-mail to _EmailAddress ("GATE:TMAIL").
bool SendTestSMS(const QString& _EmailAddress);
// Detaches the module from its cloud storage ("DGDRV") when connected; shows
// pnlDeleteGoogleDriveFailed when that fails. True when it was detached.
bool DeleteGoogleDrive();
