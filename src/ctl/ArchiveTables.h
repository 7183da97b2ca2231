#pragma once
#include <QString>
#include <vector>

#include "files/BackupArchive.h"

class TdmMain;

// A backup archive's members loaded into a data model without a module, the way a restore
// reads them but sending nothing: for printing from a backup.
// Loads _Kinds in the order given (users after the schemas they name); false with _Error
// when the archive cannot be read or a member it holds is refused. A kind the archive
// lacks leaves its table empty.
bool LoadArchiveTables(TdmMain& _Model, const QString& _ZipFileName, const std::vector<TBackupKind>& _Kinds,
                       QString* _Error);
