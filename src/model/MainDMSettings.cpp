// The program's own settings: the settings file, the identifier book, the e-mail list,
// the capacity level, the help cache, the report-type flags and the thin record
// wrappers the dialogs use.
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "base/ProgramPaths.h"
#include "base/RegularFile.h"
#include "base/SecuritySettings.h"
#include "base/Logger.h"
#include "base/MainWindowInterface.h"
#include "link/DataTransfer.h"
#include "model/CommonMethods.h"
#include "model/MainDM.h"
#include "model/SettingsFile.h"
#include "model/TextBuffer.h"
#include "model/Translation.h"

namespace {

const QString c_SimIdentifiersFile = QStringLiteral("SimIdentifiers.dat");
// The "Level" text of the 20-user module; any other text means the 1000-user one.
const QString c_SmallModuleLevel = QStringLiteral("20");
constexpr int c_DefaultPort = 2016;
constexpr int c_LargeModuleUsers = 1000;

// Help files are rich texts that may carry pictures, the report logo is one picture;
// anything larger is no file of ours.
constexpr qint64 c_MaxHelpFileSize = 32 * 1024 * 1024;
constexpr qint64 c_MaxLogoSize = 16 * 1024 * 1024;

// Copies the five Debug switches LogInfo, LogWarning, LogError, LogDebug and LogEvent into the
// logger, in that order. Without a logger it does nothing.
void ApplyLogSwitches(const TSettingsFile& _File) {
  if (!g_Logger) return;
  const QString l_Debug = QStringLiteral("Debug");
  g_Logger->SetParameters(_File.Flag(l_Debug, QStringLiteral("LogInfo")), _File.Flag(l_Debug, QStringLiteral("LogWarning")),
                          _File.Flag(l_Debug, QStringLiteral("LogError")), _File.Flag(l_Debug, QStringLiteral("LogDebug")),
                          _File.Flag(l_Debug, QStringLiteral("LogEvent")));
}

// The shared values of the module and the relay server. Each value is checked by its
// setter; the values themselves never reach the log.
void LoadSecuritySettings(const TSettingsFile& _File) {
  // Each row pairs a key of the Security section with the setter that checks and stores it. A
  // missing or empty value is skipped, so the default set by ResetToDefaults in InitSettings
  // stays.
  const QString l_Section = QStringLiteral("Security");
  const struct {
    const char* Key;
    bool (*Set)(const QString&);
  } l_Values[] = {
      {"CipherKey", TSecuritySettings::SetCipherKeyHex},
      {"PasswordExtension", TSecuritySettings::SetPasswordExtension},
      {"AnswerPrefix", TSecuritySettings::SetAnswerPrefix},
  };
  for (const auto& l_Value : l_Values) {
    const QString l_Key = QString::fromLatin1(l_Value.Key);
    const QString l_Text = _File.Text(l_Section, l_Key, QString());
    if (l_Text.isEmpty()) continue;
    // A rejected value logs only the section and key names.
    if (!l_Value.Set(l_Text))
      Log(ltWarning, QStringLiteral("InitSettings # Security"),
          QStringLiteral("%1/%2 has the wrong form; the default stays").arg(l_Section, l_Key));
  }
}

// A missing help file yields an empty array with nothing logged. A failed read is logged, and the
// buffer is returned as ReadRegularFile left it.
QByteArray ReadHelpFile(const QString& _Path) {
  if (!QFileInfo::exists(_Path)) return {};
  QByteArray l_Text;
  QString l_Error;
  if (!ReadRegularFile(_Path, c_MaxHelpFileSize, l_Text, &l_Error)) Log(ltError, QStringLiteral("LoadHelp # Failed"), l_Error);
  return l_Text;
}

// Sets a read-only field for the program's own assignment.
void SetLocked(TMemField _Field, const QByteArray& _Value) {
  // The lock is lifted only for this assignment. An empty value clears the field instead of
  // storing zero bytes.
  _Field.SetReadOnly(false);
  if (_Value.isEmpty()) _Field.Clear();
  else _Field.SetAsBytes(_Value);
  _Field.SetReadOnly(true);
}

// Sets the other field of the identifier/label pair from the book, or clears it when the
// book has no such row.
void PairConnectionDevice(const TSettingsFields& _Settings, const TSimIdentifiersFields& _Book, bool _ByIdentifier) {
  // Going by identifier, the book row whose ID equals CONNECTION_DEVICE gives its LABEL to
  // CONNECTION_DEVICE_NAME. Going by label, the row whose LABEL equals the name gives its ID back
  // to CONNECTION_DEVICE.
  const QString l_Key = _ByIdentifier ? _Book.ID.Name() : _Book.LABEL.Name();
  const QString l_Other = _ByIdentifier ? _Book.LABEL.Name() : _Book.ID.Name();
  TMemField l_Source = _ByIdentifier ? _Settings.CONNECTION_DEVICE : _Settings.CONNECTION_DEVICE_NAME;
  TMemField l_Target = _ByIdentifier ? _Settings.CONNECTION_DEVICE_NAME : _Settings.CONNECTION_DEVICE;
  const QVariant l_Found = _Book.ID.Table()->Lookup(l_Key, {l_Source.AsString()}, l_Other);
  if (l_Found.isValid()) l_Target.SetAsString(l_Found.toString());
  else l_Target.Clear();
}

// Posts only a row being edited or inserted, so calling it while browsing changes nothing.
void PostIfEditing(TMemTable& _Table) {
  if (_Table.IsEditing()) _Table.Post();
}

void CancelAndDelete(TMemTable& _Table, bool _Delete) {
  // Cancel drops any pending edit or insert first. Only then, if asked and rows remain, is the
  // current row deleted.
  _Table.Cancel();
  if (_Delete && !_Table.IsEmpty()) _Table.Delete();
}

}  // namespace

