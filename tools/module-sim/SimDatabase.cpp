/*
 * Implements the emulated module's record store: the constructor builds seven fixed tables, and
 * each table has a TLookups entry (key hash, user phone hash, app-ID count per user,
 * lowest-free-slot cursor). Store, Erase, Forget and Clear are the only writers of Rows and keep
 * those lookups in step. Add, Modify, Delete and Reset check input through CheckRecord and
 * CheckField, then write through Store or Erase. Renaming or deleting a user carries over to its
 * app IDs, and a schema a user refers to cannot be renamed, deleted or reset. Line and Window turn
 * records into "<index><value>…" lines.
 */
#include "module-sim/SimDatabase.h"

#include <QDate>
#include <QTime>

#include "module-sim/SimSettings.h"

namespace {
// Key is the TRANSL key, Length the longest "val" CheckRecord accepts for it, and Text the value
// ResetLocalization restores.
struct TSimText {
  const char* Key;
  int Length;
  const char* Text;
};

// The module's customisable texts with their length limits and factory wording.
const TSimText g_Texts[] = {
    {"ltType_gcall", 49, "Vezérlés"},
    {"ltType_gden", 49, "Jogosulatlan vezérlési kísérlet"},
    {"ltType_sms", 49, "Bejövő SMS"},
    {"ltType_alarm", 49, "Bemeneti esemény"},
    {"ltAlarm_IN1 alarm", 125, "IN1 esemény"},
    {"ltAlarm_IN2 alarm", 125, "IN2 esemény"},
    {"ltAlarm_IN3 alarm", 125, "IN3 esemény"},
    {"ltAlarm_IN4 alarm", 125, "IN4 esemény"},
    {"ltCallLeft_N", 125, "Felhasználó"},
    {"ltCallLeft_S", 125, "Belépési séma"},
    {"ltCallLeft_R", 125, "Művelet"},
    {"ltCallRight_allow", 125, "Nyitás (belépési séma alapján)"},
    {"ltCallRight__none_", 125, "Nyitás (0-24 séma alapján)"},
    {"ltCallRight___none_", 125, "Ismeretlen hívószám"},
    {"ltCallRight_Unknown", 125, "Rejtett hívószám"},
    {"ltCallLeft_P", 125, "Egyedi szabály"},
    {"ltCallRight_deny", 125, "Elutasítva"},
    {"gent_CallHn", 125, "Nyitás (rejtett hívószám)"},
    {"gent_CallUn", 125, "Jogosulatlan nyitási kísérlet (ismeretlen hívószám)"},
    {"gent_OpenFail", 125, "Jogosulatlan nyitási kísérlet (szabály általi tiltás)"},
    {"gent_SetChg", 125, "Beállítás(ok) módosítása"},
    {"gent_ReportMailSub", 84, "Email riport"},
    {"gent_TMtxt", 125, "Periodikus tesztjelentés"},
    {"gent_TMsub", 125, "Tesztjelentés"},
    {"gent_OpenFailUH", 125, "Jogosulatlan nyitási kísérlet (rejtett hívószám)"},
    {"ltCallRight_allowc", 125, "Zárás"},
    {"gent_Open", 125, "Nyitás"},
    {"gent_Close", 125, "Zárás"},
    {"gent_TStxt", 69, "Periodikus tesztjelentés"},
    {"gent_UsrAdd", 125, "Felhasználó(k) hozzáadva"},
    {"gent_UsrMod", 125, "Felhasználó(k) módosítva"},
    {"gent_UsrDel", 125, "Felhasználó(k) törölve"},
    {"gent_SchAdd", 125, "Belépési séma(k) hozzáadva"},
    {"gent_SchMod", 125, "Belépési séma(k) módosítva"},
    {"gent_SchDel", 125, "Belépési séma(k) törölve"},
    {"gent_HolAdd", 125, "Ünnepnap(ok) hozzáadva"},
    {"gent_HolMod", 125, "Ünnepnap(ok) módosítva"},
    {"gent_HolDel", 125, "Ünnepnap(ok) törölve"},
    {"gent_FscAdd", 125, "Időzített vezérlési séma(k) hozzáadva"},
    {"gent_FscMod", 125, "Időzített vezérlési séma(k) módosítva"},
    {"gent_FscDel", 125, "Időzített vezérlési séma(k) törölve"},
    {"gent_TrtMod", 125, "Személyre szabás módosítva"},
};

// Linear, case-sensitive search over g_Texts; an unknown key gives null, which CheckField reports
// as seNotFound.
const TSimText* FindText(const QString& _Key) {
  for (const TSimText& l_Text : g_Texts)
    if (_Key == QString::fromUtf8(l_Text.Key)) return &l_Text;
  return nullptr;
}

// The weekdays plus "hol"; each becomes a schema field after "name", and Defaults gives each one a
// window.
const QStringList g_Days = {"mon", "tue", "wed", "thu", "fri", "sat", "sun", "hol"};

// Only the exact strings "0" and "1" pass; an empty value fails.
bool IsFlag(const QString& _Value) { return _Value == QLatin1String("0") || _Value == QLatin1String("1"); }

// "HH:MM-HH:MM" with a real hour and minute on both sides.
bool IsWindow(const QString& _Value) {
  // The size and the dash at index 5 fix the layout, and QTime then rejects an hour or minute out
  // of range; "08:00-17:30" passes, and so does "00:00-00:00" because the start is not compared
  // with the end.
  if (_Value.size() != 11 || _Value[5] != QLatin1Char('-')) return false;
  const QString l_Format = QStringLiteral("HH:mm");
  return QTime::fromString(_Value.left(5), l_Format).isValid() && QTime::fromString(_Value.mid(6), l_Format).isValid();
}

// QString::size counts UTF-16 code units, so the limit is in those units.
bool IsName(const QString& _Value, int _MaxLength) { return !_Value.isEmpty() && _Value.size() <= _MaxLength; }

// ";A;B;": names enclosed and separated by ";".
QStringList SchemaNames(const QString& _List, bool* _Ok) {
  *_Ok = true;
  // An empty list is valid and means the user has no schema.
  if (_List.isEmpty()) return {};
  // The size check rejects ";" on its own, which starts and ends with ';' but holds no name.
  if (!_List.startsWith(QLatin1Char(';')) || !_List.endsWith(QLatin1Char(';')) || _List.size() < 3) {
    *_Ok = false;
    return {};
  }
  // ";A;B;" becomes "A;B" and then ["A","B"]; ";A;;B;" yields an empty name, which clears *_Ok,
  // but the names are still returned.
  const QStringList l_Names = _List.mid(1, _List.size() - 2).split(QLatin1Char(';'));
  for (const QString& l_Name : l_Names)
    if (l_Name.isEmpty()) *_Ok = false;
  return l_Names;
}
}  // namespace

