/*
 * Simulates the module's text command interpreter. Execute trims and logs a request, and Dispatch
 * sends it by prefix to Property (read or write a setting), Command (lock, permission, table
 * edits), Count (row count) or RecordWindow (paged record reads). Each of these returns reply text
 * built by SimOk or SimError. The public methods after the constructor take m_Mutex (the
 * one-argument Execute through the two-argument one), and the helpers they call, including
 * SetSettingLocked and ModuleTimeLocked, run with it already held. Once one source locks, changes
 * from any other source are refused until it unlocks or the lock ages out. Test helpers seed rows,
 * inject errors per key or command and read state back.
 */
#include "module-sim/ModuleSim.h"

#include <QRegularExpression>

#include "base/Clock.h"

namespace {
// Only the newest 64 trimmed requests are kept for LastRequests; the oldest is dropped first.
constexpr int g_MaxLastRequests = 64;
// A lock left behind by a program that went away does not block the other link forever.
constexpr qint64 g_LockLifetimeMs = 5 * 60 * 1000;
// A stamp in this format is always 20 characters, which the DateTime:NowStr setter checks.
const QString g_TimeFormat = QStringLiteral("yyyy.MM.dd. HH:mm:ss");

// "<k=v><k=v>…" with at most one "*" (only when _Star is given: it gets the groups after it).
bool ParseGroups(const QString& _Text, TSimRecord& _Groups, TSimRecord* _Star) {
  TSimRecord* l_Target = &_Groups;
  bool l_SeenStar = false;
  qsizetype l_Pos = 0;
  while (l_Pos < _Text.size()) {
    if (_Text[l_Pos] == QLatin1Char('*')) {
      // A '*' is refused when no _Star was given, and a second '*' is always refused.
      if (!_Star || l_SeenStar) return false;
      l_SeenStar = true;
      l_Target = _Star;
      ++l_Pos;
      continue;
    }
    if (_Text[l_Pos] != QLatin1Char('<')) return false;
    const qsizetype l_End = _Text.indexOf(QLatin1Char('>'), l_Pos);
    if (l_End < 0) return false;
    const QString l_Group = _Text.mid(l_Pos + 1, l_End - l_Pos - 1);
    const qsizetype l_Equal = l_Group.indexOf(QLatin1Char('='));
    // l_Equal <= 0 rejects both a group with no '=' and one with an empty field name.
    if (l_Equal <= 0 || l_Group.contains(QLatin1Char('<'))) return false;
    const QString l_Field = l_Group.left(l_Equal);
    // A field may appear once in each target, so it can appear once before the star and once after
    // it.
    if (l_Target->contains(l_Field)) return false;
    l_Target->insert(l_Field, l_Group.mid(l_Equal + 1));
    l_Pos = l_End + 1;
  }
  // With _Star, text lacking a '*' fails. "<k=a>*" passes with no changes.
  return !_Star || l_SeenStar;
}

bool IsEmailAddress(const QString& _Text) {
  const qsizetype l_At = _Text.indexOf(QLatin1Char('@'));
  return l_At > 0 && _Text.indexOf(QLatin1Char('.'), l_At) > l_At + 1 && !_Text.endsWith(QLatin1Char('.')) &&
         _Text.size() <= 128 && !_Text.contains(QLatin1Char(' '));
}
}  // namespace

QByteArray SimOk(const QByteArray& _Text) { return _Text + "\r\nOK\r\n"; }

// SimError(5) gives "\r\nERROR(5)\r\n".
QByteArray SimError(int _Code) { return "\r\nERROR(" + QByteArray::number(_Code) + ")\r\n"; }

TModuleSim::TModuleSim(const QString& _UID) : m_UID(_UID), m_StartedAt(TClock::Elapsed()) {}

// Requests given without a source count as coming from USB.
QByteArray TModuleSim::Execute(const QString& _Request) { return Execute(_Request, ssUSB); }

