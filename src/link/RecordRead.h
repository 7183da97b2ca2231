#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class TRequestLink;

// The window-by-window read of a module table. Each request asks for the records from a
// first index on; the index of the last record received gives the first index of the
// next window, and a window with fewer records than asked ends the read. The position
// must move forward: a reply that names no index, or an index before the window's
// start, ends the read with an error instead of asking for the same windows forever.
class TRecordReader {
public:
  // Records per window over each link.
  static constexpr int UsbWindowSize = 20;
  static constexpr int RelayWindowSize = 3;
  // The highest index a module table can have (its record count is 16-bit).
  static constexpr int MaxRecordIndex = 0xFFFF;
  // A window answered with no lines at all ("CM" alone) is asked again this often.
  static constexpr int MaxRepeats = 3;
  // Lines of this length or shorter are not records.
  static constexpr int MinRecordLength = 5;

  enum TStep { rsMore, rsDone, rsStalled };

  // _UsbReply: a USB reply ends with one line that is not a record; over the relay every
  // line is one. An empty _Filter means every record.
  TRecordReader(const QString& _Table, const QString& _Filter, bool _UsbReply);

  // The request of the next window.
  QString NextQuery() const;
  int NextIndex() const { return m_BeginPos; }
  // Takes the lines of a successful window reply; _Records gets its record lines. rsMore:
  // ask for NextQuery; rsDone: the read is complete; rsStalled: Error() says why not.
  TStep Take(const QStringList& _Lines, QStringList& _Records);
  QString Error() const { return m_Error; }

  // The request key of one window: "USER::${name}&c$''::[+0,20]::{<__INDEXL()?><()?>}".
  static QString WindowQuery(const QString& _Table, const QString& _Filter, int _First, int _Count);

private:
  TStep Advance(const QStringList& _Lines);
  TStep Stall(const QString& _Error);

  const QString m_Table;
  const QString m_Filter;
  const bool m_UsbReply;
  const int m_WindowSize;
  int m_BeginPos = 0;
  int m_Count;
  int m_Repeats = 0;
  QString m_Error;
};

enum TRecordReadResult { rrSuccess, rrFailed, rrStalled, rrCancelled };

// Reads every record of _Table that matches _Filter through _Link, one window per request
// in the calling thread, and hands each record line to _OnRecord in order. rrFailed: a
// window request failed (_ErrorCode as the link gave it); rrStalled: the replies did not
// move forward (_Error says how). _Cancelled is asked before every window.
TRecordReadResult ReadAllRecords(TRequestLink& _Link, bool _UsbReply, const QString& _Table, const QString& _Filter,
                                 const std::function<void(const QString&)>& _OnRecord, uint32_t& _ErrorCode,
                                 QString& _Error, const std::function<bool()>& _Cancelled = {});
