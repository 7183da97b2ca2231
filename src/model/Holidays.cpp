#include "model/MainDM.h"

// The holidays of the module and what must be added to or deleted from it.

void TdmMain::ClearHolidays() {}  // the holiday store arrives with the schema and holiday records
