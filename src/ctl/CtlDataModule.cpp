#include "ctl/CtlDataModule.h"

#include "model/MainDM.h"

void PrepareDataModule(TdmMain& _Model) {
  for (TMemTable* l_Table : _Model.Tables())
    if (!l_Table->Active()) l_Table->Open();
  // The lists the installer settings are chosen from, and the module's texts.
  _Model.InitControlModes();
  _Model.InitWeekDays();
  _Model.InitGlobalOVRTypes();
  _Model.InitDateFormat();
  _Model.InitAlarmModes();
  _Model.InitSmtpModes();
  _Model.InitReportTypes();
  _Model.InitReportPeriod();
  _Model.InitGsmModes();
  _Model.InitCameraMode();
  _Model.InitTimeZones();
  _Model.InitLocalization();
  // Its push-language list follows the row's PUSH_LANGUAGES.
  _Model.InitDeviceSettings();
  _Model.mdSettings.Append();
  _Model.Settings.CONNECTED.SetAsBoolean(true);
  _Model.mdSettings.Post();
}