TSimDatabase::TSimDatabase() {
  // SCHEMAS and FSCH share "name" and the eight day fields; FSCH also gets o1 and o2.
  QStringList l_Schema = {"name"};
  l_Schema += g_Days;
  // Each entry gives Name, Code, Fields, Keys and empty Rows. LOG has no Code, so ByCode never
  // returns it, and it has no Keys, so FindIndex gives -1 for it. APPIDS is keyed by the pair
  // (uname, appid).
  m_Tables = {
      {"USER", "USR",
       {"name", "phnr", "mphnr", "schem", "master", "callb", "csmsr", "out1", "out2", "ovrm", "ovrt", "ovrs", "ovre",
        "ring", "cam1", "cam2", "pushe"},
       {"name"}, {}},
      {"SCHEMAS", "SCH", l_Schema, {"name"}, {}},
      {"FSCH", "TCN", l_Schema + QStringList{"o1", "o2"}, {"name"}, {}},
      {"HOL", "THL", {"date"}, {"date"}, {}},
      {"LOG", "", {"type", "uname", "eid", "dtime", "desc"}, {}, {}},
      {"TRANSL", "CUS", {"key", "val"}, {"key"}, {}},
      {"APPIDS", "APP", {"uname", "appid", "hwname", "ring", "pushe"}, {"uname", "appid"}, {}},
  };
  // One TLookups per table, matched by position. m_Tables must keep its size after this, because
  // LookupsOf and the returned table pointers depend on its storage.
  m_Lookups.resize(m_Tables.size());
  // Must come after the resize, because Store writes into the TRANSL lookups.
  ResetLocalization();
}

