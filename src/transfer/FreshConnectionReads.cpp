/*
 * Runs the reads a new connection needs as one operation: first the installer settings through
 * RunDeviceParameters, then each table step in the order given. Each step is one unit of progress,
 * so the maximum is the table steps plus one. Every failure is logged, and the first failure
 * becomes the result even when later steps still run.
 */
#include "transfer/FreshConnectionReads.h"

#include "base/Logger.h"
#include "model/MainDM.h"
#include "model/RecordTransfer.h"
#include "transfer/DeviceParameters.h"

namespace {
// After these the next read over the same link has no chance either.
bool EndsTheReads(const TOperationResult& _Result) {
  return _Result.Status != TOperationStatus::osModuleError && _Result.Status != TOperationStatus::osBadInput;
}

TFreshConnectionReads::TStep TableRead(const QString& _Table, const QString& _Filter) {
  // Table and filter are captured by value, since the step runs long after TableRead has returned.
  return {_Table, [_Table, _Filter] {
            return RecordTransfer().ReadRecords(_Table, _Filter, tmNormal)
                       ? TOperationResult::Success()
                       : TOperationResult::BadInput(QStringLiteral("reading %1 failed").arg(_Table));
          }};
}
}  // namespace

TFreshConnectionReads::TFreshConnectionReads(TdmMain& _Model, std::vector<TStep> _TableReads)
    : TOperation(QStringLiteral("Reading the new connection"), TTRead), m_Model(_Model), m_TableReads(std::move(_TableReads)) {}

TOperationResult TFreshConnectionReads::Execute() {
  SetMaximum(static_cast<int>(m_TableReads.size()) + 1);
  const TPartsScope l_Parts(*this);
  std::vector<TStep> l_Steps;
  l_Steps.push_back({QStringLiteral("settings"), [this] { return RunDeviceParameters(m_Model, TTRead, tmHasGlobalShema); }});
  l_Steps.insert(l_Steps.end(), m_TableReads.begin(), m_TableReads.end());

  TOperationResult l_First = TOperationResult::Success();
  for (const TStep& l_Step : l_Steps) {
    // Checked before each step, so a cancel stops before the next read starts.
    if (IsCancelled()) return TOperationResult::Cancelled();
    const TOperationResult l_Result = l_Step.Run();
    if (!l_Result.Succeeded()) {
      Log(ltWarning, Description(), l_Step.Name + QStringLiteral(": ") + l_Result.Text());
      // For example, if TRANSL is refused and SCHEMAS then fails too, the TRANSL failure is still
      // the one returned.
      if (l_First.Succeeded()) l_First = l_Result;
      if (EndsTheReads(l_Result)) return l_Result;
    }
    // A failed step that did not end the reads still advances the bar, so the position reaches the
    // maximum.
    Advance();
  }
  return l_First;
}

std::vector<TFreshConnectionReads::TStep> FreshConnectionTableReads() {
  return {TableRead(QStringLiteral("TRANSL"), QStringLiteral("${key}&c$''")), TableRead(QStringLiteral("SCHEMAS"), QString())};
}