// ---- Settings file

void TdmMain::SaveSettingValue(const QString& _Section, const QString& _Key, const QString& _Value) {
  // Writes one key back to the settings file, and only when that file already exists; a missing
  // file is not created here.
  TSettingsFile l_File;
  if (!l_File.Exists()) return;
  // While the settings load, their fields write back what was read. A text too long for
  // its field arrives cut, and the cut must not replace the whole text in the file.
  if (m_LoadingSettings && l_File.ValueExists(_Section, _Key) &&
      l_File.Text(_Section, _Key, QString()).startsWith(_Value))
    return;
  l_File.Write(_Section, {{_Key, _Value}}, QStringLiteral("SaveSettingValue # Failed"));
}

// A read error is reported and the caller's default returned. A missing key also yields the
// default, through Text.
QString TdmMain::LoadSettingValue(const QString& _Section, const QString& _Key, const QString& _Default) {
  const TSettingsFile l_File;
  if (!l_File.Exists()) return QString();
  if (!l_File.ReadError().isEmpty()) {
    l_File.ReportReadError(QStringLiteral("LoadSettingValue # Failed"));
    return _Default;
  }
  return l_File.Text(_Section, _Key, _Default);
}

void TdmMain::InitLogging() {
  const TSettingsFile l_File;
  // Without a settings file the logger keeps whatever switches it already has.
  if (!l_File.Exists()) return;
  // The switches live in the file that cannot be read; errors are logged regardless, so
  // that this one and those of the start-up can be found.
  if (!l_File.ReadError().isEmpty()) {
    // The five flags are info, warning, error, debug and event, so only errors stay on.
    if (g_Logger) g_Logger->SetParameters(false, false, true, false, false);
    l_File.ReportReadError(QStringLiteral("InitSettings # Failed"));
    return;
  }
  ApplyLogSwitches(l_File);
}