TSimTable* TSimDatabase::ByName(const QString& _Name) {
  for (TSimTable& l_Table : m_Tables)
    if (l_Table.Name == _Name) return &l_Table;
  return nullptr;
}

const TSimTable* TSimDatabase::ByName(const QString& _Name) const {
  // Reuses the non-const search, which only reads.
  return const_cast<TSimDatabase*>(this)->ByName(_Name);
}

TSimTable* TSimDatabase::ByCode(const QString& _Code) {
  // Tables with an empty Code are skipped, so an empty _Code never matches LOG.
  for (TSimTable& l_Table : m_Tables)
    if (!l_Table.Code.isEmpty() && l_Table.Code == _Code) return &l_Table;
  return nullptr;
}

std::vector<const TSimTable*> TSimDatabase::Tables() const {
  std::vector<const TSimTable*> l_Tables;
  for (const TSimTable& l_Table : m_Tables) l_Tables.push_back(&l_Table);
  return l_Tables;
}

// USER and APPIDS scale with m_MaxUsers; with 1000 users, APPIDS holds 10000. The fallback case,
// TRANSL, holds one row per localisation text.
int TSimDatabase::Capacity(const TSimTable& _Table) const {
  if (_Table.Name == QLatin1String("USER")) return m_MaxUsers;
  if (_Table.Name == QLatin1String("SCHEMAS")) return 50;
  if (_Table.Name == QLatin1String("FSCH")) return 10;
  if (_Table.Name == QLatin1String("HOL")) return MaxHolidays();
  if (_Table.Name == QLatin1String("APPIDS")) return 10 * m_MaxUsers;
  if (_Table.Name == QLatin1String("LOG")) return MaxEvents();
  return static_cast<int>(std::size(g_Texts));
}

QString TSimDatabase::ResultField(const TSimTable& _Table) {
  return _Table.Name == QLatin1String("LOG") ? QStringLiteral("desc") : QString();
}

// Every field starts as an empty string, and then per-table defaults apply: a user gets role "U"
// and "0" for each flag.
TSimRecord TSimDatabase::Defaults(const TSimTable& _Table) const {
  TSimRecord l_Record;
  for (const QString& l_Field : _Table.Fields) l_Record.insert(l_Field, QString());
  if (_Table.Name == QLatin1String("USER")) {
    l_Record["master"] = QStringLiteral("U");
    for (const char* l_Flag : {"callb", "csmsr", "out1", "out2", "ring", "cam1", "cam2", "pushe"})
      l_Record[QString::fromLatin1(l_Flag)] = QStringLiteral("0");
  } else if (_Table.Name == QLatin1String("SCHEMAS") || _Table.Name == QLatin1String("FSCH")) {
    // A new access schema admits all day; a new timed-control schema switches nothing.
    const bool l_Access = _Table.Name == QLatin1String("SCHEMAS");
    // A new SCHEMAS row covers the whole day on every day; a new FSCH row gets a zero-length
    // window.
    for (const QString& l_Day : g_Days) l_Record[l_Day] = l_Access ? QStringLiteral("00:00-23:59") : QStringLiteral("00:00-00:00");
    if (!l_Access) l_Record["o1"] = l_Record["o2"] = QStringLiteral("0");
  } else if (_Table.Name == QLatin1String("APPIDS")) {
    l_Record["ring"] = l_Record["pushe"] = QStringLiteral("0");
  }
  return l_Record;
}

