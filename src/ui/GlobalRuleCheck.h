#pragma once
#include <QString>

class QWidget;
class TdmMain;

// Control mode 5 opens each output by its own call, which a rule letting anyone in
// ("C") cannot serve. Choosing either while the other holds is refused with the error
// pnlInvalidOVRT (shown above _Parent); a transfer writing the values is not checked.
constexpr int ControlModeSeparateCalls = 5;
inline const QString GlobalRuleAnyone = QStringLiteral("C");

bool ControlModeFitsGlobalRule(TdmMain& _DataModule, int _Mode, QWidget* _Parent);
bool GlobalRuleFitsControlMode(TdmMain& _DataModule, const QString& _Rule, QWidget* _Parent);
