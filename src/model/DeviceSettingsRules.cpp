#include "model/MainDM.h"

// The change rules of the installer settings row; they run whoever assigns a field.

void TdmMain::mdDeviceSettingsPUSH_LANGUAGESChange(TMemField) { InitPushLanguages(); }

void TdmMain::mdDeviceSettingsAfterScroll(TMemTable&) {}        // report lookups: with the installer settings
void TdmMain::mdDeviceSettingsCalcFields(TMemTable&) {}         // HAS_OVR: with the installer settings
void TdmMain::mdDeviceSettingsCONTROL_MODEChange(TMemField) {}  // change rules: with the installer settings
void TdmMain::mdDeviceSettingsGSM_MODEChange(TMemField) {}
void TdmMain::mdDeviceSettingsOVR_TYPEChange(TMemField) {}
void TdmMain::mdDeviceSettingsTEST_SMSChange(TMemField) {}
void TdmMain::mdDeviceSettingsDATE_FORMATChange(TMemField) {}
void TdmMain::mdDeviceSettingsPlainChange(TMemField) {}
void TdmMain::mdDeviceSettingsCodedChange(TMemField) {}
void TdmMain::mdDeviceSettingsTIME_ZONEChange(TMemField) {}