// An unknown field gives seSyntax before any value check. '<' and '>' are refused in every table,
// because Line encloses each value in them.
TSimError TSimDatabase::CheckField(const TSimTable& _Table, const QString& _Field, const QString& _Value) const {
  if (!_Table.Fields.contains(_Field)) return seSyntax;
  if (_Value.contains(QLatin1Char('<')) || _Value.contains(QLatin1Char('>'))) return seBadValue;
  bool l_Ok = true;
  if (_Table.Name == QLatin1String("USER")) {
    if (_Field == QLatin1String("name")) l_Ok = IsName(_Value, 40);
    else if (_Field == QLatin1String("phnr")) l_Ok = SimIsPhoneNumber(_Value);
    else if (_Field == QLatin1String("mphnr") || _Field == QLatin1String("ovrm")) l_Ok = _Value.size() <= 20;
    else if (_Field == QLatin1String("schem")) {
      // The list must be well formed and at most 255 characters long, and every name must exist in
      // SCHEMAS, compared case-insensitively. An unknown name gives seNotFound rather than
      // seBadValue.
      const QStringList l_Names = SchemaNames(_Value, &l_Ok);
      if (l_Ok && _Value.size() > 255) l_Ok = false;
      if (l_Ok) {
        const TSimTable& l_Schemas = *ByName(QStringLiteral("SCHEMAS"));
        for (const QString& l_Name : l_Names) {
          const bool l_Known = std::any_of(l_Schemas.Rows.begin(), l_Schemas.Rows.end(), [&](const auto& l_Row) {
            return l_Row.second.value("name").compare(l_Name, Qt::CaseInsensitive) == 0;
          });
          if (!l_Known) return seNotFound;
        }
      }
    } else if (_Field == QLatin1String("master")) l_Ok = _Value == "U" || _Value == "M" || _Value == "A";
    else if (_Field == QLatin1String("ovrt")) l_Ok = _Value.isEmpty() || _Value == "A" || _Value == "D";
    else if (_Field == QLatin1String("ovrs") || _Field == QLatin1String("ovre")) l_Ok = _Value.isEmpty() || SimIsDateTime(_Value);
    else l_Ok = IsFlag(_Value);
  } else if (_Table.Name == QLatin1String("SCHEMAS") || _Table.Name == QLatin1String("FSCH")) {
    // In SCHEMAS and FSCH, any field other than name, o1 and o2 is a day, so it must be an
    // "HH:MM-HH:MM" window.
    if (_Field == QLatin1String("name")) l_Ok = IsName(_Value, 15);
    else if (_Field == QLatin1String("o1") || _Field == QLatin1String("o2")) l_Ok = IsFlag(_Value);
    else l_Ok = IsWindow(_Value);
  } else if (_Table.Name == QLatin1String("HOL")) {
    // HOL has only "date": exactly ten characters in "yyyy.MM.dd" form that make a real calendar
    // date.
    l_Ok = _Value.size() == 10 && QDate::fromString(_Value, QStringLiteral("yyyy.MM.dd")).isValid();
  } else if (_Table.Name == QLatin1String("APPIDS")) {
    if (_Field == QLatin1String("uname") || _Field == QLatin1String("appid")) l_Ok = IsName(_Value, 40);
    else if (_Field == QLatin1String("hwname")) l_Ok = _Value.size() <= 40;
    else l_Ok = IsFlag(_Value);
  } else if (_Table.Name == QLatin1String("TRANSL")) {
    // Only the key's existence is checked here. The length of "val" depends on the key, so
    // CheckRecord checks it once the whole record is known.
    if (_Field == QLatin1String("key")) return FindText(_Value) ? seNone : seNotFound;
  }
  return l_Ok ? seNone : seBadValue;
}