void TdmMain::InitSettings() {
  // The table is emptied and given exactly one row; every setting below is a field of that row.
  if (!mdSettings.Active()) mdSettings.Open();
  mdSettings.DisableControls();
  mdSettings.EmptyTable();
  mdSettings.Append();

  // Reset before reading, so a missing file, or a missing or bad Security value, leaves the
  // defaults in place.
  TSecuritySettings::ResetToDefaults();
  const TSettingsFile l_File;
  if (l_File.Exists()) {
    // While this is true, SaveSettingValue skips write-backs whose value is a prefix of the stored
    // text. It is cleared at the end of this block.
    m_LoadingSettings = true;
    // Unreadable: the defaults apply (InitLogging has said so).
    if (l_File.ReadError().isEmpty() && l_File.HasSkippedLines())
      Log(ltWarning, QStringLiteral("InitSettings"), QStringLiteral("Lines of the settings file that are not settings were skipped"));

    // The default language is applied first, so texts read below, such as pnlProgramVersion, come
    // from it.
    const QString l_Localization = TProgramPaths::LocalizationFolder();
    ApplyLanguage(TextBuffer(), l_Localization, TTranslation::DefaultLanguage);
    if (!mdLanguages.Active()) mdLanguages.Open();
    mdLanguages.DisableControls();
    mdLanguages.EmptyTable();
    // One row per language found in the localization folder. A name under Languages, keyed by the
    // locale number, wins over the built-in display name.
    for (const int l_LocaleId : TTranslation::AvailableLanguages(l_Localization)) {
      QString l_Name = l_File.Text(QStringLiteral("Languages"), QString::number(l_LocaleId), QString());
      if (l_Name.isEmpty()) l_Name = LanguageDisplayName(l_Localization, l_LocaleId);
      mdLanguages.Append();
      Languages.LOCALE_ID.SetAsInteger(l_LocaleId);
      Languages.NAME.SetAsString(l_Name);
      mdLanguages.Post();
    }
    mdLanguages.First();
    mdLanguages.EnableControls();

    const QString l_UI = QStringLiteral("UI");
    const QString l_Connection = QStringLiteral("Connection");
    // The order matters: the change handlers of these fields write back and start
    // the system-log file.
    Settings.CONNECTED.SetAsBoolean(false);
    Settings.SKIN.SetAsString(l_File.Text(l_UI, QStringLiteral("Skin"), QStringLiteral("VS2010")));
    Settings.LOCALE_ID.SetAsInteger(l_File.Integer(l_UI, QStringLiteral("Language"), TTranslation::DefaultLanguage));
    Settings.DEBUG_MODE.SetAsInteger(l_File.Integer(QStringLiteral("Debug"), QStringLiteral("DebugMode"), 0));
    Settings.ADVANCED_PRINT_OPTIONS.SetAsInteger(l_File.Integer(l_UI, QStringLiteral("AdvancedPrintOptions"), 0));
    Settings.BACKUP_WORK_DIRECTORY.SetAsString(l_File.Text(QStringLiteral("Backup"), QStringLiteral("Path"), QString()));
    Settings.ADVANCED_GRID_FILTERS.SetAsBoolean(l_File.Flag(l_UI, QStringLiteral("AdvancedGridFilters")));
    // PROGRAM_VERSION is read-only, so the lock is lifted only while the version text is set.
    TMemField l_Version = Settings.PROGRAM_VERSION;
    l_Version.SetReadOnly(false);
    l_Version.SetAsString(TextBuffer().Text(QStringLiteral("pnlProgramVersion")) + QStringLiteral(": ") + GetVersion());
    l_Version.SetReadOnly(true);
    Settings.LEVEL_SET.SetAsBoolean(false);
    Settings.MULTILANGUAGE.SetAsBoolean(l_File.Flag(l_UI, QStringLiteral("MultiLanguage")));
    Settings.CONNECTION_MODE.SetAsInteger(cmNone);
    Settings.CONNECTION_IP.SetAsString(l_File.Text(l_Connection, QStringLiteral("Address"), QString()));
    // With no Connection/Port key the port is c_DefaultPort.
    Settings.CONNECTION_PORT.SetAsInteger(l_File.Integer(l_Connection, QStringLiteral("Port"), c_DefaultPort));
    Settings.CONNECTION_DEVICE.SetAsString(l_File.Text(l_Connection, QStringLiteral("Device"), QString()));
    Settings.LOG_SYSTEM_EVENT.SetAsBoolean(l_File.Flag(QStringLiteral("Logging"), QStringLiteral("LogSystemEvents")));
    const bool l_CanHideHelp = l_File.Flag(l_UI, QStringLiteral("CanHideLeftPanel"));
    Settings.CAN_HIDE_HELP.SetAsBoolean(l_CanHideHelp);
    Settings.CAN_WRITE_DEVICE_SETTINGS.SetAsBoolean(false);
    // The left panel is hidden only if hiding is allowed too: HideLeftPanel=1 with
    // CanHideLeftPanel=0 shows the panel.
    Settings.HIDE_HELP.SetAsBoolean(l_CanHideHelp && l_File.Flag(l_UI, QStringLiteral("HideLeftPanel")));
    Settings.OLD_IS_CONNECTED.SetAsBoolean(false);

    MainWindow().SetHelpSplitterVisible(Settings.CAN_HIDE_HELP.AsBoolean());
    MainWindow().SetLeftHelpPanelVisible(!Settings.HIDE_HELP.AsBoolean());

    // A missing Level key defaults to "20" and gives ml20Users. Any other text, for instance
    // "1000" or "50", gives ml1000Users.
    const TModuleLevel l_Level =
        l_File.Text(l_UI, QStringLiteral("Level"), c_SmallModuleLevel) == c_SmallModuleLevel ? ml20Users : ml1000Users;
    Settings.LEVEL.SetAsInteger(l_Level);
    // DEFAULT_LEVEL keeps the level from the file, for SetLevel to restore when no device is
    // connected.
    Settings.DEFAULT_LEVEL.SetAsInteger(l_Level);

    // On an unreadable file the errors-only switches from InitLogging stay.
    if (l_File.ReadError().isEmpty()) ApplyLogSwitches(l_File);

    // An empty window caption leaves PROGRAM_NAME as it was.
    if (const QString l_Caption = MainWindow().Caption(); !l_Caption.isEmpty())
      Settings.PROGRAM_NAME.SetAsString(l_Caption);
    const QString l_LogoFile = TProgramPaths::ResourceFile(QStringLiteral("Logos/Report.png"));
    QByteArray l_Logo;
    // A logo that is missing, unreadable or over c_MaxLogoSize leaves LOGO_REPORT unset.
    if (QFileInfo::exists(l_LogoFile) && ReadRegularFile(l_LogoFile, c_MaxLogoSize, l_Logo))
      Settings.LOGO_REPORT.SetAsBytes(l_Logo);

    LoadSecuritySettings(l_File);
    m_LoadingSettings = false;
  }

  // The row is posted and at once put back into edit state, so later code can assign settings
  // fields directly. This happens whether or not a settings file exists.
  mdSettings.Post();
  mdSettings.Edit();
  mdSettings.EnableControls();
  InitConnection();
}