QByteArray TModuleSim::Execute(const QString& _Request, TSimSource _Source) {
  std::lock_guard l_Lock(m_Mutex);
  QString l_Text = _Request;
  while (l_Text.endsWith(QLatin1Char('\n')) || l_Text.endsWith(QLatin1Char('\r'))) l_Text.chop(1);
  ++m_RequestCount;
  m_LastRequests.push_back(l_Text);
  if (m_LastRequests.size() > g_MaxLastRequests) m_LastRequests.pop_front();
  return Dispatch(l_Text, _Source);
}

// The prefixes are tested in this order, and only the text after the prefix is passed on. Text
// that matches no prefix but contains "::[+" is treated as a record window request.
QByteArray TModuleSim::Dispatch(const QString& _Text, TSimSource _Source) {
  if (_Text.startsWith(QLatin1String("PROP => "))) return Property(_Text.mid(8), _Source);
  if (_Text.startsWith(QLatin1String("VN => "))) return Command(_Text.mid(6), _Source);
  if (_Text.startsWith(QLatin1String("TAB => "))) return Count(_Text.mid(7));
  if (_Text.contains(QLatin1String("::[+"))) return RecordWindow(_Text);
  return SimError(seUnknownCommand);
}

// True only while a lock younger than g_LockLifetimeMs is held by a different source. The locking
// source itself is never refused.
bool TModuleSim::ChangeRefused(TSimSource _Source) const {
  return m_Locked && m_LockedBy != _Source && TClock::Elapsed() - m_LockedAt < g_LockLifetimeMs;
}

QByteArray TModuleSim::Property(const QString& _Text, TSimSource _Source) {
  const qsizetype l_Equal = _Text.indexOf(QLatin1Char('='));
  // The key being named: "A:B?" and "A:B=1" both give "A:B", so an injected key error answers
  // reads and writes alike before any syntax check.
  const QString l_Named = l_Equal < 0 ? _Text.chopped(_Text.endsWith(QLatin1Char('?')) ? 1 : 0) : _Text.left(l_Equal);
  if (const int l_KeyError = m_KeyErrors.value(l_Named, 0)) return SimError(l_KeyError);
  if (l_Equal < 0) {
    // Without '=', a read must end in '?'.
    if (!_Text.endsWith(QLatin1Char('?'))) return SimError(seSyntax);
    const QString l_Key = _Text.chopped(1);
    QString l_Value;
    // These four keys come from the module's own state instead of m_Settings.
    if (l_Key == QLatin1String("GATE:UID")) {
      l_Value = m_UID;
    } else if (l_Key == QLatin1String("VNP:UMAX")) {
      l_Value = QString::number(m_Database.MaxUsers());
    } else if (l_Key == QLatin1String("DateTime:NowStr")) {
      l_Value = ModuleTimeLocked().toString(g_TimeFormat);
    } else if (l_Key == QLatin1String("GATE:TMAIL")) {
      l_Value = m_TestMail;
    } else {
      const TSimKey* l_Def = TSimSettings::Find(l_Key);
      if (!l_Def) return SimError(seUnknownKey);
      // Unknown keys and write-only keys cannot be read. A successful read echoes "key=value".
      if (l_Def->Access == kaWriteOnly) return SimError(seAccess);
      l_Value = m_Settings.Value(l_Key);
    }
    return SimOk((l_Key + QLatin1Char('=') + l_Value).toUtf8());
  }
  const QString l_Key = _Text.left(l_Equal);
  // Text such as "=5" has an empty key.
  if (l_Key.isEmpty()) return SimError(seSyntax);
  // Only writes check the lock, so reads still work while another source holds it.
  if (ChangeRefused(_Source)) return SimError(seLocked);
  const TSimError l_Error = SetSettingLocked(l_Key, _Text.mid(l_Equal + 1));
  return l_Error == seNone ? SimOk() : SimError(l_Error);
}