// _Self is the slot of the record being modified, or -1 for a new one, so a modified record never
// counts as its own duplicate.
TSimError TSimDatabase::CheckRecord(const TSimTable& _Table, const TSimRecord& _Record, int _Self) const {
  // Checks every field of the merged record, defaults included, and stops at the first error.
  for (auto l_It = _Record.begin(); l_It != _Record.end(); ++l_It)
    if (const TSimError l_Error = CheckField(_Table, l_It.key(), l_It.value())) return l_Error;
  if (_Table.Name == QLatin1String("TRANSL")) {
    const TSimText* l_Text = FindText(_Record.value("key"));
    // The limit comes from the key's entry: a 70-character "val" for gent_TStxt, whose limit is
    // 69, gives seBadValue.
    if (_Record.value("val").size() > l_Text->Length) return seBadValue;
  }
  if (_Table.Name == QLatin1String("APPIDS")) {
    // An app ID must belong to an existing user, found through the USER name key.
    TSimRecord l_Owner;
    l_Owner["name"] = _Record.value("uname");
    if (FindIndex(*ByName(QStringLiteral("USER")), l_Owner) < 0) return seNotFound;
  }
  // Keys and phone numbers are unique (names compare exactly).
  TSimRecord l_Key;
  // For a table without keys, FindIndex gives -1 and the duplicate test below never fires.
  for (const QString& l_Field : _Table.Keys) l_Key[l_Field] = _Record.value(l_Field);
  const int l_Existing = FindIndex(_Table, l_Key);
  if (!_Table.Keys.isEmpty() && l_Existing >= 0 && l_Existing != _Self) return seDuplicate;
  if (_Table.Name == QLatin1String("USER") && !_Record.value("phnr").isEmpty()) {
    // Phone numbers are unique across users. Empty numbers are never indexed, so any number of
    // users may have none.
    const int l_Holder = LookupsOf(_Table).Phones.value(_Record.value("phnr"), -1);
    if (l_Holder >= 0 && l_Holder != _Self) return seDuplicate;
  }
  return seNone;
}

// A hash lookup on the key values in Keys order; a key field missing from _Key counts as an empty
// string.
int TSimDatabase::FindIndex(const TSimTable& _Table, const TSimRecord& _Key) const {
  if (_Table.Keys.isEmpty()) return -1;
  return LookupsOf(_Table).Keys.value(KeyOf(_Table, _Key), -1);
}

// Walks up from the cached cursor past consecutive occupied slots: with rows 0, 1, 2 and 5 and a
// cursor of 0, it returns 3 and remembers 3. Forget moves the cursor back down when a lower slot
// empties.
int TSimDatabase::FreeIndex(const TSimTable& _Table) {
  int& l_Free = LookupsOf(_Table).FreeFrom;
  for (auto l_It = _Table.Rows.lower_bound(l_Free); l_It != _Table.Rows.end() && l_It->first == l_Free; ++l_It) ++l_Free;
  return l_Free;
}

TSimDatabase::TLookups& TSimDatabase::LookupsOf(const TSimTable& _Table) {
  // The table's position comes from pointer arithmetic, so _Table must be an element of m_Tables,
  // not a copy.
  return m_Lookups[static_cast<size_t>(&_Table - m_Tables.data())];
}

const TSimDatabase::TLookups& TSimDatabase::LookupsOf(const TSimTable& _Table) const {
  return m_Lookups[static_cast<size_t>(&_Table - m_Tables.data())];
}

// For APPIDS this gives {uname, appid}, the same order FindIndex builds from a key record.
QStringList TSimDatabase::KeyOf(const TSimTable& _Table, const TSimRecord& _Record) {
  QStringList l_Key;
  l_Key.reserve(_Table.Keys.size());
  for (const QString& l_Field : _Table.Keys) l_Key.append(_Record.value(l_Field));
  return l_Key;
}

