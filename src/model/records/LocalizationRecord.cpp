/*
 * Reads the module's customisable text records (index, key, text) and builds the modify record
 * that changes one text, keyed by its device key.
 */
#include "model/records/LocalizationRecord.h"

namespace {
enum TLocalizationPart { lpIndex, lpDeviceKey, lpText, lpCount };
}  // namespace

bool ParseLocalizationRecord(const QString& _Definition, TLocalizationText* _Text, QString* _Error) {
  const QStringList l_Parts = SplitRecord(_Definition);
  // The index, key and text make three parts; extra parts are ignored.
  if (l_Parts.size() < lpCount) {
    if (_Error) *_Error = QStringLiteral("The text record lacks its key or its text: ") + _Definition;
    return false;
  }
  if (_Text) *_Text = {l_Parts[lpDeviceKey], l_Parts[lpText]};
  return true;
}

TRecordBuilder LocalizationModifyRecord(TLocalizationFields& _Fields) {
  TRecordBuilder l_Record(QStringLiteral("CUS.MOD:"));
  // The key group comes before KeyEnd and the new text after it.
  l_Record.Group(QStringLiteral("key"), _Fields.DEVICE_KEY).KeyEnd().Group(QStringLiteral("val"), _Fields.LOCALIZATION);
  return l_Record;
}
