// User records read from the module into the user table.
//
// Property: a record the program takes in can be written back: the record built from the
// new row is refused only for a value no record of the program may carry ("<", ">", a line break).
#include "FuzzCheck.h"
#include "ScratchModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _Data, size_t _Size) {
  TdmMain& l_Model = fuzzmodel::Model();
  fuzzmodel::KeepSmall(l_Model.mdUser);
  const int l_Before = l_Model.mdUser.RecordCount();
  const QString l_Record = QString::fromUtf8(reinterpret_cast<const char*>(_Data), static_cast<qsizetype>(_Size));
  const bool l_Taken = l_Model.AppendUser(l_Record);
  const int l_Added = l_Model.mdUser.RecordCount() - l_Before;
  FUZZ_CHECK(l_Added == 0 || l_Added == 1);
  FUZZ_CHECK(l_Taken || l_Added == 0);
  FUZZ_CHECK(!l_Model.mdUser.IsEditing());
  if (l_Added == 1) {
    for (const TEditState l_State : {StateInsert, StateEdit}) {
      const bool l_Built = !l_Model.GetUserRecord(l_State, false).isEmpty();
      FUZZ_CHECK(l_Built != l_Model.LastRecordRefusal().IsRefused());
      FUZZ_CHECK(l_Built || fuzzmodel::RowHoldsUnsendableValue(l_Model.mdUser));
    }
  }
  return 0;
}