// Forget runs first, so an overwrite drops the old record's key, phone and app count before the
// new ones go in; otherwise a renamed record would stay findable under its old key.
void TSimDatabase::Store(TSimTable& _Table, int _Index, const TSimRecord& _Record) {
  Forget(_Table, _Index);
  _Table.Rows[_Index] = _Record;
  TLookups& l_Lookups = LookupsOf(_Table);
  if (!_Table.Keys.isEmpty()) l_Lookups.Keys.insert(KeyOf(_Table, _Record), _Index);
  if (_Table.Name == QLatin1String("USER") && !_Record.value("phnr").isEmpty()) l_Lookups.Phones.insert(_Record.value("phnr"), _Index);
  // The count per user name backs Add's limit of ten app IDs per user.
  if (_Table.Name == QLatin1String("APPIDS")) ++l_Lookups.AppidsOfUser[_Record.value("uname")];
}

// Forget reads the record, so it has to run before the row is erased.
void TSimDatabase::Erase(TSimTable& _Table, int _Index) {
  Forget(_Table, _Index);
  _Table.Rows.erase(_Index);
}

// Takes the record in slot _Index, if any, out of the lookups.
void TSimDatabase::Forget(TSimTable& _Table, int _Index) {
  const auto l_It = _Table.Rows.find(_Index);
  if (l_It == _Table.Rows.end()) return;
  const TSimRecord& l_Record = l_It->second;
  TLookups& l_Lookups = LookupsOf(_Table);
  // A freed slot below the cursor becomes the next one FreeIndex returns.
  l_Lookups.FreeFrom = std::min(l_Lookups.FreeFrom, _Index);
  if (!_Table.Keys.isEmpty()) l_Lookups.Keys.remove(KeyOf(_Table, l_Record));
  // An empty phone number was never indexed, so removing it changes nothing.
  if (_Table.Name == QLatin1String("USER")) l_Lookups.Phones.remove(l_Record.value("phnr"));
  if (_Table.Name == QLatin1String("APPIDS")) {
    const QString l_User = l_Record.value("uname");
    // When a user's count reaches zero, the entry is removed, so the hash holds only users that
    // still have app IDs.
    if (--l_Lookups.AppidsOfUser[l_User] <= 0) l_Lookups.AppidsOfUser.remove(l_User);
  }
}

void TSimDatabase::Clear(TSimTable& _Table) {
  _Table.Rows.clear();
  // Also resets FreeFrom to 0, matching the now empty Rows.
  LookupsOf(_Table) = TLookups();
}

// Scans every user's schem list, comparing case-insensitively, as CheckField does when it resolves
// the names.
bool TSimDatabase::SchemaInUse(const QString& _Name) const {
  bool l_Ok = true;
  for (const auto& l_Row : ByName(QStringLiteral("USER"))->Rows)
    for (const QString& l_Used : SchemaNames(l_Row.second.value("schem"), &l_Ok))
      if (l_Used.compare(_Name, Qt::CaseInsensitive) == 0) return true;
  return false;
}

TSimError TSimDatabase::Add(TSimTable& _Table, const TSimRecord& _Groups, int _Index) {
  // Order of checks: TRANSL refuses adds; unknown fields give seSyntax; every key field must be
  // given explicitly; the record is validated; then come the capacity, the per-user limit and the
  // slot check. A bad record in a full table therefore reports its field error.
  if (_Table.Name == QLatin1String("TRANSL")) return seUnknownCommand;
  TSimRecord l_Record = Defaults(_Table);
  for (auto l_It = _Groups.begin(); l_It != _Groups.end(); ++l_It) {
    if (!_Table.Fields.contains(l_It.key())) return seSyntax;
    l_Record[l_It.key()] = l_It.value();
  }
  for (const QString& l_Key : _Table.Keys)
    if (!_Groups.contains(l_Key)) return seSyntax;
  if (const TSimError l_Error = CheckRecord(_Table, l_Record, -1)) return l_Error;
  if (static_cast<int>(_Table.Rows.size()) >= Capacity(_Table)) return seCapacity;
  if (_Table.Name == QLatin1String("APPIDS") && LookupsOf(_Table).AppidsOfUser.value(l_Record.value("uname")) >= 10)
    return seCapacity;
  // An explicit slot, as used by seeding, must be free; -1 takes the lowest free slot.
  if (_Index >= 0 && _Table.Rows.count(_Index)) return seDuplicate;
  Store(_Table, _Index >= 0 ? _Index : FreeIndex(_Table), l_Record);
  return seNone;
}

