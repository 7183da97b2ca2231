// App-ID records read from the module (or an import line) into the app-ID table.
//
// Property: a record the program takes in can be written back, refused only for a value
// no record of the program may carry ("<", ">", a line break).
#include "FuzzCheck.h"
#include "ScratchModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _Data, size_t _Size) {
  TdmMain& l_Model = fuzzmodel::Model();
  // The table shows the current user's app IDs only; every row counts here.
  l_Model.mdAppids.SetFiltered(false);
  fuzzmodel::KeepSmall(l_Model.mdAppids);
  const int l_Before = l_Model.mdAppids.RecordCount();
  const QString l_Record = QString::fromUtf8(reinterpret_cast<const char*>(_Data), static_cast<qsizetype>(_Size));
  const bool l_Taken = l_Model.AppendAppid(l_Record, false);
  const int l_Added = l_Model.mdAppids.RecordCount() - l_Before;
  FUZZ_CHECK(l_Added == (l_Taken ? 1 : 0));
  FUZZ_CHECK(!l_Model.mdAppids.IsEditing());
  if (l_Taken) {
    for (const TEditState l_State : {StateInsert, StateEdit}) {
      const bool l_Built = !l_Model.GetAppidsRecord(l_State).isEmpty();
      FUZZ_CHECK(l_Built != l_Model.LastRecordRefusal().IsRefused());
      FUZZ_CHECK(l_Built || fuzzmodel::RowHoldsUnsendableValue(l_Model.mdAppids));
    }
  }
  return 0;
}
