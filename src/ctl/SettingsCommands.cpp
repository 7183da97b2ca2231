// "read-settings" and "write-settings": the installer settings through the program's own
// group transfer (TDeviceParametersOperation) and data module, so that the values pass the
// same conversions and rules as in the program.
#include "ctl/CtlCommand.h"
#include "ctl/CtlDataModule.h"
#include "ctl/ModuleSession.h"
#include "ctl/InstallerSettingsFile.h"
#include "link/ModuleText.h"
#include "model/MainDM.h"
#include "transfer/DeviceParameters.h"
#include "transfer/OperationResult.h"

namespace {
const QString c_ShowSecrets = QStringLiteral("--show-secrets");

TMemField FieldOf(TdmMain& _Model, const TDeviceSettingsKey& _Setting) { return _Model.DeviceSettings.*(_Setting.m_Field); }

// A group transfer that did not succeed, naming the key it stopped at.
int SettingsFailed(const QString& _What, const TDeviceParametersOperation& _Operation, const TOperationResult& _Result) {
  const TDeviceSettingsList l_List = DeviceSettingsList(_Operation.Mode());
  const size_t l_At = static_cast<size_t>(_Operation.Position());
  const bool l_AtKey = _Operation.Refusal().isEmpty() && l_At < l_List.size();
  return OperationFailed(l_AtKey ? _What + QStringLiteral(" at ") + QLatin1String(l_List[l_At].m_Key) : _What, _Result);
}

int ReadGroup(TdmMain& _Model, TDeviceParametersTransferMode _Mode, const QString& _What) {
  TDeviceParametersOperation l_Read(_Model, TTRead, _Mode);
  const TOperationResult l_Result = RunWithProgress(l_Read);
  return l_Result.Succeeded() ? ceSuccess : SettingsFailed(_What, l_Read, l_Result);
}

int PrepareReadSettings(const QStringList& _Args, bool) {
  if (_Args.isEmpty() || _Args == QStringList{c_ShowSecrets}) return ceSuccess;
  return PrintError(QStringLiteral("usage: read-settings [--show-secrets]"));
}

int RunReadSettings(TModuleSession&, const QStringList& _Args) {
  const bool l_ShowSecrets = _Args.contains(c_ShowSecrets);
  TdmMain l_Model;
  PrepareDataModule(l_Model);
  if (const int l_Failed = ReadGroup(l_Model, tmAll, QStringLiteral("read-settings")); l_Failed != ceSuccess) return l_Failed;
  int l_Exit = ceSuccess;
  for (const TDeviceSettingsKey& l_Setting : ListedSettings()) {
    const TMemField l_Field = FieldOf(l_Model, l_Setting);
    const QString l_Key = QLatin1String(l_Setting.m_Key);
    QString l_Value = TdmMain::GetFieldValue(l_Field);
    // A line break would end the line and make the rest of the value a line of its own.
    if (FindLineBreak(l_Value) != TUnsafeCharacter::ucNone) {
      PrintError(l_Key + QStringLiteral(": the module's value holds a line break; left out"));
      l_Exit = ceRefused;
      continue;
    }
    if (!l_ShowSecrets && !l_Value.isEmpty() && l_Model.IsSecretSetting(l_Field)) l_Value = g_HiddenSecret;
    PrintLine(l_Key + QLatin1Char('=') + l_Value);
  }
  return l_Exit;
}

int Refused(const QStringList& _Problems, const QString& _Outcome) {
  for (const QString& l_Problem : _Problems) PrintError(l_Problem);
  PrintError(QStringLiteral("write-settings: ") + _Outcome);
  return ceRefused;
}

// Every line of the file, checked before connecting. Which push languages the module
// offers is known only once it is read: the list is left empty, and an empty list holds
// no value to it.
int PrepareWriteSettings(const QStringList& _Args, bool) {
  if (_Args.size() != 1) return PrintError(QStringLiteral("usage: write-settings FILE"));
  TdmMain l_Model;
  PrepareDataModule(l_Model);
  l_Model.mdDeviceSettings.Edit();
  l_Model.DeviceSettings.PUSH_LANGUAGES.Clear();
  l_Model.mdDeviceSettings.Post();
  TInstallerSettingsFile l_File;
  if (l_File.Load(_Args[0], l_Model)) return ceSuccess;
  return Refused(l_File.Problems(), QStringLiteral("nothing was sent to the module"));
}

// The file's values over the module's. Only values that differ are assigned, in the
// group's order, so the program's rules follow each change as they follow an edit; a
// value the rules then change again is refused rather than written otherwise than the
// file says.
QStringList ApplyFile(TdmMain& _Model, const TInstallerSettingsFile& _File, const QString& _Path, bool& _Changed) {
  struct TApplied {
    const TSettingsLine* m_Line;
    QString m_Value;
  };
  std::vector<TApplied> l_Applied;
  QStringList l_Problems;
  const auto l_Problem = [&](const TSettingsLine& _Line, const QString& _Reason) {
    l_Problems << QStringLiteral("%1:%2: %3: %4").arg(_Path).arg(_Line.m_Number).arg(QLatin1String(_Line.m_Setting.m_Key), _Reason);
  };
  for (const TSettingsLine& l_Line : _File.Lines()) {
    const TMemField l_Field = FieldOf(_Model, l_Line.m_Setting);
    if (l_Line.m_Kept || TdmMain::GetFieldValue(l_Field) == l_Line.m_Value) continue;
    if (!_Model.SetFieldValue(l_Field, l_Line.m_Value)) {
      l_Problem(l_Line, QStringLiteral("the program does not take this value"));
      continue;
    }
    l_Applied.push_back({&l_Line, TdmMain::GetFieldValue(l_Field)});
  }
  for (const TApplied& l_Done : l_Applied) {
    const TMemField l_Field = FieldOf(_Model, l_Done.m_Line->m_Setting);
    const QString l_Now = TdmMain::GetFieldValue(l_Field);
    if (l_Now == l_Done.m_Value) continue;
    const QString l_Shown = _Model.IsSecretSetting(l_Field) ? g_HiddenSecret : ShownText(l_Now);
    l_Problem(*l_Done.m_Line, QStringLiteral("the program's rules make it \"%1\" with the other settings; give that or "
                                             "change the setting it follows")
                                  .arg(l_Shown));
  }
  if (const QString l_Row = _Model.DeviceSettingsRowProblem(); !l_Row.isEmpty()) l_Problems << _Path + QStringLiteral(": ") + l_Row;
  _Changed = !l_Applied.empty();
  return l_Problems;
}

int RunWriteSettings(TModuleSession&, const QStringList& _Args) {
  const QString& l_Path = _Args[0];
  const QString l_What = QStringLiteral("write-settings");
  TdmMain l_Model;
  PrepareDataModule(l_Model);
  // As on a new connection in the program: the settings the others depend on (the push
  // languages the module offers), then every setting to build on.
  for (TDeviceParametersTransferMode l_Mode : {tmHasGlobalShema, tmAll})
    if (const int l_Failed = ReadGroup(l_Model, l_Mode, l_What); l_Failed != ceSuccess) return l_Failed;

  TInstallerSettingsFile l_File;
  if (!l_File.Load(l_Path, l_Model)) return Refused(l_File.Problems(), QStringLiteral("nothing was written to the module"));
  bool l_Changed = false;
  if (const QStringList l_Problems = ApplyFile(l_Model, l_File, l_Path, l_Changed); !l_Problems.isEmpty())
    return Refused(l_Problems, QStringLiteral("nothing was written to the module"));
  if (l_Changed) {
    if (l_Model.mdDeviceSettings.IsEditing()) l_Model.mdDeviceSettings.Post();
    TDeviceParametersOperation l_Write(l_Model, TTWrite, tmAll);
    const TOperationResult l_Result = RunWithProgress(l_Write);
    if (!l_Result.Succeeded()) return SettingsFailed(l_What, l_Write, l_Result);
  }
  PrintLine(QStringLiteral("OK"));
  return ceSuccess;
}
}  // namespace

std::vector<TModuleCommandEntry> SettingsModuleCommands() {
  return {{"read-settings", PrepareReadSettings, RunReadSettings, false},
          {"write-settings", PrepareWriteSettings, RunWriteSettings, false}};
}
