#include "model/MainDM.h"

// The behaviour of the user and app-ID tables.

void TdmMain::mdUserNewRecord(TMemTable&) {}                     // user defaults: with the user records
void TdmMain::mdUserAfterScroll(TMemTable&) {}                   // lookup and app-id sync: with the user records
void TdmMain::mdUserOVR_TYPEChange(TMemField) {}                 // rule period: with the user records
void TdmMain::mdAppidsNewRecord(TMemTable&) {}                   // owner of a new app ID: with the user records
bool TdmMain::mdAppidsFilterRecord(TMemTable&) { return true; }  // per-user view: with the user records
