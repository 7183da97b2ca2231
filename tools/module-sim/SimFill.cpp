/*
 * Seeds a TModuleSim through its own entry points: AddRecord for tables, AddEvent for the log and
 * an Execute command for texts. Tables go in dependency order, schemas before the users that name
 * them and users before their app IDs. Each row is built by a lambda from its 1-based number,
 * whose remainders pick the varying flags and roles. The first refused record stops the later
 * tables; events are still added, and texts only while nothing was refused.
 */
#include "module-sim/SimFill.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <algorithm>
#include <functional>

#include "module-sim/ModuleSim.h"
#include "module-sim/SimDatabase.h"

namespace {
constexpr int c_LargeModule = 1000;
constexpr int c_MaxAppidsPerUser = 10;
constexpr int c_MaxSchemas = 50;
constexpr int c_MaxTimedSchemas = 10;
constexpr int c_MaxEvents = 5000;
constexpr int c_MaxTexts = 42;
constexpr int c_MinutesPerDay = 24 * 60;

QString Flag(bool _Value) { return _Value ? QStringLiteral("1") : QStringLiteral("0"); }
// Zero-padded to four digits: 7 gives "0007"; larger numbers just grow.
QString Serial(int _Number) { return QStringLiteral("%1").arg(_Number, 4, 10, QLatin1Char('0')); }
QString UserName(int _Number) { return QStringLiteral("Felhasználó ") + Serial(_Number); }
QString Phone(int _Number) { return QStringLiteral("+3630%1").arg(_Number, 7, 10, QLatin1Char('0')); }
QString SchemaName(int _Number) { return QStringLiteral("Séma%1").arg(_Number); }

// "HH:MM-HH:MM" from two minute counts of the day.
QString Window(int _Begin, int _End) {
  auto l_Time = [](int _Minutes) {
    return QStringLiteral("%1:%2").arg(_Minutes / 60, 2, 10, QLatin1Char('0')).arg(_Minutes % 60, 2, 10, QLatin1Char('0'));
  };
  // Both ends wrap past midnight, so the end may read earlier than the start: Window(1400, 1490)
  // gives "23:20-00:50".
  return l_Time(_Begin % c_MinutesPerDay) + QLatin1Char('-') + l_Time(_End % c_MinutesPerDay);
}

// Rows are numbered from 1; stops at the first refused record, and a count of 0 adds nothing and
// succeeds.
bool AddAll(TModuleSim& _Module, const QString& _Table, int _Count, const std::function<TSimRecord(int)>& _Record) {
  for (int i = 1; i <= _Count; ++i)
    if (_Module.AddRecord(_Table, _Record(i)) != seNone) return false;
  return true;
}
}  // namespace

TSimFill TSimFill::Full() {
  return {c_LargeModule, c_MaxAppidsPerUser, c_MaxSchemas, c_MaxTimedSchemas, TSimDatabase::MaxHolidays(), c_MaxEvents, c_MaxTexts};
}