TSimError TSimDatabase::Modify(TSimTable& _Table, const TSimRecord& _Key, const TSimRecord& _Changes) {
  // _Key must hold exactly the key fields. For LOG, which has no keys, any field gives seSyntax,
  // and an empty key gives seNotFound.
  for (const QString& l_Key : _Table.Keys)
    if (!_Key.contains(l_Key)) return seSyntax;
  for (auto l_It = _Key.begin(); l_It != _Key.end(); ++l_It)
    if (!_Table.Keys.contains(l_It.key())) return seSyntax;
  const int l_Index = FindIndex(_Table, _Key);
  if (l_Index < 0) return seNotFound;
  // Changes are applied to a copy, so a failed check leaves the stored record as it was.
  TSimRecord l_Record = _Table.Rows[l_Index];
  const TSimRecord l_Before = l_Record;
  for (auto l_It = _Changes.begin(); l_It != _Changes.end(); ++l_It) {
    if (!_Table.Fields.contains(l_It.key())) return seSyntax;
    l_Record[l_It.key()] = l_It.value();
  }
  if (const TSimError l_Error = CheckRecord(_Table, l_Record, l_Index)) return l_Error;
  const QString l_OldName = l_Before.value("name");
  // Only tables keyed by "name" (USER, SCHEMAS, FSCH) can be renamed.
  const bool l_Renamed = _Table.Keys.contains("name") && l_Record.value("name") != l_OldName;
  // Renaming a schema that some user lists is refused; an FSCH rename has no such check.
  if (l_Renamed && _Table.Name == QLatin1String("SCHEMAS") && SchemaInUse(l_OldName)) return seInUse;
  Store(_Table, l_Index, l_Record);
  // A renamed user's app IDs are collected first and then rewritten. Each Store re-keys the app
  // under (new name, appid) and moves its count in AppidsOfUser.
  if (l_Renamed && _Table.Name == QLatin1String("USER")) {
    TSimTable& l_Apps = *ByName(QStringLiteral("APPIDS"));
    std::vector<std::pair<int, TSimRecord>> l_Renamed;
    for (const auto& [l_AppIndex, l_App] : l_Apps.Rows)
      if (l_App.value("uname") == l_OldName) l_Renamed.emplace_back(l_AppIndex, l_App);
    for (auto& [l_AppIndex, l_App] : l_Renamed) {
      l_App["uname"] = l_Record.value("name");
      Store(l_Apps, l_AppIndex, l_App);
    }
  }
  return seNone;
}

TSimError TSimDatabase::Delete(TSimTable& _Table, const TSimRecord& _Key) {
  // Same key rules as Modify. TRANSL rows cannot be deleted, only changed or reset through
  // ResetLocalization.
  if (_Table.Name == QLatin1String("TRANSL")) return seUnknownCommand;
  for (const QString& l_Key : _Table.Keys)
    if (!_Key.contains(l_Key)) return seSyntax;
  for (auto l_It = _Key.begin(); l_It != _Key.end(); ++l_It)
    if (!_Table.Keys.contains(l_It.key())) return seSyntax;
  const int l_Index = FindIndex(_Table, _Key);
  if (l_Index < 0) return seNotFound;
  const TSimRecord l_Record = _Table.Rows[l_Index];
  // A schema that any user lists is kept, and the result is seInUse.
  if (_Table.Name == QLatin1String("SCHEMAS") && SchemaInUse(l_Record.value("name"))) return seInUse;
  // l_Record is a copy, so the user's name is still available after the row is gone.
  Erase(_Table, l_Index);
  // A user's app IDs go with the user.
  if (_Table.Name == QLatin1String("USER")) {
    TSimTable& l_Apps = *ByName(QStringLiteral("APPIDS"));
    std::vector<int> l_Gone;
    for (const auto& [l_AppIndex, l_App] : l_Apps.Rows)
      if (l_App.value("uname") == l_Record.value("name")) l_Gone.push_back(l_AppIndex);
    // Slots are collected before erasing, so the map is not changed while it is being iterated.
    for (const int l_AppIndex : l_Gone) Erase(l_Apps, l_AppIndex);
  }
  return seNone;
}

