// Localisation records read from the module.
//
// Property: a text taken in can be written back: its change record is refused only for a
// value no record of the program may carry ("<", ">", a line break).
#include "FuzzCheck.h"
#include "ScratchModel.h"
#include "model/records/LocalizationRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _Data, size_t _Size) {
  const QString l_Text = QString::fromUtf8(reinterpret_cast<const char*>(_Data), static_cast<qsizetype>(_Size));
  TLocalizationText l_Parsed;
  QString l_Error;
  if (!ParseLocalizationRecord(l_Text, &l_Parsed, &l_Error)) {
    FUZZ_CHECK(!l_Error.isEmpty());
    return 0;
  }
  TdmMain& l_Model = fuzzmodel::Model();
  TMemTable& l_Table = l_Model.mdLocalization;
  FUZZ_CHECK(l_Table.Append());
  // Over-long values are cut by the fields; what they keep is what must be sendable.
  l_Model.Localization.DEVICE_KEY.SetAsString(l_Parsed.m_DeviceKey);
  l_Model.Localization.LOCALIZATION.SetAsString(l_Parsed.m_Text);
  const TRecordBuilder l_Record = LocalizationModifyRecord(l_Model.Localization);
  FUZZ_CHECK(!l_Record.IsRefused() || fuzzmodel::RowHoldsUnsendableValue(l_Table));
  FUZZ_CHECK(l_Record.IsRefused() || !l_Record.Text().isEmpty());
  l_Table.Cancel();
  return 0;
}
