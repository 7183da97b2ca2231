/*
 * Keeps the main window disabled for as long as a bracket object lives: the constructor switches
 * it to the disabled mode, and the destructor restores the base mode and then the dependent
 * enablings.
 */
#include "ui/OperationBracket.h"

#include <exception>

#include "base/Logger.h"
#include "base/MainWindowInterface.h"

TOperationBracket::TOperationBracket(TMainWindowInterface& _Window) : m_Window(_Window) {
  m_Window.SetMode(mDisabled, false);
}

// Runs while an exception may be unwinding: nothing may leave it.
TOperationBracket::~TOperationBracket() {
  try {
    m_Window.SetBaseMode();
    m_Window.SetBackCustomEnableds();
  } catch (const std::exception& l_Error) {
    Log(ltError, QStringLiteral("TOperationBracket # Failed"), QString::fromUtf8(l_Error.what()));
  } catch (...) {
    Log(ltError, QStringLiteral("TOperationBracket # Failed"), QStringLiteral("unknown error"));
  }
}
