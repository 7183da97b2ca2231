// Seed and save files of the module emulator (format: README.md).
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include "base/SaveFile.h"
#include "module-sim/ModuleSim.h"

namespace {
// Pairs a section name of the JSON file with the database table it fills.
struct TJsonTable {
  const char* Section;
  const char* Table;
};

// Load order matters: users name schemas, app IDs name users.
const TJsonTable g_JsonTables[] = {
    {"schemas", "SCHEMAS"}, {"timedSchemas", "FSCH"}, {"users", "USER"},
    {"appids", "APPIDS"},   {"holidays", "HOL"},      {"events", "LOG"},
};

// Top-level keys the loader reads itself; any other object-valued key is kept aside and written
// back as it was.
const char* const g_OwnSections[] = {"uid", "level", "permission", "settings", "localization", "inputs", "outputs",
                                     "schemas", "timedSchemas", "users", "appids", "holidays", "events"};

bool Fail(QString* _Error, const QString& _Text) {
  if (_Error) *_Error = _Text;
  return false;
}

// Booleans become "1" or "0", numbers their whole-number text, strings themselves; other values
// come out empty through toString.
QString JsonText(const QJsonValue& _Value) {
  if (_Value.isBool()) return _Value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
  if (_Value.isDouble()) return QString::number(_Value.toInteger());
  return _Value.toString();
}

bool IsOwnSection(const QString& _Name) {
  for (const char* l_Own : g_OwnSections)
    if (_Name == QLatin1String(l_Own)) return true;
  return false;
}

// Words for load errors; seSyntax is also what an event row gets for an unknown field.
const char* ErrorName(TSimError _Error) {
  switch (_Error) {
    case seSyntax: return "unknown field";
    case seBadValue: return "bad value";
    case seNotFound: return "refers to a missing record";
    case seDuplicate: return "duplicate";
    case seCapacity: return "table full";
    default: return "refused";
  }
}
}  // namespace

bool TModuleSim::LoadJson(const QString& _Path, QString* _Error) {
  QFile l_File(_Path);
  if (!l_File.open(QIODevice::ReadOnly)) return Fail(_Error, _Path + ": " + l_File.errorString());
  QJsonParseError l_Parse;
  const QJsonDocument l_Document = QJsonDocument::fromJson(l_File.readAll(), &l_Parse);
  if (l_Parse.error != QJsonParseError::NoError)
    return Fail(_Error, QStringLiteral("%1: %2 at offset %3").arg(_Path, l_Parse.errorString()).arg(l_Parse.offset));
  if (!l_Document.isObject()) return Fail(_Error, _Path + ": the top level is not an object");
  return LoadJsonObject(l_Document.object(), _Error);
}

