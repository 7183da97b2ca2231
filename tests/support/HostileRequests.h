#pragma once
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "link/DataTransfer.h"
#include "link/ThreadParameters.h"

// Requests that would end a group or the command on the module if they went out: each of
// "<", ">", CR and LF where a key or value may hold none of them, and CR and LF in record
// texts and record queries. Tests of both links run them through the worker bodies.
struct THostileRequest {
  QString Description;
  TWorkerBody Body;
  TRequest Request;
  QString Name;  // what the refusal names in the log
};

inline const QString g_HostileSecret = QStringLiteral("VN => USR.RESET");

inline std::vector<THostileRequest> HostileRequests() {
  const QStringList l_All = {QStringLiteral("<"), QStringLiteral(">"), QStringLiteral("\r"), QStringLiteral("\n")};
  const QStringList l_LineBreaks = {QStringLiteral("\r"), QStringLiteral("\n")};
  auto l_Make = [](const QString& _Key, const QString& _Value) {
    auto l_Request = std::make_shared<TThreadParameters>();
    l_Request->Key = _Key;
    l_Request->Value = _Value;
    l_Request->HasTimeOut = true;
    return l_Request;
  };
  std::vector<THostileRequest> l_Cases;
  for (const QString& l_Character : l_All) {
    const QString l_Shown = l_Character == "\r" ? "CR" : l_Character == "\n" ? "LF" : l_Character;
    l_Cases.push_back({"read key " + l_Shown, ReadDeviceParametersFromSlot,
                       l_Make("GATE:EREP.SU" + l_Character + "X", {}), "GATE:EREP.SU"});
    l_Cases.push_back({"write key " + l_Shown, WriteDeviceParametersToSlot,
                       l_Make("GATE:EREP" + l_Character + ".SU", "Kapu"), "GATE:EREP"});
    l_Cases.push_back({"write value " + l_Shown, WriteDeviceParametersToSlot,
                       l_Make("GATE:EREP.SU", "Kapu" + l_Character + g_HostileSecret), "GATE:EREP.SU"});
    l_Cases.push_back({"count table " + l_Shown, CountRecordsFromSlot, l_Make("USER" + l_Character + "X", {}), "USER"});
  }
  for (const QString& l_Character : l_LineBreaks) {
    const QString l_Shown = l_Character == "\r" ? "CR" : "LF";
    l_Cases.push_back({"record " + l_Shown, WriteRecordToSlot,
                       l_Make("USR.ADD:<name=Kapu>" + l_Character + g_HostileSecret, {}), "USR.ADD"});
    l_Cases.push_back({"record query " + l_Shown, ReadRecordsFromSlot,
                       l_Make("USER::${name}&c$'Kapu" + l_Character + g_HostileSecret +
                                  "'::[+0,20]::{<__INDEXL()?><()?>}",
                              {}),
                       "USER"});
  }
  return l_Cases;
}
