#include "model/MainDM.h"
#include "model/records/ShemaRecord.h"

// The behaviour of the two schema tables. New rows show their day texts at once, so a
// row is consistent before its first post (an import line without a day keeps the
// new row's window for it).

void TdmMain::mdShemasNewRecord(TMemTable&) {
  Shemas.ID.SetAsInteger(++m_ShemaId);
  // A new access schema admits all day on every day.
  SetShemaWindows(ShemaFieldSet(Shemas), QTime(0, 0), QTime(23, 59));
  CalcDateTextsOfShemas();
}

bool TdmMain::mdShemasBeforePost(TMemTable&) {
  CalcDateTextsOfShemas();
  return true;
}

void TdmMain::mdGlobalShemasNewRecord(TMemTable&) {
  GlobalShemas.ID.SetAsInteger(++m_GlobalShemaId);
  // A new timed-control schema switches nothing until it is given windows and outputs.
  SetShemaWindows(ShemaFieldSet(GlobalShemas), QTime(0, 0), QTime(0, 0));
  GlobalShemas.OUT1.SetAsInteger(0);
  GlobalShemas.OUT2.SetAsInteger(0);
  CalcDateTextsOfGlobalShemas();
}

bool TdmMain::mdGlobalShemasBeforePost(TMemTable&) {
  CalcDateTextsOfGlobalShemas();
  return true;
}
