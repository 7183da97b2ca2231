#pragma once
// The data module with its installer settings row in edit state, for the settings tests.
#include <QStringList>

#include "SettingsFixture.h"

// A zone of mdTimeZones: bias, then the daylight start and the return to standard time
// as month, occurrence, weekday (0 = Sunday), hour, minute.
struct TZone {
  int m_Id;
  int m_StdBias, m_DltBias;
  int m_DltMonth, m_DltDay, m_DltDayOfWeek, m_DltHour, m_DltMin;
  int m_StdMonth, m_StdDay, m_StdDayOfWeek, m_StdHour, m_StdMin;
};

class DeviceSettings : public Settings {
protected:
  void SetUp() override {
    Settings::SetUp();
    Create();
    ASSERT_TRUE(Dm().mdDeviceSettings.Edit());
  }

  TdmMain& Dm() { return *m_Model; }
  TDeviceSettingsFields& F() { return m_Model->DeviceSettings; }

  void AddZone(const TZone& _Zone) {
    TTimeZonesFields& l_Z = m_Model->TimeZones;
    ASSERT_TRUE(m_Model->mdTimeZones.Append());
    const std::pair<TMemField, int> l_Values[] = {
        {l_Z.ID, _Zone.m_Id},           {l_Z.STD_BIAS, _Zone.m_StdBias},       {l_Z.DLT_BIAS, _Zone.m_DltBias},
        {l_Z.DLT_MONTH, _Zone.m_DltMonth}, {l_Z.DLT_DAY, _Zone.m_DltDay},     {l_Z.DLT_DAY_OF_WEEK, _Zone.m_DltDayOfWeek},
        {l_Z.DLT_HOUR, _Zone.m_DltHour}, {l_Z.DLT_MIN, _Zone.m_DltMin},       {l_Z.STD_MONTH, _Zone.m_StdMonth},
        {l_Z.STD_DAY, _Zone.m_StdDay},   {l_Z.STD_DAY_OF_WEEK, _Zone.m_StdDayOfWeek}, {l_Z.STD_HOUR, _Zone.m_StdHour},
        {l_Z.STD_MIN, _Zone.m_StdMin}};
    for (const auto& [l_Field, l_Value] : l_Values) ASSERT_TRUE(TMemField(l_Field).SetAsInteger(l_Value));
    ASSERT_TRUE(m_Model->mdTimeZones.Post());
  }

  // The four fields the time-zone rule derives.
  QStringList ZoneFields() {
    return {F().TIME_ZONE_SHIFT.AsString(), F().DAYLIGHT.AsString(), F().DAYLIGHT_BEGIN.AsString(),
            F().DAYLIGHT_END.AsString()};
  }
};
