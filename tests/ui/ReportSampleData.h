/*
 * Fills the data module with sample rows for the report tests. It opens every table the module
 * lists and runs its lookup, device-settings and localization initializers. It then appends one
 * device-status row, _Users user rows, three schemas to each of two schema tables, 80 event-log
 * rows and six holidays.
 */
#pragma once
#include <QDate>

#include "model/MainDM.h"

// Tables filled the way a read from the emulator leaves them, for the reports.
inline void FillReportSampleData(TdmMain& _Dm, int _Users = 30) {
  // Only inactive tables are opened; a table that is already active is left as it is.
  for (TMemTable* l_Table : _Dm.Tables())
    if (!l_Table->Active()) l_Table->Open();
  _Dm.LocalizeLookups();
  _Dm.InitDeviceSettings();
  _Dm.InitLocalization();
  _Dm.mdDeviceStatus.Append();
  _Dm.DeviceStatus.DEVICE_ID.SetAsString("VGSM-0042-1187");
  _Dm.DeviceStatus.FIRMWARE.SetAsString("3.14.2");
  _Dm.DeviceStatus.HARDWARE_FAMILY.SetAsString("Varnok GSM");
  _Dm.DeviceStatus.HARWARE_VERSION.SetAsString("B2");
  _Dm.mdDeviceStatus.Post();
  const char* const c_Roles[] = {"U", "M", "A"};
  // Each user field cycles with i: role by i % 3, CALLBACK on odd i, CONTROL_SMS_REPLY when (i /
  // 2) is odd, OUT2 on every third user, and the long caption on every fifth. For example, i = 2
  // gives name suffix 0003, role A, phone +36301015838, CALLBACK 0, CONTROL_SMS_REPLY 1 and OUT2
  // 0.
  for (int i = 0; i < _Users; ++i) {
    _Dm.mdUser.Append();
    _Dm.User.NAME.SetAsString(QStringLiteral("Felhasználó %1").arg(i + 1, 4, 10, QLatin1Char('0')));
    _Dm.User.PHONE_NUMBER.SetAsString(QStringLiteral("+3630%1").arg(1000000 + i * 7919));
    _Dm.User.USER_ROLE.SetAsString(c_Roles[i % 3]);
    _Dm.User.CALLBACK.SetAsInteger(i % 2);
    _Dm.User.CONTROL_SMS_REPLY.SetAsInteger((i / 2) % 2);
    _Dm.User.OUT1.SetAsInteger(1);
    _Dm.User.OUT2.SetAsInteger(i % 3 == 0);
    _Dm.User.SHEMA_CAPTION.SetAsString(i % 5 == 0 ? "Hétköznap, Hétvége, Karbantartás, Takarítás, Éjszakai műszak"
                                                   : "Hétköznap");
    _Dm.mdUser.Post();
  }
  const char* const c_Shemas[] = {"Hétköznap", "Hétvége", "Éjszaka"};
  for (const char* l_Name : c_Shemas) {
    for (TMemTable* l_Table : {&_Dm.mdShemas, &_Dm.mdGlobalShemas}) {
      l_Table->Append();
      l_Table->FieldByName("NAME").SetAsString(l_Name);
      for (const char* l_Day : {"MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN", "HOL"})
        l_Table->FieldByName(QStringLiteral("%1_TEXT").arg(l_Day)).SetAsString("07:00 - 18:30");
      l_Table->Post();
    }
  }
  // Each event is 3671 seconds after the previous one, so i = 1 lies 1 h 1 min 11 s after the
  // start. TYPE takes its second text only when i % 4 is 0, DESCRIPTION its long text when i % 6
  // is 0, and UNAME repeats every nine rows.
  for (int i = 0; i < 80; ++i) {
    _Dm.mdEventLog.Append();
    _Dm.EventLog.TIME.SetAsQDateTime(QDateTime(QDate(2024, 5, 1), QTime(8, 0)).addSecs(i * 3671));
    _Dm.EventLog.TYPE.SetAsString(i % 4 ? "Kapunyitás" : "Bemenet riasztás");
    _Dm.EventLog.UNAME.SetAsString(QStringLiteral("Felhasználó %1").arg(i % 9 + 1));
    _Dm.EventLog.EID.SetAsString(QStringLiteral("+3630%1").arg(1000000 + i));
    _Dm.EventLog.DESCRIPTION.SetAsString(i % 6 ? "Hívás fogadva, kapu nyitva"
                                               : "IN1 bemenet aktív: a kapu nyitva maradt a megengedett időn túl");
    _Dm.mdEventLog.Post();
  }
  // The holidays are six consecutive days, the 24th through the 29th of the month, each passed
  // false.
  for (int i = 0; i < 6; ++i) _Dm.CreateHoliday(QDate(2024, 12, 24 + i), false);
}
