#pragma once
#include <cstdio>

#include "transfer/ProgressSink.h"

// varnokctl's view of a running operation: a bar on one line of a terminal, redrawn in
// place, ended with a line break and the result when the work ends. Not on a terminal
// (a script reading the output) it writes nothing.
class TTerminalProgress : public TProgressSink {
public:
  static constexpr int BarWidth = 30;

  // _Out: where the bar goes (standard error); _Interactive: _Out is a terminal.
  TTerminalProgress(std::FILE* _Out, bool _Interactive) : m_Out(_Out), m_Interactive(_Interactive) {}

  void OperationStarted(const TOperation& _Operation) override;
  void ProgressChanged(const TOperation& _Operation) override;
  void OperationFinished(const TOperation& _Operation, const TOperationResult& _Result) override;

private:
  void Draw(const TOperation& _Operation);

  std::FILE* m_Out;
  const bool m_Interactive;
  int m_Drawn = -1;  // filled cells last drawn
};
