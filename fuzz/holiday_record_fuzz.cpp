// Holiday records read from the module or an import line.
//
// Properties: a date taken in is valid, its record is built, and its text reads back as
// the same date.
#include "FuzzCheck.h"
#include "model/records/HolidayRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _Data, size_t _Size) {
  const QString l_Text = QString::fromUtf8(reinterpret_cast<const char*>(_Data), static_cast<qsizetype>(_Size));
  QDate l_Date;
  QString l_Error;
  if (!ReadHolidayRecord(l_Text, &l_Date, &l_Error)) {
    FUZZ_CHECK(!l_Error.isEmpty());
    return 0;
  }
  FUZZ_CHECK(l_Date.isValid());
  FUZZ_CHECK(!BuildHolidayAddRecord(l_Date).isEmpty());
  FUZZ_CHECK(!BuildHolidayDeleteRecord(l_Date).isEmpty());
  QDate l_Back;
  FUZZ_CHECK(ParseHolidayDate(HolidayDateText(l_Date), &l_Back, &l_Error));
  FUZZ_CHECK(l_Back == l_Date);
  FUZZ_CHECK(ReadHolidayRecord(QStringLiteral("<7><") + HolidayDateText(l_Date) + QStringLiteral(">"), &l_Back, &l_Error));
  FUZZ_CHECK(l_Back == l_Date);
  return 0;
}