TSimError TModuleSim::SetSettingLocked(const QString& _Key, const QString& _Value) {
  // The UID is read-only here. It is reported from m_UID, never from m_Settings.
  if (_Key == QLatin1String("GATE:UID")) return seAccess;
  if (_Key == QLatin1String("VNP:UMAX")) {
    // The capacity is the hardware's: a restore may send it back, but cannot change it.
    return _Value == QLatin1String("20") || _Value == QLatin1String("1000") ? seNone : seBadValue;
  }
  if (_Key == QLatin1String("DateTime:NowStr")) {
    // "<date format>|yyyy.MM.dd. HH:mm:ss" in UTC; the module keeps local time by its zone.
    const QString l_Stamp = _Value.section(QLatin1Char('|'), -1);
    QDateTime l_Utc = QDateTime::fromString(l_Stamp, g_TimeFormat);
    if (!l_Utc.isValid() || l_Stamp.size() != 20) return seBadValue;
    l_Utc.setTimeSpec(Qt::UTC);
    // Only the difference from the host's current UTC time is stored. For example, a stamp one
    // hour ahead gives 3600000.
    m_ClockOffsetMs = TClock::Now().toUTC().msecsTo(l_Utc);
    return seNone;
  }
  if (_Key == QLatin1String("GATE:TMAIL")) {
    if (!IsEmailAddress(_Value)) return seBadValue;
    m_TestMail = _Value;
    // Every accepted set counts, even when the address is unchanged.
    ++m_TestMails;
    return seNone;
  }
  // A key is stored only when Check returns no error.
  if (const TSimError l_Error = m_Settings.Check(_Key, _Value)) return l_Error;
  m_Settings.Store(_Key, _Value);
  return seNone;
}

QByteArray TModuleSim::Command(const QString& _Text, TSimSource _Source) {
  // PERM? is answered even while another source holds the lock.
  if (_Text == QLatin1String("PERM?")) return SimOk(("PERM=" + m_Permission).toUtf8());
  if (_Text == QLatin1String("LCK") || _Text == QLatin1String("UNLCK")) {
    // The locking source may re-lock or unlock. Both commands record the source and restart the
    // lock's age.
    if (ChangeRefused(_Source)) return SimError(seLocked);
    m_Locked = _Text == QLatin1String("LCK");
    m_LockedBy = _Source;
    m_LockedAt = TClock::Elapsed();
    return SimOk();
  }
  // The lock is checked before any injected command error, so a refused command never reports its
  // injected error.
  if (ChangeRefused(_Source)) return SimError(seLocked);
  // Injected errors match the whole command text.
  if (const int l_CommandError = m_CommandErrors.value(_Text, 0)) return SimError(l_CommandError);
  if (_Text == QLatin1String("DGDRV")) {
    // DGDRV blanks these three settings.
    for (const char* l_Key : {"GDRV:DEVID.VAL", "GDRV:RTOK.VAL", "GDRV:ATOK.VAL"}) m_Settings.Store(QString::fromLatin1(l_Key), {});
    return SimOk();
  }
  // Commands take the form "<code>.<op>[:<groups>]". For example, "T.DEL:<name=x>" gives code "T",
  // operation "DEL" and groups "<name=x>". l_Dot <= 0 rejects a missing or leading dot.
  const qsizetype l_Dot = _Text.indexOf(QLatin1Char('.'));
  if (l_Dot <= 0) return SimError(seUnknownCommand);
  TSimTable* l_Table = m_Database.ByCode(_Text.left(l_Dot));
  if (!l_Table) return SimError(seUnknownTable);
  // The colon is searched for only after the dot.
  const qsizetype l_Colon = _Text.indexOf(QLatin1Char(':'), l_Dot);
  const QString l_Operation = _Text.mid(l_Dot + 1, l_Colon < 0 ? -1 : l_Colon - l_Dot - 1);
  const QString l_Groups = l_Colon < 0 ? QString() : _Text.mid(l_Colon + 1);

  // Operations matched by none of the branches below keep seUnknownCommand.
  TSimError l_Error = seUnknownCommand;
  if (l_Operation == QLatin1String("RESET")) {
    // RESET must not carry groups.
    l_Error = l_Colon < 0 ? m_Database.Reset(*l_Table) : seSyntax;
  } else if (l_Operation == QLatin1String("ADD") || l_Operation == QLatin1String("ADDR")) {
    // "R" asks for the fast add the program uses in bulk imports; the checks are the same.
    TSimRecord l_Record;
    l_Error = l_Colon >= 0 && ParseGroups(l_Groups, l_Record, nullptr) ? m_Database.Add(*l_Table, l_Record) : seSyntax;
  } else if (l_Operation == QLatin1String("MOD")) {
    // For MOD, the groups before '*' select the row and those after it are the changes.
    TSimRecord l_Key, l_Changes;
    l_Error = l_Colon >= 0 && ParseGroups(l_Groups, l_Key, &l_Changes) ? m_Database.Modify(*l_Table, l_Key, l_Changes)
                                                                      : seSyntax;
  } else if (l_Operation == QLatin1String("DEL")) {
    TSimRecord l_Key;
    l_Error = l_Colon >= 0 && ParseGroups(l_Groups, l_Key, nullptr) ? m_Database.Delete(*l_Table, l_Key) : seSyntax;
  }
  return l_Error == seNone ? SimOk() : SimError(l_Error);
}

