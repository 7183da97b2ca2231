#pragma once
#include <QString>
#include <array>
#include <span>

#include "base/CommonTypes.h"
#include "model/MainDMFields.h"

// Which module key each installer setting travels under, and the fixed, ordered lists
// of settings that each kind of settings transfer moves.

using TDeviceSettingsField = TMemField TDeviceSettingsFields::*;

// One installer setting as the module knows it: the field of mdDeviceSettings and its key
// ("section:object.property").
struct TDeviceSettingsKey {
  TDeviceSettingsField m_Field;
  const char* m_Key;
};

using TDeviceSettingsList = std::span<const TDeviceSettingsKey>;

// Every field that has a module key, in table order. Fields missing here (HAS_OVR, the
// program's VN20 period, the plain twins SMTP_PASSWORD, SIM_PIN, CAM1, CAM2) are never
// exchanged with the module.
extern const std::array<TDeviceSettingsKey, 83> g_DeviceSettingsKeys;

// The installer settings page: read and written in the order the module lists them.
extern const std::array<TDeviceSettingsKey, 81> g_DeviceSettings;
// What a user administrator may change: the module-wide rule.
extern const std::array<TDeviceSettingsKey, 3> g_UserManagerSettings;
// Read on every new connection: what the windows need before anything else.
extern const std::array<TDeviceSettingsKey, 8> g_RequiredSettings;
// Backup and restore. CONTROL_MODE, DATE_FORMAT and FIRST_WEEKDAY occur twice.
extern const std::array<TDeviceSettingsKey, 85> g_AllSettings;

// The list a kind of transfer moves.
TDeviceSettingsList DeviceSettingsList(TDeviceParametersTransferMode _Mode);

// The key of a field; empty when the field is never exchanged.
QString DeviceSettingsKey(TDeviceSettingsField _Field);
