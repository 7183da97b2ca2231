#pragma once
#include <QString>

#include "model/MainDMFields.h"
#include "model/records/RecordText.h"

// The module's customisable texts. It sends "<index><key><text>"; the program only ever
// changes a text, with "CUS.MOD:<key=KEY>*<val=TEXT>".

struct TLocalizationText {
  QString m_DeviceKey;
  QString m_Text;
};

// Reads one record line; false (with _Error) when it lacks the key or the text.
bool ParseLocalizationRecord(const QString& _Definition, TLocalizationText* _Text, QString* _Error);
// The change record of the row's DEVICE_KEY and LOCALIZATION; refused like every record
// when a value holds "<", ">", CR or LF.
TRecordBuilder LocalizationModifyRecord(TLocalizationFields& _Fields);
