/*
 * Sets the module's clock from the PC. GetSyncTimeMode chooses the mode and moment, asking the
 * installed TSyncTimeChooser only in debug mode. SyncDateTime formats the moment with
 * ModuleClockValue and sends it once through a TModuleClockOperation with no progress view. Until
 * the windows install a chooser, the headless one answers every question as cancelled.
 */
#include "transfer/ModuleClock.h"

#include "base/Clock.h"
#include "base/Logger.h"
#include "base/UserInterface.h"
#include "link/LinkSettings.h"
#include "model/MainDM.h"
#include "model/TextBuffer.h"
#include "transfer/OperationRunner.h"
#include "transfer/ProgressSink.h"

namespace {
class THeadlessSyncTimeChooser : public TSyncTimeChooser {
public:
  bool Choose(TSyncMode&, QDateTime&) override { return false; }
};

THeadlessSyncTimeChooser g_HeadlessChooser;
TSyncTimeChooser* g_Chooser = nullptr;  // user-interface thread only

constexpr int c_DebugModeOn = 1;
const QString c_ClockKey = QStringLiteral("DateTime:NowStr");
const QString c_ClockFormatHead = QStringLiteral("YYYY.MM.DD. hh:mm:ss|");
const QString c_ClockFormat = QStringLiteral("yyyy.MM.dd. HH:mm:ss");
}  // namespace

// Falls back to the headless chooser while none is installed, so callers always get a chooser to
// ask.
TSyncTimeChooser& SyncTimeChooser() { return g_Chooser ? *g_Chooser : g_HeadlessChooser; }

void SetSyncTimeChooser(TSyncTimeChooser* _Chooser) { g_Chooser = _Chooser; }

bool GetSyncTimeMode(TSyncMode& _SyncMode, QDateTime& _Manual) {
  _SyncMode = smAuto;
  _Manual = TClock::Now();
  const TdmMain* l_Model = dmMain();
  // No data module, an inactive settings table, or a debug mode other than 1 all mean automatic
  // with the current time, and no question is asked.
  if (!l_Model || !l_Model->mdSettings.Active() || l_Model->Settings.DEBUG_MODE.AsInteger() != c_DebugModeOn) return true;
  return SyncTimeChooser().Choose(_SyncMode, _Manual);
}

// The local moment is converted to UTC before formatting, using the zone offset valid at that
// moment.
QString ModuleClockValue(const QDateTime& _Local) { return c_ClockFormatHead + _Local.toUTC().toString(c_ClockFormat); }

TModuleClockOperation::TModuleClockOperation(const QDateTime& _Local)
    : TSingleRequestOperation(QStringLiteral("SyncDateTime"), WriteValueOnce, c_ClockKey, ModuleClockValue(_Local)) {}

bool SyncDateTime(TSyncMode _SyncMode, const QDateTime& _Manual) {
  QString l_Value;
  bool l_Success = false;
  uint32_t l_ErrorCode = 0;
  if (LinkSettings().IsConnected()) {
    // smAuto ignores _Manual and takes the time at the moment of sending.
    const QDateTime l_Local = _SyncMode == smManual ? _Manual : TClock::Now();
    // Formatted here as well, only so the log can show the value sent.
    l_Value = ModuleClockValue(l_Local);
    TModuleClockOperation l_Operation(l_Local);
    TSilentProgress l_Silent;
    l_Success = OperationRunner().Run(l_Operation, l_Silent).Succeeded();
    l_ErrorCode = l_Operation.ErrorCode();
    UserInterface().ShowMessage(
        mtInfo, TextBuffer().Text(l_Success ? QStringLiteral("pnlTimeSyncSucces") : QStringLiteral("pnlTimeSyncFailed")));
  }
  Log(ltEvent, QStringLiteral("SyncDateTime"),
      QStringLiteral("%1 res=%2 error=%3").arg(l_Value, l_Success ? QStringLiteral("-1") : QStringLiteral("0")).arg(l_ErrorCode));
  return l_Success;
}
