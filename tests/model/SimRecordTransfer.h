#pragma once
// The record port for data-model tests: it writes and empties through the module
// emulator as the transfer layer would, and records what it was asked.
#include <QStringList>

#include "model/MainDM.h"
#include "model/RecordTransfer.h"
#include "module-sim/ModuleSim.h"

class TSimRecordTransfer : public TRecordTransfer {
public:
  TSimRecordTransfer(TdmMain& _Model, TModuleSim& _Module) : m_Model(_Model), m_Module(_Module) {
    SetRecordTransfer(this);
  }
  ~TSimRecordTransfer() override { SetRecordTransfer(nullptr); }
  TSimRecordTransfer(const TSimRecordTransfer&) = delete;
  TSimRecordTransfer& operator=(const TSimRecordTransfer&) = delete;

  bool AppendOrChangeRecord(const QString& _Table, TEditState _EditState, bool, bool, bool _FastMethod) override {
    m_Calls << QStringLiteral("write ") + _Table;
    QString l_Record;
    if (_Table == QLatin1String("SCHEMAS")) l_Record = m_Model.GetShemaRecord(_EditState, _FastMethod);
    else if (_Table == QLatin1String("FSCH")) l_Record = m_Model.GetGlobalShemaRecord(_EditState, _FastMethod);
    return !l_Record.isEmpty() && Send(l_Record);
  }

  bool EmptyTable(const QString& _Prefix, bool) override {
    m_Calls << QStringLiteral("empty ") + _Prefix;
    if (m_RefuseEmpty || !Send(_Prefix + QStringLiteral(".RESET"))) return false;
    if (_Prefix == QLatin1String("SCH")) m_Model.mdShemas.EmptyTable();
    if (_Prefix == QLatin1String("TCN")) m_Model.mdGlobalShemas.EmptyTable();
    return true;
  }

  bool ReadRecords(const QString& _Table, const QString&, TTransferMode) override {
    m_Calls << QStringLiteral("read ") + _Table;
    return false;
  }

  // Sends one record command; true when the module answered OK.
  bool Send(const QString& _Record) { return m_Module.Execute(QStringLiteral("VN => ") + _Record).endsWith("\r\nOK\r\n"); }

  QStringList m_Calls;
  bool m_RefuseEmpty = false;

private:
  TdmMain& m_Model;
  TModuleSim& m_Module;
};