// ---- Written back on change

void TdmMain::mdSettingsSKINChange(TMemField _Sender) {
  // Each of these handlers writes one field back under its section and key. During InitSettings
  // the prefix guard in SaveSettingValue applies.
  SaveSettingValue(QStringLiteral("UI"), QStringLiteral("Skin"), _Sender.AsString());
}

void TdmMain::mdSettingsLOCALE_IDChange(TMemField _Sender) {
  SaveSettingValue(QStringLiteral("UI"), QStringLiteral("Language"), QString::number(_Sender.AsInteger()));
}

void TdmMain::mdSettingsHIDE_HELPChange(TMemField _Sender) {
  // Booleans are written as "1" or "0".
  SaveSettingValue(QStringLiteral("UI"), QStringLiteral("HideLeftPanel"),
                   _Sender.AsBoolean() ? QStringLiteral("1") : QStringLiteral("0"));
}

void TdmMain::mdSettingsCONNECTION_IPChange(TMemField _Sender) {
  SaveSettingValue(QStringLiteral("Connection"), QStringLiteral("Address"), _Sender.AsString());
}

void TdmMain::mdSettingsCONNECTION_PORTChange(TMemField _Sender) {
  SaveSettingValue(QStringLiteral("Connection"), QStringLiteral("Port"), QString::number(_Sender.AsInteger()));
}

