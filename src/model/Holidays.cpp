/*
 * Keeps the holidays of m_Holidays as a pending transfer with the module. A local addition is an
 * entry in hsAddedLocally. A deletion of a day the module has is an entry labelled
 * hlMarkedForDeletion. An entry removed before it reaches the module simply disappears. The
 * transfer asks GetHolidayOperation and the record builders about the entry at m_ActualEvent, and
 * ActualizeHolidays then makes additions into module entries and drops the marked ones.
 */
#include "base/Logger.h"
#include "model/DateTimeValue.h"
#include "model/MainDM.h"
#include "model/records/HolidayRecord.h"

// The holidays of the module and what must be added to or deleted from it.

void TdmMain::ClearHolidays() { m_Holidays.Clear(); }

int TdmMain::GetNewHolidayId() {
  m_HolidayID = NextHolidayId(m_HolidayID);
  return m_HolidayID;
}

// Scans by date. A marked entry only records its index and leaves the day free. An unmarked entry
// on that date makes the day busy and ends the loop, so a busy entry wins even when a marked one
// came before it.
bool TdmMain::IsFreeDay(const QDate& _Date, int* _Event) {
  int l_Event = -1;
  bool l_Free = true;
  for (int i = 0; i < m_Holidays.Count() && l_Free; ++i) {
    const THolidayEntry& l_Entry = m_Holidays.Entry(i);
    if (l_Entry.m_Date != _Date) continue;
    if (l_Entry.m_Label == hlMarkedForDeletion) l_Event = i;
    else l_Free = false;
  }
  if (_Event) *_Event = l_Event;
  return l_Free;
}

bool TdmMain::CreateHoliday(const QDate& _Date, bool _FromDevice) {
  if (!_Date.isValid()) return false;
  int l_Marked = -1;
  // A day that is already occupied counts as success, and no duplicate is added.
  if (!IsFreeDay(_Date, &l_Marked)) return true;
  if (l_Marked >= 0) {
    // The deletion is taken back: the module still has the day.
    m_Holidays.SetLabel(l_Marked, hlNormal);
    return true;
  }
  THolidayEntry l_Entry;
  l_Entry.m_Id = GetNewHolidayId();
  l_Entry.m_Date = _Date;
  // A holiday read from the device is already in the module, so only user-made ones wait for an
  // add.
  l_Entry.m_State = _FromDevice ? hsInModule : hsAddedLocally;
  l_Entry.m_Label = hlNormal;
  m_Holidays.Add(l_Entry);
  return true;
}

bool TdmMain::CreateHoliday(const QString& _Definition, bool _FromDevice) {
  QDate l_Date;
  QString l_Error;
  if (!ReadHolidayRecord(_Definition, &l_Date, &l_Error)) {
    Log(ltError, QStringLiteral("CreateHoliday # Failed"), l_Error);
    return false;
  }
  return CreateHoliday(l_Date, _FromDevice);
}

bool TdmMain::DeleteHoliday(const QDate& _Date) {
  for (int i = 0; i < m_Holidays.Count(); ++i) {
    if (m_Holidays.Entry(i).m_Date != _Date) continue;
    // Only the first entry on the date is handled. A module entry is kept but labelled so the
    // transfer can delete it. A local-only entry is dropped at once, since the module never had
    // it.
    if (m_Holidays.Entry(i).m_State == hsInModule) m_Holidays.SetLabel(i, hlMarkedForDeletion);
    else m_Holidays.Remove(i);
    return true;
  }
  return false;
}

THolidayOperation TdmMain::GetHolidayOperation() {
  if (!m_Holidays.IsValidIndex(m_ActualEvent)) return hoNone;
  const THolidayEntry& l_Entry = m_Holidays.Entry(m_ActualEvent);
  if (l_Entry.m_State == hsAddedLocally) return hoAdd;
  // A local entry means an add whatever its label. A module entry needs the mark to mean a delete.
  if (l_Entry.m_Label == hlMarkedForDeletion && l_Entry.m_State == hsInModule) return hoDelete;
  return hoNone;
}

QString TdmMain::GetHolidayRecord() {
  if (!m_Holidays.IsValidIndex(m_ActualEvent)) return {};
  return BuildHolidayAddRecord(m_Holidays.Entry(m_ActualEvent).m_Date);
}

QString TdmMain::GetHolidayDeleteRecord() {
  if (!m_Holidays.IsValidIndex(m_ActualEvent)) return {};
  return BuildHolidayDeleteRecord(m_Holidays.Entry(m_ActualEvent).m_Date);
}

void TdmMain::ActualizeHolidays() {
  int i = 0;
  while (i < m_Holidays.Count()) {
    const THolidayEntry& l_Entry = m_Holidays.Entry(i);
    if (l_Entry.m_State == hsAddedLocally) {
      // SetState and SetLabel each notify the listeners separately.
      m_Holidays.SetState(i, hsInModule);
      m_Holidays.SetLabel(i, hlNormal);
    } else if (l_Entry.m_Label == hlMarkedForDeletion) {
      m_Holidays.Remove(i);
      continue;  // the next entry now stands at i
    }
    ++i;
  }
}

void TdmMain::PrepareHolidayReport() {
  // Emptied also when there are no holidays, so that a report never shows the dates of
  // an earlier one; every entry is listed, those marked for deletion too.
  if (!mdPrintHolidays.Active()) mdPrintHolidays.Open();
  mdPrintHolidays.DisableControls();
  mdPrintHolidays.EmptyTable();
  // Each printed date is shaped by the date part of the device's date format and by the system
  // date separator.
  const QString l_Pattern = DatePartOfPattern(DeviceSettings.DATE_FORMAT.AsString());
  const QChar l_Separator = SystemDateSeparator();
  for (int i = 0; i < m_Holidays.Count(); ++i) {
    mdPrintHolidays.Append();
    PrintHolidays.DATE.SetAsString(FormatDateByPattern(m_Holidays.Entry(i).m_Date, l_Pattern, l_Separator));
    mdPrintHolidays.Post();
  }
  mdPrintHolidays.First();
  mdPrintHolidays.EnableControls();
}