QByteArray TModuleSim::Count(const QString& _Text) {
  // Only this exact form is accepted, with an uppercase table name. The reply is "valid=<row
  // count>".
  static const QRegularExpression l_Pattern(QStringLiteral("^([A-Z]+)<00>STAT<==>valid=V$"));
  const QRegularExpressionMatch l_Match = l_Pattern.match(_Text);
  if (!l_Match.hasMatch()) return SimError(seSyntax);
  const TSimTable* l_Table = m_Database.ByName(l_Match.captured(1));
  if (!l_Table) return SimError(seUnknownTable);
  return SimOk("valid=" + QByteArray::number(static_cast<qulonglong>(l_Table->Rows.size())));
}

QByteArray TModuleSim::RecordWindow(const QString& _Text) {
  // The request form is "<table>::<filter>::[+<first>,<count>]::{...}". Each number has at most 9
  // digits, so toInt cannot overflow.
  static const QRegularExpression l_Tail(QStringLiteral("::\\[\\+(\\d{1,9}),(\\d{1,9})\\]::\\{<__INDEXL\\(\\)\\?><\\(\\)\\?>\\}$"));
  const qsizetype l_First = _Text.indexOf(QLatin1String("::"));
  const QRegularExpressionMatch l_Match = l_Tail.match(_Text);
  // l_First <= 0 rejects an empty table name. The tail must not begin before the first "::".
  if (l_First <= 0 || !l_Match.hasMatch() || l_Match.capturedStart() < l_First) return SimError(seSyntax);
  const TSimTable* l_Table = m_Database.ByName(_Text.left(l_First));
  if (!l_Table) return SimError(seUnknownTable);
  // In "USER::[+0,10]::{...}" the tail starts at the first "::", so the filter is empty. In
  // "USER::<x>::[+0,10]..." the filter is "<x>".
  const QString l_FilterText =
      l_Match.capturedStart() == l_First ? QString() : _Text.mid(l_First + 2, l_Match.capturedStart() - l_First - 2);
  TSimFilter l_Filter;
  if (const TSimError l_Error = l_Filter.Parse(l_FilterText, l_Table->Fields, TSimDatabase::ResultField(*l_Table)))
    return SimError(l_Error);
  QByteArray l_Reply;
  // The stuck index fault always reads from row 0, whatever first index was asked for.
  const int l_FirstIndex = m_StuckRecordIndex ? 0 : l_Match.captured(1).toInt();
  for (const QByteArray& l_Line : m_Database.Window(*l_Table, l_Filter, l_FirstIndex, l_Match.captured(2).toInt()))
    l_Reply += l_Line + "\r\n";
  return SimOk(l_Reply);
}

QString TModuleSim::UID() const {
  std::lock_guard l_Lock(m_Mutex);
  return m_UID;
}

int TModuleSim::Level() const {
  std::lock_guard l_Lock(m_Mutex);
  return m_Database.MaxUsers();
}

void TModuleSim::SetLevel(int _MaxUsers) {
  std::lock_guard l_Lock(m_Mutex);
  // Any value up to 20 gives 20, and anything larger gives 1000. For example, 50 gives 1000.
  m_Database.SetMaxUsers(_MaxUsers <= 20 ? 20 : 1000);
}

