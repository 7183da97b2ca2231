/*
 * Checks that a TOperationBracket asks for the disabled mode when it is built and, when its scope
 * ends, asks for the base mode and then for the custom enabled states, both on a normal exit and
 * when an exception leaves the scope. A recording window stores each request as a string so the
 * order can be compared.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "base/MainWindowInterface.h"
#include "ui/OperationBracket.h"

namespace {

// Records the mode requests the bracket makes.
class TRecordingWindow : public THeadlessMainWindow {
public:
  // A mode asked for as base is stored as "base?", so a restore through SetMode instead of
  // SetBaseMode does not match c_Bracketed.
  void SetMode(TMMode _Mode, bool _AsBase) override { m_Calls.push_back(_AsBase ? "base?" : ModeText(_Mode)); }
  void SetBaseMode() override { m_Calls.push_back("SetBaseMode"); }
  void SetBackCustomEnableds() override { m_Calls.push_back("SetBackCustomEnableds"); }
  std::vector<std::string> m_Calls;

private:
  static std::string ModeText(TMMode _Mode) { return _Mode == mDisabled ? "disabled" : "other"; }
};

const std::vector<std::string> c_Bracketed{"disabled", "work", "SetBaseMode", "SetBackCustomEnableds"};

}  // namespace

TEST(TOperationBracketTest, DisablesForTheWorkAndRestoresOnEveryWayOut) {
  TRecordingWindow l_Window;
  {
    TOperationBracket l_Bracket(l_Window);
    l_Window.m_Calls.push_back("work");
  }
  EXPECT_EQ(l_Window.m_Calls, c_Bracketed);

  l_Window.m_Calls.clear();
  EXPECT_THROW(
      {
        TOperationBracket l_Bracket(l_Window);
        l_Window.m_Calls.push_back("work");
        throw std::runtime_error("failed");
      },
      std::runtime_error);
  EXPECT_EQ(l_Window.m_Calls, c_Bracketed);
}