bool TModuleSim::LoadJsonObject(const QJsonObject& _Root, QString* _Error) {
  // Built aside and swapped in, so a bad file leaves the module as it was.
  TSimSettings l_Settings;
  TSimDatabase l_Database;
  // A missing level counts as 1000; it sets the user limit before any user row is added.
  const int l_Level = _Root.value("level").toInt(1000);
  if (l_Level != 20 && l_Level != 1000) return Fail(_Error, QStringLiteral("level must be 20 or 1000"));
  l_Database.SetMaxUsers(l_Level);

  const QJsonObject l_SettingsJson = _Root.value("settings").toObject();
  // The language list first: the push language is checked against it.
  QStringList l_Keys = l_SettingsJson.keys();
  // Read-only, so it is stored without Check, and stored first because the language key's Check
  // reads the list from l_Settings itself.
  l_Keys.removeAll(QStringLiteral("LANG:CONF.LANGS"));
  if (l_SettingsJson.contains("LANG:CONF.LANGS")) {
    if (!TSimSettings::Find("LANG:CONF.LANGS")) return Fail(_Error, "unknown setting LANG:CONF.LANGS");
    l_Settings.Store("LANG:CONF.LANGS", JsonText(l_SettingsJson.value("LANG:CONF.LANGS")));
  }
  for (const QString& l_Key : l_Keys) {
    const QString l_Value = JsonText(l_SettingsJson.value(l_Key));
    const TSimKey* l_Def = TSimSettings::Find(l_Key);
    if (!l_Def) return Fail(_Error, "unknown setting " + l_Key);
    // Read-only keys skip Check, which would refuse them with seAccess, and are stored as given.
    if (l_Def->Access != kaReadOnly && l_Settings.Check(l_Key, l_Value) != seNone)
      return Fail(_Error, QStringLiteral("setting %1: bad value \"%2\"").arg(l_Key, l_Value));
    l_Settings.Store(l_Key, l_Value);
  }

  for (const TJsonTable& l_Json : g_JsonTables) {
    TSimTable& l_Table = *l_Database.ByName(QString::fromLatin1(l_Json.Table));
    const QJsonArray l_Rows = _Root.value(QLatin1String(l_Json.Section)).toArray();
    for (int i = 0; i < l_Rows.size(); ++i) {
      TSimRecord l_Record;
      int l_Index = -1;
      // A bare string fills only the table's first field.
      if (l_Rows[i].isString()) {
        l_Record.insert(l_Table.Fields.first(), l_Rows[i].toString());
      } else {
        const QJsonObject l_Object = l_Rows[i].toObject();
        for (auto l_It = l_Object.begin(); l_It != l_Object.end(); ++l_It) {
          // "index" gives the row's position, -1 when absent or not a number; every other key
          // becomes a field.
          if (l_It.key() == QLatin1String("index")) l_Index = l_It.value().toInt(-1);
          else l_Record.insert(l_It.key(), JsonText(l_It.value()));
        }
      }
      TSimError l_Result = seNone;
      // Event rows bypass Add: only their field names are checked, then AddEvent stores them.
      if (l_Table.Name == QLatin1String("LOG")) {
        for (auto l_It = l_Record.begin(); l_It != l_Record.end(); ++l_It)
          if (!l_Table.Fields.contains(l_It.key())) l_Result = seSyntax;
        if (l_Result == seNone) l_Database.AddEvent(l_Record, l_Index);
      } else {
        l_Result = l_Database.Add(l_Table, l_Record, l_Index);
      }
      // The message names the section and array position, e.g. "users[3]: duplicate".
      if (l_Result != seNone)
        return Fail(_Error, QStringLiteral("%1[%2]: %3").arg(QLatin1String(l_Json.Section)).arg(i).arg(QLatin1String(ErrorName(l_Result))));
    }
  }

  const QJsonObject l_Texts = _Root.value("localization").toObject();
  TSimTable& l_Localization = *l_Database.ByName("TRANSL");
  for (auto l_It = l_Texts.begin(); l_It != l_Texts.end(); ++l_It) {
    // Each text is found by key in TRANSL and only its value changed; a non-string value becomes
    // empty.
    if (const TSimError l_Result = l_Database.Modify(l_Localization, {{"key", l_It.key()}}, {{"val", l_It.value().toString()}}))
      return Fail(_Error, QStringLiteral("localization %1: %2").arg(l_It.key(), QLatin1String(ErrorName(l_Result))));
  }

  // The lock is held only here, for the swap; parsing and checking above run unlocked on local
  // copies.
  std::lock_guard l_Lock(m_Mutex);
  if (_Root.contains("uid")) m_UID = _Root.value("uid").toString();
  if (_Root.contains("permission")) m_Permission = _Root.value("permission").toString();
  const QJsonArray l_Inputs = _Root.value("inputs").toArray();
  // Four inputs and two outputs; an entry is on only when its text is "1", so true and 1 count,
  // and a short array leaves the rest off.
  for (int i = 0; i < 4; ++i) m_Inputs[i] = i < l_Inputs.size() && JsonText(l_Inputs[i]) == QLatin1String("1");
  const QJsonArray l_Outputs = _Root.value("outputs").toArray();
  for (int i = 0; i < 2; ++i) m_Outputs[i] = i < l_Outputs.size() && JsonText(l_Outputs[i]) == QLatin1String("1");
  m_Settings = l_Settings;
  m_Database = l_Database;
  // Foreign sections are replaced, not merged with earlier ones.
  m_Sections.clear();
  for (auto l_It = _Root.begin(); l_It != _Root.end(); ++l_It)
    if (!IsOwnSection(l_It.key()) && l_It.value().isObject()) m_Sections.insert(l_It.key(), l_It.value().toObject());
  return true;
}

