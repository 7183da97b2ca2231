#pragma once
#include <QString>

// The module's date format setting (e.g. "YYYY.MM.DD. hh:mm:ss") as a QDateTime display
// pattern, so that the event log shows times as the module writes them. Letters are read
// without regard to case: Y year, M month (minutes once an hour has come before), D day,
// h hour, m minutes, s seconds. Any other letter is shown literally, as is every other
// character.
QString DateTimePatternFromModuleFormat(const QString& _Format);