QString TModuleSim::Setting(const QString& _Key) const {
  std::lock_guard l_Lock(m_Mutex);
  if (_Key == QLatin1String("GATE:UID")) return m_UID;
  if (_Key == QLatin1String("VNP:UMAX")) return QString::number(m_Database.MaxUsers());
  return m_Settings.Value(_Key);
}

TSimError TModuleSim::SetSetting(const QString& _Key, const QString& _Value) {
  std::lock_guard l_Lock(m_Mutex);
  // Unlike a Property write, this bypasses the lock and injected key errors.
  return SetSettingLocked(_Key, _Value);
}

int TModuleSim::RecordCount(const QString& _Table) const {
  std::lock_guard l_Lock(m_Mutex);
  const TSimTable* l_Table = m_Database.ByName(_Table);
  // -1 marks an unknown table, so it cannot be mistaken for an empty one.
  return l_Table ? static_cast<int>(l_Table->Rows.size()) : -1;
}

QStringList TModuleSim::RecordLines(const QString& _Table) const {
  std::lock_guard l_Lock(m_Mutex);
  QStringList l_Lines;
  if (const TSimTable* l_Table = m_Database.ByName(_Table))
    for (const auto& l_Row : l_Table->Rows) l_Lines.append(QString::fromUtf8(m_Database.Line(*l_Table, l_Row.first)));
  return l_Lines;
}

TSimRecord TModuleSim::FindRecord(const QString& _Table, const TSimRecord& _Key) const {
  std::lock_guard l_Lock(m_Mutex);
  const TSimTable* l_Table = m_Database.ByName(_Table);
  // An empty key matches nothing. Otherwise, the first row in Rows order whose fields equal every
  // key value is returned, and a field the row lacks compares as an empty value.
  if (!l_Table || _Key.isEmpty()) return {};
  for (const auto& l_Row : l_Table->Rows) {
    bool l_Match = true;
    for (auto l_It = _Key.begin(); l_It != _Key.end() && l_Match; ++l_It) l_Match = l_Row.second.value(l_It.key()) == l_It.value();
    if (l_Match) return l_Row.second;
  }
  return {};
}

TSimError TModuleSim::AddRecord(const QString& _Table, const TSimRecord& _Fields) {
  std::lock_guard l_Lock(m_Mutex);
  TSimTable* l_Table = m_Database.ByName(_Table);
  if (!l_Table) return seUnknownTable;
  // LOG rows go through AddEvent. TRANSL rows are not added: the 'val' of the row whose 'key'
  // matches is changed, and Modify's result is returned.
  if (l_Table->Name == QLatin1String("LOG")) {
    m_Database.AddEvent(_Fields);
    return seNone;
  }
  if (l_Table->Name == QLatin1String("TRANSL")) {
    TSimRecord l_Key{{"key", _Fields.value("key")}};
    return m_Database.Modify(*l_Table, l_Key, TSimRecord{{"val", _Fields.value("val")}});
  }
  return m_Database.Add(*l_Table, _Fields);
}

void TModuleSim::AddEvent(const QString& _Type, const QString& _User, const QString& _Id, const QDateTime& _Time,
                          const QString& _Description) {
  std::lock_guard l_Lock(m_Mutex);
  m_Database.AddEvent({{"type", _Type}, {"uname", _User}, {"eid", _Id}, {"dtime", _Time.toString(g_TimeFormat)}, {"desc", _Description}});
}

void TModuleSim::AddUsers(int _Count, const QString& _Prefix) {
  std::lock_guard l_Lock(m_Mutex);
  TSimTable& l_Users = *m_Database.ByName(QStringLiteral("USER"));
  // The loop stops once _Count rows are added or the table reaches MaxUsers. Serials keep rising
  // past failed adds. For example, prefix "U" with serial 7 gives "U0007", phone "+36200000007",
  // master "U" and ring "1". Serial 10 gives master "M" and ring "0".
  for (int i = 0, l_Serial = 1; i < _Count && static_cast<int>(l_Users.Rows.size()) < m_Database.MaxUsers(); ++l_Serial) {
    const QString l_Number = QStringLiteral("%1").arg(l_Serial, 4, 10, QLatin1Char('0'));
    const TSimRecord l_User{{"name", _Prefix + l_Number},
                            {"phnr", QStringLiteral("+3620%1").arg(l_Serial, 7, 10, QLatin1Char('0'))},
                            {"mphnr", "Szoftver"},
                            {"master", l_Serial % 10 == 0 ? "M" : "U"},
                            {"out1", "1"},
                            {"ring", l_Serial % 2 ? "1" : "0"}};
    // Names or numbers already taken are skipped, so seeding never fails half-way.
    if (m_Database.Add(l_Users, l_User) == seNone) ++i;
  }
}