void TdmMain::mdSettingsBACKUP_WORK_DIRECTORYChange(TMemField _Sender) {
  SaveSettingValue(QStringLiteral("Backup"), QStringLiteral("Path"), _Sender.AsString());
}

// The identifier and its label follow each other through the book; the guard keeps the
// assignment of the other field from coming back here.
void TdmMain::mdSettingsCONNECTION_DEVICEChange(TMemField) {
  // Without this flag, setting CONNECTION_DEVICE_NAME inside PairConnectionDevice would start the
  // label handler, which would in turn set CONNECTION_DEVICE again.
  if (m_OnConnectionDeviceChange) return;
  m_OnConnectionDeviceChange = true;
  PairConnectionDevice(Settings, SimIdentifiers, true);
  // Only the identifier is stored in the file, never the label.
  SaveSettingValue(QStringLiteral("Connection"), QStringLiteral("Device"),
                   Settings.CONNECTION_DEVICE.AsString());
  m_OnConnectionDeviceChange = false;
}

// Same as the identifier handler: the book gives the identifier for the chosen label, and that
// identifier is what gets saved.
void TdmMain::mdSettingsCONNECTION_DEVICE_NAMEChange(TMemField) {
  if (m_OnConnectionDeviceChange) return;
  m_OnConnectionDeviceChange = true;
  PairConnectionDevice(Settings, SimIdentifiers, false);
  SaveSettingValue(QStringLiteral("Connection"), QStringLiteral("Device"),
                   Settings.CONNECTION_DEVICE.AsString());
  m_OnConnectionDeviceChange = false;
}

// ---- Identifier book

void TdmMain::InitSimIdentifiers() {
  // The book is reloaded from scratch each time: emptied if open, opened if not.
  mdSimIdentifiers.DisableControls();
  if (mdSimIdentifiers.Active()) mdSimIdentifiers.EmptyTable();
  else mdSimIdentifiers.Open();
  const QString l_Path = TProgramPaths::UserDataFile(c_SimIdentifiersFile);
  if (QFileInfo::exists(l_Path)) {
    QString l_Error;
    // A load failure is logged and the table stays as the load left it. A missing file simply
    // means an empty book.
    if (mdSimIdentifiers.LoadFromFile(l_Path, &l_Error) != mfOk)
      Log(ltError, QStringLiteral("InitSimIdentifiers # Failed"), l_Error);
  }
  mdSimIdentifiers.EnableControls();
}

void TdmMain::SaveSimIdentifiers() {
  // A book that was never opened is not written, so an empty file cannot replace an existing one
  // this way.
  if (!mdSimIdentifiers.Active()) return;
  QString l_Error;
  if (mdSimIdentifiers.SaveToFile(TProgramPaths::UserDataFile(c_SimIdentifiersFile), &l_Error) != mfOk)
    Log(ltError, QStringLiteral("SaveSimIdentifiers # Failed"), l_Error);
}

// A new identifier starts as its own label. Post runs mdSimIdentifiersAfterPost, which saves the
// whole book.
void TdmMain::AppendNewSimIdentifier(const QString& _SimIdentifier) {
  if (!mdSimIdentifiers.Append()) return;
  SimIdentifiers.ID.SetAsString(_SimIdentifier);
  SimIdentifiers.LABEL.SetAsString(_SimIdentifier);
  mdSimIdentifiers.Post();
}

// Every posted or deleted row rewrites the whole book file.
void TdmMain::mdSimIdentifiersAfterPost(TMemTable&) { SaveSimIdentifiers(); }

void TdmMain::mdSimIdentifiersAfterDelete(TMemTable&) { SaveSimIdentifiers(); }

// ---- E-mail addresses

