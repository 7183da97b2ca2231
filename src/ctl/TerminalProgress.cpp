/*
 * Draws a running operation's progress as a text bar that is rewritten in place on one terminal
 * line. Start, progress and finish events all go through Draw, which redraws only when the number
 * of filled cells changes. m_Drawn is reset to -1 on start and on finish so that a bar is drawn
 * even if its width has not changed. When the output is not interactive, nothing is written at
 * all.
 */
#include "ctl/TerminalProgress.h"

#include <QByteArray>

#include "transfer/Operation.h"
#include "transfer/OperationResult.h"

void TTerminalProgress::OperationStarted(const TOperation& _Operation) {
  m_Drawn = -1;
  Draw(_Operation);
}

void TTerminalProgress::ProgressChanged(const TOperation& _Operation) { Draw(_Operation); }

void TTerminalProgress::OperationFinished(const TOperation& _Operation, const TOperationResult& _Result) {
  if (!m_Interactive) return;
  m_Drawn = -1;
  Draw(_Operation);
  // The result text follows the final bar on the same line, and the line break ends it.
  std::fprintf(m_Out, " %s\n", _Result.Text().toLocal8Bit().constData());
  std::fflush(m_Out);
}

void TTerminalProgress::Draw(const TOperation& _Operation) {
  if (!m_Interactive) return;
  const int l_Maximum = _Operation.Maximum();
  // Position 50 of 200 fills 50*30/200 = 7 cells. The product is taken in 64 bits so that large
  // positions cannot overflow, and a maximum of 0 draws an empty bar.
  const int l_Filled = l_Maximum > 0 ? static_cast<int>(static_cast<qint64>(_Operation.Position()) * BarWidth / l_Maximum) : 0;
  // A redraw per record would flood a slow terminal; only a changed bar is drawn.
  if (l_Filled == m_Drawn) return;
  m_Drawn = l_Filled;
  const QByteArray l_Bar = QByteArray(l_Filled, '#') + QByteArray(BarWidth - l_Filled, '.');
  std::fprintf(m_Out, "\r%s [%s] %d/%d", _Operation.Description().toLocal8Bit().constData(), l_Bar.constData(),
               _Operation.Position(), l_Maximum);
  std::fflush(m_Out);
}
