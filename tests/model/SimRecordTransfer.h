#pragma once
// The transfer layer as the data model sees it, over TModuleSim without a link: the
// records the data model builds are run by the emulator as the module would run them,
// and every request is recorded. Installs itself for its lifetime.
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
    const QString l_Record = RecordOf(_Table, _EditState, _FastMethod);
    m_Written << l_Record;
    return !l_Record.isEmpty() && Send(l_Record);
  }

  bool EmptyTable(const QString& _Prefix, bool) override {
    m_Calls << QStringLiteral("empty ") + _Prefix;
    m_Emptied << _Prefix;
    if (m_RefuseEmpty || !Send(_Prefix + QStringLiteral(".RESET"))) return false;
    if (TMemTable* l_Table = TableOf(_Prefix)) l_Table->EmptyTable();
    return true;
  }

  // Reads in windows of 20 as the USB link would, handing each line to the data model.
  bool ReadRecords(const QString& _Table, const QString& _Filter, TTransferMode) override {
    m_Calls << QStringLiteral("read ") + _Table;
    m_Read << _Table + QLatin1Char(' ') + _Filter;
    constexpr int c_Window = 20;
    int l_First = 0;
    for (;;) {
      const QByteArray l_Reply = m_Module.Execute(
          QStringLiteral("%1::%2::[+%3,%4]::{<__INDEXL()?><()?>}").arg(_Table, _Filter).arg(l_First).arg(c_Window));
      if (!Accepted(l_Reply)) return false;
      const QStringList l_Lines = RecordLines(l_Reply);
      for (const QString& l_Line : l_Lines)
        if (!Append(_Table, l_Line)) return false;
      if (l_Lines.size() < c_Window) return true;
      l_First = SplitRecord(l_Lines.last()).first().toInt() + 1;
    }
  }

  // Sends one record command; true when the module answered OK.
  bool Send(const QString& _Record) { return Accepted(m_Module.Execute(QStringLiteral("VN => ") + _Record)); }

  static bool Accepted(const QByteArray& _Reply) { return _Reply.endsWith("\r\nOK\r\n"); }
  // The record lines of an accepted window reply.
  static QStringList RecordLines(const QByteArray& _Reply) {
    return QString::fromUtf8(_Reply.chopped(6)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  }

  QStringList m_Calls;    // "write USER", "empty USR", "read APPIDS", in order
  QStringList m_Written;  // the records built for writes
  QStringList m_Emptied;  // the prefixes emptied
  QStringList m_Read;     // "TABLE FILTER" of each read
  bool m_RefuseEmpty = false;

private:
  QString RecordOf(const QString& _Table, TEditState _EditState, bool _FastMethod) {
    if (_Table == QLatin1String("USER")) return m_Model.GetUserRecord(_EditState, _FastMethod);
    if (_Table == QLatin1String("APPIDS")) return m_Model.GetAppidsRecord(_EditState);
    if (_Table == QLatin1String("SCHEMAS")) return m_Model.GetShemaRecord(_EditState, _FastMethod);
    if (_Table == QLatin1String("FSCH")) return m_Model.GetGlobalShemaRecord(_EditState, _FastMethod);
    if (_Table == QLatin1String("TRANSL")) return m_Model.GetLocalizationRecord();
    return {};
  }
  TMemTable* TableOf(const QString& _Prefix) {
    if (_Prefix == QLatin1String("USR")) return &m_Model.mdUser;
    if (_Prefix == QLatin1String("APP")) return &m_Model.mdAppids;
    if (_Prefix == QLatin1String("SCH")) return &m_Model.mdShemas;
    if (_Prefix == QLatin1String("TCN")) return &m_Model.mdGlobalShemas;
    return nullptr;
  }
  bool Append(const QString& _Table, const QString& _Line) {
    if (_Table == QLatin1String("USER")) return m_Model.AppendUser(_Line);
    if (_Table == QLatin1String("APPIDS")) return m_Model.AppendAppid(_Line, false);
    if (_Table == QLatin1String("SCHEMAS")) return m_Model.AppendShema(_Line);
    if (_Table == QLatin1String("FSCH")) return m_Model.AppendGlobalShema(_Line);
    if (_Table == QLatin1String("LOG")) return m_Model.AppendEventLog(_Line);
    if (_Table == QLatin1String("TRANSL")) return m_Model.SetLocalization(_Line);
    if (_Table == QLatin1String("HOL")) return m_Model.CreateHoliday(_Line, true);
    return false;
  }

  TdmMain& m_Model;
  TModuleSim& m_Module;
};
