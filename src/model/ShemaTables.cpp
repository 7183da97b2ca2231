#include "model/MainDM.h"

// The behaviour of the two schema tables.

void TdmMain::mdShemasNewRecord(TMemTable&) {}                       // identifiers and windows: with the schema records
bool TdmMain::mdShemasBeforePost(TMemTable&) { return true; }        // day texts: with the schema records
void TdmMain::mdGlobalShemasNewRecord(TMemTable&) {}                 // identifiers and windows: with the schema records
bool TdmMain::mdGlobalShemasBeforePost(TMemTable&) { return true; }  // day texts: with the schema records
