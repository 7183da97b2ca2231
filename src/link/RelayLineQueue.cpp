/*
 * Keeps received relay lines within both bounds, tracking their total characters as lines come and
 * go. Each flood is reported once: m_Dropping is set on the first drop and cleared only when Pop
 * or Clear empties the queue.
 */
#include "link/RelayLineQueue.h"

bool TRelayLineQueue::Push(QString _Line) {
  m_Characters += _Line.size();
  m_Lines.push_back(std::move(_Line));
  bool l_Dropped = false;
  // The newest line always stays, even one longer than the whole bound.
  while (m_Lines.size() > 1 && (Size() > MaxLines || m_Characters > MaxCharacters)) {
    m_Characters -= m_Lines.front().size();
    m_Lines.pop_front();
    l_Dropped = true;
  }
  // True only for the drop that starts a flood; later drops report false until the queue has been
  // empty.
  const bool l_First = l_Dropped && !m_Dropping;
  m_Dropping = m_Dropping || l_Dropped;
  return l_First;
}

bool TRelayLineQueue::Pop(QString& _Line) {
  if (m_Lines.empty()) return false;
  _Line = std::move(m_Lines.front());
  m_Lines.pop_front();
  m_Characters -= _Line.size();
  if (m_Lines.empty()) m_Dropping = false;
  return true;
}

void TRelayLineQueue::Clear() {
  m_Lines.clear();
  m_Characters = 0;
  m_Dropping = false;
}
