#pragma once
// What a whole-module backup carries, as the emulator holds it, and the emptying a restore
// test starts from.
#include <QString>
#include <QStringList>

#include "module-sim/ModuleSim.h"

namespace ModuleContent {
inline const char* const c_BackedUpTables[] = {"USER", "SCHEMAS", "FSCH", "HOL", "APPIDS", "TRANSL"};

// Every stored record of those tables, each line led by its table's name.
inline QStringList Records(const TModuleSim& _Module) {
  QStringList l_Records;
  for (const char* l_Table : c_BackedUpTables) {
    const QString l_Name = QString::fromLatin1(l_Table);
    for (const QString& l_Line : _Module.RecordLines(l_Name)) l_Records << l_Name + QLatin1Char(' ') + l_Line;
  }
  return l_Records;
}

// Empties every table a restore refills and gives every localisation text another wording;
// false when the module refused a step.
inline bool Scramble(TModuleSim& _Module) {
  for (const char* l_Code : {"APP", "USR", "SCH", "TCN", "THL"})
    if (!_Module.Execute(QStringLiteral("VN => %1.RESET").arg(QString::fromLatin1(l_Code))).contains("OK")) return false;
  for (const QString& l_Line : _Module.RecordLines(QStringLiteral("TRANSL"))) {
    const QString l_Key = l_Line.section(u'>', 1, 1).mid(1);
    if (!_Module.Execute(QStringLiteral("VN => CUS.MOD:<key=%1>*<val=Más>").arg(l_Key)).contains("OK")) return false;
  }
  return true;
}
}  // namespace ModuleContent