TSimError TSimDatabase::Reset(TSimTable& _Table) {
  if (_Table.Name == QLatin1String("TRANSL")) return seUnknownCommand;
  // One schema still in use blocks the whole reset, and nothing is cleared.
  if (_Table.Name == QLatin1String("SCHEMAS")) {
    for (const auto& l_Row : _Table.Rows)
      if (SchemaInUse(l_Row.second.value("name"))) return seInUse;
  }
  Clear(_Table);
  // Resetting users also clears every app ID, just as Delete removes a single user's app IDs.
  if (_Table.Name == QLatin1String("USER")) Clear(*ByName(QStringLiteral("APPIDS")));
  return seNone;
}

QByteArray TSimDatabase::Line(const TSimTable& _Table, int _Index) const {
  // at() throws for an empty slot, so _Index must hold a record. Slot 3 of USER gives "<3>"
  // followed by one "<value>" per field in Fields order.
  const TSimRecord& l_Record = _Table.Rows.at(_Index);
  QString l_Line = QLatin1Char('<') + QString::number(_Index) + QLatin1Char('>');
  for (const QString& l_Field : _Table.Fields) l_Line += QLatin1Char('<') + l_Record.value(l_Field) + QLatin1Char('>');
  return l_Line.toUtf8();
}

QList<QByteArray> TSimDatabase::Window(const TSimTable& _Table, const TSimFilter& _Filter, int _First, int _Count) const {
  QList<QByteArray> l_Lines;
  // Starts at the first occupied slot at or after _First, skipping gaps. Records that fail the
  // filter do not count toward _Count.
  for (auto l_It = _Table.Rows.lower_bound(_First); l_It != _Table.Rows.end() && l_Lines.size() < _Count; ++l_It)
    if (_Filter.Matches(l_It->second)) l_Lines.append(Line(_Table, l_It->first));
  return l_Lines;
}

void TSimDatabase::ResetLocalization() {
  TSimTable& l_Table = *ByName(QStringLiteral("TRANSL"));
  // Clear drops the old values and lookups; the texts then fill slots 0 upward in g_Texts order.
  Clear(l_Table);
  int l_Index = 0;
  for (const TSimText& l_Text : g_Texts)
    Store(l_Table, l_Index++, TSimRecord{{"key", QString::fromUtf8(l_Text.Key)}, {"val", QString::fromUtf8(l_Text.Text)}});
}

void TSimDatabase::AddEvent(const TSimRecord& _Event, int _Index) {
  TSimTable& l_Log = *ByName(QStringLiteral("LOG"));
  // A full log, at 5000 entries, loses its lowest-numbered entry before the new one goes in.
  if (static_cast<int>(l_Log.Rows.size()) >= MaxEvents()) Erase(l_Log, l_Log.Rows.begin()->first);
  // Event numbers only grow, so a full log keeps its order.
  const int l_Next = l_Log.Rows.empty() ? 0 : l_Log.Rows.rbegin()->first + 1;
  // If the last number is 41, a _Index of -1 or 10 gives 42, and a _Index of 100 gives 100.
  const int l_Index = std::max(l_Next, _Index);
  TSimRecord l_Event = Defaults(l_Log);
  for (auto l_It = _Event.begin(); l_It != _Event.end(); ++l_It)
    if (l_Log.Fields.contains(l_It.key())) l_Event[l_It.key()] = l_It.value();
  Store(l_Log, l_Index, l_Event);
}
