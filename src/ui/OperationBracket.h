#pragma once

class TMainWindowInterface;

// The bracket around every command that opens a dialog, talks to the module or reads or
// writes a file: the window is disabled while the bracket lives and gets its base mode
// and its dependent enablings back when it ends, however the work ends (an early
// return, a failure, an exception).
class TOperationBracket {
public:
  explicit TOperationBracket(TMainWindowInterface& _Window);
  ~TOperationBracket();
  TOperationBracket(const TOperationBracket&) = delete;
  TOperationBracket& operator=(const TOperationBracket&) = delete;

private:
  TMainWindowInterface& m_Window;
};