QJsonObject TModuleSim::ToJsonObject() const {
  std::lock_guard l_Lock(m_Mutex);
  QJsonObject l_Root;
  // Foreign sections go in first, so an own key inserted below wins over a section of the same
  // name.
  for (auto l_It = m_Sections.begin(); l_It != m_Sections.end(); ++l_It) l_Root.insert(l_It.key(), l_It.value());
  l_Root.insert("uid", m_UID);
  l_Root.insert("level", m_Database.MaxUsers());
  l_Root.insert("permission", m_Permission);
  QJsonObject l_Settings;
  for (auto l_It = m_Settings.Values().begin(); l_It != m_Settings.Values().end(); ++l_It) {
    // Cloud tokens stay in the module: a saved file never holds them.
    const TSimKey* l_Def = TSimSettings::Find(l_It.key());
    // Keys unknown to Find are left out too.
    if (l_Def && l_Def->Access != kaWriteOnly) l_Settings.insert(l_It.key(), l_It.value());
  }
  l_Root.insert("settings", l_Settings);
  for (const TJsonTable& l_Json : g_JsonTables) {
    const TSimTable& l_Table = *m_Database.ByName(QString::fromLatin1(l_Json.Table));
    QJsonArray l_Rows;
    for (const auto& [l_Index, l_Record] : l_Table.Rows) {
      // Each row carries its index, which LoadJsonObject passes back to Add, and every table
      // field, absent ones as empty strings.
      QJsonObject l_Object{{"index", l_Index}};
      for (const QString& l_Field : l_Table.Fields) l_Object.insert(l_Field, l_Record.value(l_Field));
      l_Rows.append(l_Object);
    }
    l_Root.insert(QLatin1String(l_Json.Section), l_Rows);
  }
  QJsonObject l_Texts;
  // Every TRANSL row is saved, default texts included.
  for (const auto& l_Row : m_Database.ByName("TRANSL")->Rows) l_Texts.insert(l_Row.second.value("key"), l_Row.second.value("val"));
  l_Root.insert("localization", l_Texts);
  QJsonArray l_Inputs, l_Outputs;
  // Saved as 1 or 0, which JsonText reads back as "1" or "0".
  for (bool l_Input : m_Inputs) l_Inputs.append(l_Input ? 1 : 0);
  for (bool l_Output : m_Outputs) l_Outputs.append(l_Output ? 1 : 0);
  l_Root.insert("inputs", l_Inputs);
  l_Root.insert("outputs", l_Outputs);
  return l_Root;
}

bool TModuleSim::SaveJson(const QString& _Path, QString* _Error) {
  // ToJsonObject takes the lock for the snapshot; the file is written outside it.
  const QByteArray l_Bytes = QJsonDocument(ToJsonObject()).toJson(QJsonDocument::Indented);
  QString l_Error;
  if (!SaveFileAtomically(_Path, l_Bytes, &l_Error)) return Fail(_Error, _Path + ": " + l_Error);
  return true;
}

// An empty object when no section of that name was loaded or set.
QJsonObject TModuleSim::Section(const QString& _Name) const {
  std::lock_guard l_Lock(m_Mutex);
  return m_Sections.value(_Name);
}

// Replaces any section of that name; a later load clears it.
void TModuleSim::SetSection(const QString& _Name, const QJsonObject& _Section) {
  std::lock_guard l_Lock(m_Mutex);
  m_Sections.insert(_Name, _Section);
}