bool FillModule(TModuleSim& _Module, const TSimFill& _Fill) {
  _Module.SetLevel(c_LargeModule);
  const char* const c_Days[] = {"mon", "tue", "wed", "thu", "fri", "sat", "sun", "hol"};
  // Kept at least 1 so the user lambda's remainders never divide by zero when no schemas are
  // seeded.
  const int l_Schemas = std::max(1, _Fill.Schemas);
  bool l_Ok = AddAll(_Module, QStringLiteral("SCHEMAS"), _Fill.Schemas, [&](int i) {
    TSimRecord l_Record{{"name", SchemaName(i)}};
    // Schema i opens on day d at i*7 + d*30 minutes for 90 minutes: schema 2 on day 1 gets
    // "00:44-02:14".
    for (int d = 0; d < 8; ++d) l_Record[QString::fromLatin1(c_Days[d])] = Window(i * 7 + d * 30, i * 7 + d * 30 + 90);
    return l_Record;
  });
  l_Ok = l_Ok && AddAll(_Module, QStringLiteral("FSCH"), _Fill.TimedSchemas, [&](int i) {
    // o1 follows bit 0 and o2 bit 1 of i, so four consecutive numbers cover every output pair: 1
    // gives 1/0, 2 gives 0/1, 3 gives 1/1, 4 gives 0/0.
    TSimRecord l_Record{{"name", QStringLiteral("Időzítés %1").arg(i)}, {"o1", Flag(i % 2)}, {"o2", Flag(i / 2 % 2)}};
    for (int d = 0; d < 8; ++d) l_Record[QString::fromLatin1(c_Days[d])] = Window(300 + i * 11 + d, 420 + i * 13 + d);
    return l_Record;
  });
  l_Ok = l_Ok && AddAll(_Module, QStringLiteral("USER"), _Fill.Users, [&](int i) {
    // Every third user names two schemas, the others one, wrapped in semicolons: with 50 schemas
    // user 3 gets ";Séma4;Séma5;" and user 1 gets ";Séma2;".
    const QString l_Named =
        _Fill.Schemas == 0 ? QString()
        : i % 3 == 0       ? QStringLiteral(";%1;%2;").arg(SchemaName(1 + i % l_Schemas), SchemaName(1 + (i + 1) % l_Schemas))
                           : QStringLiteral(";%1;").arg(SchemaName(1 + i % l_Schemas));
    // Every fourth user's recorder number is the previous user's phone, the rest use the software;
    // every 50th user is "A", the other tenths "M".
    return TSimRecord{{"name", UserName(i)},
                      {"phnr", Phone(i)},
                      {"mphnr", i % 4 == 0 ? Phone(i - 1) : QStringLiteral("Szoftver")},
                      {"schem", l_Named},
                      {"master", i % 50 == 0 ? "A" : i % 10 == 0 ? "M" : "U"},
                      {"callb", Flag(i % 5 == 0)},
                      {"csmsr", Flag(i % 7 == 0)},
                      {"out1", Flag(i % 2 == 0)},
                      {"out2", Flag(i % 3 != 0)},
                      {"ring", Flag(i % 2 == 1)},
                      {"cam1", Flag(i % 11 == 0)},
                      {"cam2", Flag(i % 13 == 0)},
                      {"pushe", Flag(i % 17 == 0)}};
  });
  // Runs after all users exist, since each app ID names its user; stops after the first user whose
  // app IDs are refused.
  for (int u = 1; l_Ok && u <= _Fill.Users; ++u)
    l_Ok = AddAll(_Module, QStringLiteral("APPIDS"), _Fill.AppidsPerUser, [&](int a) {
      return TSimRecord{{"uname", UserName(u)},
                        {"appid", QStringLiteral("app-%1-%2").arg(Serial(u)).arg(a)},
                        {"hwname", QStringLiteral("Telefon %1/%2").arg(u).arg(a)},
                        {"ring", Flag(a % 2 == 0)},
                        {"pushe", Flag(a % 3 == 0)}};
    });
  l_Ok = l_Ok && AddAll(_Module, QStringLiteral("HOL"), _Fill.Holidays, [](int i) {
    // Dates three days apart from one fixed first day, so no two coincide.
    return TSimRecord{{"date", QDate(2027, 1, 1).addDays(i * 3).toString(QStringLiteral("yyyy.MM.dd"))}};
  });
  // Events are 61 seconds apart and cycle through the users and 97 caller numbers; AddEvent's
  // outcome is not checked.
  const QDateTime l_First(QDate(2026, 3, 1), QTime(6, 0));
  for (int i = 0; i < _Fill.Events; ++i)
    _Module.AddEvent(QStringLiteral("Vezérlés"), UserName(1 + i % std::max(1, _Fill.Users)), Phone(1 + i % 97),
                     l_First.addSecs(i * 61), i % 2 ? QStringLiteral("Nyitás") : QStringLiteral("Hívás"));
  QStringList l_Keys;
  // Each key is the text between the first and second '>' of a record line, less its first
  // character.
  for (const QString& l_Line : _Module.RecordLines(QStringLiteral("TRANSL"))) l_Keys << l_Line.section(QLatin1Char('>'), 1, 1).mid(1);
  // Changes at most as many texts as there are keys; a reply without "OK" counts as refused.
  for (int i = 0; l_Ok && i < std::min<qsizetype>(_Fill.Texts, l_Keys.size()); ++i)
    l_Ok = _Module.Execute(QStringLiteral("VN => CUS.MOD:<key=%1>*<val=Szöveg %2>").arg(l_Keys[i]).arg(i)).contains("OK");
  return l_Ok;
}
