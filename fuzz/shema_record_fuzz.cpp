// Access and timed-control schema records read from the module; the first byte picks the kind.
//
// Properties: a record the program takes in can be written back (refused only for a value
// no record of the program may carry: "<", ">", a line break), and every
// day's window of the new row reads back from its display text.
#include "FuzzCheck.h"
#include "ScratchModel.h"
#include "model/records/ShemaRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* _Data, size_t _Size) {
  if (_Size == 0) return 0;
  TdmMain& l_Model = fuzzmodel::Model();
  const bool l_Timed = _Data[0] & 1;
  TMemTable& l_Table = l_Timed ? l_Model.mdGlobalShemas : l_Model.mdShemas;
  fuzzmodel::KeepSmall(l_Table);
  const int l_Before = l_Table.RecordCount();
  const QString l_Record = QString::fromUtf8(reinterpret_cast<const char*>(_Data + 1), static_cast<qsizetype>(_Size - 1));
  const bool l_Taken = l_Timed ? l_Model.AppendGlobalShema(l_Record) : l_Model.AppendShema(l_Record);
  const int l_Added = l_Table.RecordCount() - l_Before;
  FUZZ_CHECK(l_Added == 0 || (l_Added == 1 && l_Taken));
  FUZZ_CHECK(!l_Table.IsEditing());
  if (l_Added == 1) {
    const TShemaFieldSet l_Fields = l_Timed ? ShemaFieldSet(l_Model.GlobalShemas) : ShemaFieldSet(l_Model.Shemas);
    for (const TShemaDayFields& l_Day : l_Fields.m_Days) {
      TShemaWindow l_Window;
      QString l_Error;
      FUZZ_CHECK(ParseShemaWindow(l_Day.m_Text.AsString(), &l_Window, &l_Error));
      FUZZ_CHECK(ShemaWindowText(l_Day.m_Begin.AsDateTime(), l_Day.m_End.AsDateTime()) == l_Day.m_Text.AsString());
    }
    for (const TEditState l_State : {StateInsert, StateEdit}) {
      const QString l_Built = l_Timed ? l_Model.GetGlobalShemaRecord(l_State, false) : l_Model.GetShemaRecord(l_State, false);
      FUZZ_CHECK(l_Built.isEmpty() == l_Model.LastRecordRefusal().IsRefused());
      FUZZ_CHECK(!l_Built.isEmpty() || fuzzmodel::RowHoldsUnsendableValue(l_Table));
    }
  }
  return 0;
}
