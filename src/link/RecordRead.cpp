/*
 * Drives the windowed read of a module table. TRecordReader builds each window's query and, from
 * each reply, decides whether to ask for more, finish or give up. ReadAllRecords loops over the
 * reader through a request link. The position starts at 0 and advances only to one past the index
 * of a full window's last record. A short window ends the read, and a lone "CM" reply is retried a
 * bounded number of times.
 */
#include "link/RecordRead.h"

#include "link/RequestLink.h"

namespace {
const QString c_EveryRecord = QStringLiteral("${name}&c$''");

// The index of a record line "<" decimal index ">" ...; false when it has none.
bool RecordIndex(const QString& _Line, int& _Index) {
  constexpr qsizetype l_MaxDigits = 6;
  if (!_Line.startsWith('<')) return false;
  const qsizetype l_Close = _Line.indexOf('>');
  // The closing bracket must follow one to six digits: "<12>..." gives 12, while "<>" and
  // "<1234567>" give false. The six-digit cap also keeps _Index far below int overflow.
  if (l_Close < 2 || l_Close > l_MaxDigits + 1) return false;
  _Index = 0;
  for (qsizetype i = 1; i < l_Close; ++i) {
    const char16_t l_Char = _Line.at(i).unicode();
    if (l_Char < u'0' || l_Char > u'9') return false;
    _Index = _Index * 10 + (l_Char - u'0');
  }
  return true;
}
}  // namespace

TRecordReader::TRecordReader(const QString& _Table, const QString& _Filter, bool _UsbReply)
    : m_Table(_Table),
      m_Filter(_Filter.isEmpty() ? c_EveryRecord : _Filter),
      m_UsbReply(_UsbReply),
      m_WindowSize(_UsbReply ? UsbWindowSize : RelayWindowSize),
      m_Count(m_WindowSize) {}

QString TRecordReader::WindowQuery(const QString& _Table, const QString& _Filter, int _First, int _Count) {
  // Example: table USER, first 40 and count 20 give
  // "USER::<filter>::[+40,20]::{<__INDEXL()?><()?>}".
  return QStringLiteral("%1::%2::[+%3,%4]::{<__INDEXL()?><()?>}").arg(_Table, _Filter).arg(_First).arg(_Count);
}

QString TRecordReader::NextQuery() const { return WindowQuery(m_Table, m_Filter, m_BeginPos, m_Count); }

TRecordReader::TStep TRecordReader::Stall(const QString& _Error) {
  m_Error = _Error;
  return rsStalled;
}

TRecordReader::TStep TRecordReader::Take(const QStringList& _Lines, QStringList& _Records) {
  _Records.clear();
  const TStep l_Step = Advance(_Lines);
  // A window that does not move the read forward repeats records already taken.
  if (l_Step != rsStalled)
    for (const QString& l_Line : _Lines)
      if (l_Line.size() >= MinRecordLength) _Records.append(l_Line);
  return l_Step;
}

TRecordReader::TStep TRecordReader::Advance(const QStringList& _Lines) {
  if (_Lines.size() == 1 && _Lines.first() == QLatin1String("CM")) {
    // The same window is asked again, but not forever.
    if (++m_Repeats > MaxRepeats)
      return Stall(QStringLiteral("the window at record %1 stays empty after %2 repeats").arg(m_BeginPos).arg(MaxRepeats));
    return rsMore;
  }
  // Any reply other than a lone "CM" resets the count, so the limit applies only to consecutive
  // repeats: the fourth in a row stalls.
  m_Repeats = 0;
  const bool l_Empty = _Lines.isEmpty() || (_Lines.size() == 1 && _Lines.first().isEmpty());
  // No lines, or one empty line, count as zero records; otherwise a USB reply loses one line for
  // its trailer. Over USB, 21 lines give 20 records, a full window, so the read goes on; 15 lines
  // give 14 records and end it.
  m_Count = l_Empty ? 0 : static_cast<int>(_Lines.size()) - (m_UsbReply ? 1 : 0);
  if (m_Count < m_WindowSize) return rsDone;
  // The last record is the last line over the relay and the second-to-last over USB, where the
  // final line is the trailer.
  const QString& l_IndexLine = _Lines.at(_Lines.size() - (m_UsbReply ? 2 : 1));
  int l_Index = 0;
  if (!RecordIndex(l_IndexLine, l_Index))
    return Stall(QStringLiteral("the window at record %1 ends without a record index").arg(m_BeginPos));
  // An index equal to m_BeginPos still moves the read on, to m_BeginPos + 1; only an index before
  // the window's start stalls.
  if (l_Index < m_BeginPos)
    return Stall(QStringLiteral("the window at record %1 ends at record %2: the read does not move forward")
                     .arg(m_BeginPos)
                     .arg(l_Index));
  if (l_Index >= MaxRecordIndex)
    return Stall(QStringLiteral("the window at record %1 ends past the last possible record").arg(m_BeginPos));
  // Example: a USB window starting at 0 whose last record is "<19>..." moves the next window to
  // 20.
  m_BeginPos = l_Index + 1;
  return rsMore;
}

TRecordReadResult ReadAllRecords(TRequestLink& _Link, bool _UsbReply, const QString& _Table, const QString& _Filter,
                                 const std::function<void(const QString&)>& _OnRecord, uint32_t& _ErrorCode,
                                 QString& _Error, const std::function<bool()>& _Cancelled) {
  _Error.clear();
  TRecordReader l_Reader(_Table, _Filter, _UsbReply);
  for (;;) {
    // Cancellation is checked only between windows, so a request already sent runs to its end.
    if (_Cancelled && _Cancelled()) return rrCancelled;
    QStringList l_Lines;
    // Records of earlier windows have already reached _OnRecord when a later request fails.
    if (!_Link.ReadRecordWindow(l_Reader.NextQuery(), false, _ErrorCode, l_Lines)) return rrFailed;
    QStringList l_Records;
    const TRecordReader::TStep l_Step = l_Reader.Take(l_Lines, l_Records);
    // Records are handed over before the step is acted on, so the records of the final, short
    // window arrive before rrSuccess.
    for (const QString& l_Record : l_Records) _OnRecord(l_Record);
    if (l_Step == TRecordReader::rsDone) return rrSuccess;
    if (l_Step == TRecordReader::rsStalled) {
      _Error = l_Reader.Error();
      return rrStalled;
    }
  }
}