void TdmMain::InitEmailAddresses() {
  // The list is rebuilt from the six address fields of the current device-settings row; empty
  // fields add nothing.
  mdEmailAddresses.DisableControls();
  if (mdEmailAddresses.Active()) mdEmailAddresses.EmptyTable();
  else mdEmailAddresses.Open();
  for (TMemField l_Field : {DeviceSettings.IN1_EMAIL, DeviceSettings.IN2_EMAIL, DeviceSettings.IN3_EMAIL,
                            DeviceSettings.IN4_EMAIL, DeviceSettings.REPORT_EMAIL_ADDRESSES,
                            DeviceSettings.TEST_SMS_EMAIL_ADDRESS}) {
    const QString l_Value = l_Field.AsString();
    if (!l_Value.isEmpty()) AddEmailAddress(l_Value);
  }
  mdEmailAddresses.EnableControls();
}

void TdmMain::AddEmailAddress(const QString& _Text) {
  if (!mdEmailAddresses.Active()) mdEmailAddresses.Open();
  QStringList l_Parts;
  // A comma takes priority: "a,b;c" splits into "a" and "b;c". Semicolons are used only when no
  // comma is present. Parts are not trimmed, so "a, b" gives "a" and " b".
  if (_Text.contains(QLatin1Char(','))) l_Parts = _Text.split(QLatin1Char(','));
  else if (_Text.contains(QLatin1Char(';'))) l_Parts = _Text.split(QLatin1Char(';'));
  else l_Parts = {_Text};
  TMemField l_Address = EmailAddresses.ADDRESS;
  for (const QString& l_Part : l_Parts) {
    // An empty part (",," or a trailing separator) is no address to offer.
    if (l_Part.isEmpty()) continue;
    // Compared as it would be stored, so that an over-long address is not added twice.
    const QString l_Stored = l_Part.left(l_Address.Size());
    if (mdEmailAddresses.Lookup(l_Address.Name(), {l_Stored}, l_Address.Name()).isValid()) continue;
    mdEmailAddresses.Append();
    // The full part is assigned; the field keeps only its first Size() characters.
    l_Address.SetAsString(l_Part);
    mdEmailAddresses.Post();
  }
}

// ---- Capacity level, help, report types, attachment message, slots

void TdmMain::SetLevel() {
  // Connected: a device LEVEL of exactly c_LargeModuleUsers gives ml1000Users, any other value
  // ml20Users. Disconnected: the level read from the file.
  if (mdSettings.State() == tsBrowse) mdSettings.Edit();
  TMemField l_Level = Settings.LEVEL;
  if (Settings.CONNECTED.AsBoolean())
    l_Level.SetAsInteger(DeviceSettings.LEVEL.AsInteger() == c_LargeModuleUsers ? ml1000Users : ml20Users);
  else
    l_Level.SetAsInteger(Settings.DEFAULT_LEVEL.AsInteger());
}

void TdmMain::LoadHelp(const QString& _Id, bool _Reload) {
  if (!mdMoreHelpFiles.Active()) mdMoreHelpFiles.Open();
  // A reload ignores _Id, repeats the last key and drops every cached text first.
  const QString l_Key = _Reload ? m_LastHelpKey : _Id;
  if (_Reload) mdMoreHelpFiles.EmptyTable();
  m_LastHelpKey = l_Key;
  // In debug mode help files are read afresh every time, so that authors see their edits.
  if (mdSettings.Active() && Settings.DEBUG_MODE.AsInteger() == 1) mdMoreHelpFiles.EmptyTable();

  QByteArray l_Help, l_MoreHelp;
  // On a cache miss the files <key>.rtf and <key>B.rtf are read from the help folder of the
  // current LOCALE_ID. A missing file gives empty text, and that empty result is cached too.
  if (mdMoreHelpFiles.Locate(MoreHelpFiles.KEY.Name(), l_Key)) {
    l_Help = MoreHelpFiles.HELP.AsBytes();
    l_MoreHelp = MoreHelpFiles.MORE_HELP.AsBytes();
  } else {
    const QDir l_Folder(TProgramPaths::HelpFolder(Settings.LOCALE_ID.AsInteger()));
    l_Help = ReadHelpFile(l_Folder.filePath(l_Key + QStringLiteral(".rtf")));
    l_MoreHelp = ReadHelpFile(l_Folder.filePath(l_Key + QStringLiteral("B.rtf")));
    TMemField l_CacheKey = MoreHelpFiles.KEY;
    // A key the cache field would cut could later match another key's texts.
    if (l_Key.size() <= l_CacheKey.Size() && mdMoreHelpFiles.Append()) {
      l_CacheKey.SetAsString(l_Key);
      MoreHelpFiles.HELP.SetAsBytes(l_Help);
      MoreHelpFiles.MORE_HELP.SetAsBytes(l_MoreHelp);
      mdMoreHelpFiles.Post();
    }
  }

  // The cache is filled even while the settings table is closed; only the display fields need it
  // open.
  if (!mdSettings.Active()) return;
  if (mdSettings.State() == tsBrowse) mdSettings.Edit();
  SetLocked(Settings.HELP, l_Help);
  SetLocked(Settings.MORE_HELP, l_MoreHelp);
}