void TModuleSim::AddSchemas(int _Count, const QString& _Prefix) {
  std::lock_guard l_Lock(m_Mutex);
  TSimTable& l_Schemas = *m_Database.ByName(QStringLiteral("SCHEMAS"));
  // At most 50 schemas are seeded. Names append the serial without padding, for example "S3".
  for (int i = 0, l_Serial = 1; i < _Count && l_Schemas.Rows.size() < 50; ++l_Serial) {
    const TSimRecord l_Schema{{"name", _Prefix + QString::number(l_Serial)},
                              {"mon", "07:00-18:00"},
                              {"tue", "07:00-18:00"},
                              {"wed", "07:00-18:00"},
                              {"thu", "07:00-18:00"},
                              {"fri", "07:00-16:00"},
                              {"sat", "08:00-12:00"},
                              {"sun", "00:00-00:00"},
                              {"hol", "00:00-00:00"}};
    if (m_Database.Add(l_Schemas, l_Schema) == seNone) ++i;
  }
}

uint64_t TModuleSim::RequestCount() const {
  std::lock_guard l_Lock(m_Mutex);
  return m_RequestCount;
}

QStringList TModuleSim::LastRequests() const {
  std::lock_guard l_Lock(m_Mutex);
  // The list runs oldest first.
  return QStringList(m_LastRequests.begin(), m_LastRequests.end());
}

QString TModuleSim::LastRequest() const {
  std::lock_guard l_Lock(m_Mutex);
  return m_LastRequests.empty() ? QString() : m_LastRequests.back();
}

bool TModuleSim::IsLocked() const {
  std::lock_guard l_Lock(m_Mutex);
  return m_Locked;
}

void TModuleSim::SetPermission(const QString& _Role) {
  std::lock_guard l_Lock(m_Mutex);
  m_Permission = _Role;
}

void TModuleSim::SetInput(int _Input, bool _Value) {
  std::lock_guard l_Lock(m_Mutex);
  // Inputs 1 to 4 and outputs 1 to 2 map to array slots 0 to 3 and 0 to 1. Any other number is
  // ignored.
  if (_Input >= 1 && _Input <= 4) m_Inputs[_Input - 1] = _Value;
}

void TModuleSim::SetOutput(int _Output, bool _Value) {
  std::lock_guard l_Lock(m_Mutex);
  if (_Output >= 1 && _Output <= 2) m_Outputs[_Output - 1] = _Value;
}

QDateTime TModuleSim::ModuleTime() const {
  std::lock_guard l_Lock(m_Mutex);
  return ModuleTimeLocked();
}

void TModuleSim::SetKeyError(const QString& _Key, int _Error) {
  std::lock_guard l_Lock(m_Mutex);
  // Error 0 removes the injected error, so the key behaves normally again.
  if (_Error == 0)
    m_KeyErrors.remove(_Key);
  else
    m_KeyErrors.insert(_Key, _Error);
}

void TModuleSim::SetStuckRecordIndex(bool _Stuck) {
  std::lock_guard l_Lock(m_Mutex);
  m_StuckRecordIndex = _Stuck;
}

void TModuleSim::SetCommandError(const QString& _Command, int _Error) {
  std::lock_guard l_Lock(m_Mutex);
  // Error 0 removes the injected error, so the command behaves normally again.
  if (_Error == 0)
    m_CommandErrors.remove(_Command);
  else
    m_CommandErrors.insert(_Command, _Error);
}

QString TModuleSim::TestMailAddress() const {
  std::lock_guard l_Lock(m_Mutex);
  return m_TestMail;
}

int TModuleSim::TestMailCount() const {
  std::lock_guard l_Lock(m_Mutex);
  return m_TestMails;
}