void TdmMain::SetUsedReportTypes() {
  if (!mdReportTypes.Active()) return;
  // Going through quint32 keeps a negative value from spreading sign bits into the high half. Row
  // n, in table order from 1, is used when bit n-1 is set, so 5 (binary 101) marks rows 1 and 3.
  const qint64 l_Types = static_cast<quint32>(DeviceSettings.REPORT_TYPES.AsInteger());
  qint64 l_Bit = 1;
  for (mdReportTypes.First(); !mdReportTypes.Eof(); mdReportTypes.Next()) {
    mdReportTypes.Edit();
    ReportTypes.USED.SetAsBoolean((l_Types & l_Bit) != 0);
    mdReportTypes.Post();
    // Each row uses the next bit, so the table order must match the bit order of REPORT_TYPES.
    l_Bit <<= 1;
  }
  mdReportTypes.First();
}

void TdmMain::SetAttachParametersMessage(const QString& _Message) {
  if (!mdAttachParameters.Active()) mdAttachParameters.Open();
  // On an empty table Edit appends the one row.
  if (mdAttachParameters.State() == tsBrowse) mdAttachParameters.Edit();
  // Post writes the one row at once, leaving the table in browse state.
  AttachParameters.MESSAGE.SetAsString(_Message);
  mdAttachParameters.Post();
}

void TdmMain::CreateSlots() { CreateAllSlots(); }

// ---- Thin record wrappers

void TdmMain::AppendShema() { mdShemas.Append(); }
void TdmMain::AppendGlobalShema() { mdGlobalShemas.Append(); }
void TdmMain::AppendUser() { mdUser.Append(); }
void TdmMain::AppendAppIs() { mdAppids.Append(); }

void TdmMain::WriteShema() { PostIfEditing(mdShemas); }
void TdmMain::WriteGlobalShema() { PostIfEditing(mdGlobalShemas); }
void TdmMain::WriteUser() { PostIfEditing(mdUser); }
void TdmMain::WriteAppId() { PostIfEditing(mdAppids); }
void TdmMain::WriteLocalization() { PostIfEditing(mdLocalization); }

void TdmMain::CancelShemaOperation(bool _Delete) { CancelAndDelete(mdShemas, _Delete); }
void TdmMain::CancelGlobalShemaOperation(bool _Delete) { CancelAndDelete(mdGlobalShemas, _Delete); }
void TdmMain::CancelUserOperation(bool _Delete) { CancelAndDelete(mdUser, _Delete); }
void TdmMain::CancelAppidOperation(bool _Delete) { CancelAndDelete(mdAppids, _Delete); }
void TdmMain::CancelLoclaization(bool _Delete) { CancelAndDelete(mdLocalization, _Delete); }

void TdmMain::DeleteShema() { mdShemas.Delete(); }
void TdmMain::DeleteGlobalShema() { mdGlobalShemas.Delete(); }
void TdmMain::DeleteUser() { mdUser.Delete(); }

void TdmMain::DeleteAppids() {
  // The filter shows the current user's app IDs; a refused delete ends the walk.
  bool l_Deleted = true;
  while (l_Deleted && !mdAppids.IsEmpty()) l_Deleted = mdAppids.Delete();
}
