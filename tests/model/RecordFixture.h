#pragma once
// A data module whose record writes, table emptying and table reads go to an emulated
// module, with the headless message box.
#include <gtest/gtest.h>

#include <QStringList>
#include <memory>

#include "base/ProgramPaths.h"
#include "base/UserInterface.h"
#include "model/MainDM.h"
#include "model/RecordTransfer.h"
#include "module-sim/ModuleSim.h"
#include "support/TempDir.h"

// The transfer layer as the data model sees it, over TModuleSim without a link: the
// records the data model builds are run by the emulator as the module would run them.
class TSimRecordTransfer : public TRecordTransfer {
public:
  TSimRecordTransfer(TModuleSim& _Module, TdmMain& _Model) : m_Module(_Module), m_Model(_Model) {}

  bool AppendOrChangeRecord(const QString& _Table, TEditState _EditState, bool, bool, bool _FastMethod) override {
    const QString l_Record = _Table == QLatin1String("USER")     ? m_Model.GetUserRecord(_EditState, _FastMethod)
                             : _Table == QLatin1String("APPIDS") ? m_Model.GetAppidsRecord(_EditState)
                                                                 : QString();
    m_Written << l_Record;
    return !l_Record.isEmpty() && Accepted(m_Module.Execute(QStringLiteral("VN => ") + l_Record));
  }

  bool EmptyTable(const QString& _Prefix, bool) override {
    m_Emptied << _Prefix;
    if (!Accepted(m_Module.Execute(QStringLiteral("VN => ") + _Prefix + QStringLiteral(".RESET")))) return false;
    if (_Prefix == QLatin1String("USR")) m_Model.mdUser.EmptyTable();
    if (_Prefix == QLatin1String("APP")) m_Model.mdAppids.EmptyTable();
    return true;
  }

  bool ReadRecords(const QString& _Table, const QString& _Filter, TTransferMode) override {
    m_Read << _Table + QLatin1Char(' ') + _Filter;
    constexpr int c_Window = 20;
    int l_First = 0;
    for (;;) {
      const QByteArray l_Reply = m_Module.Execute(
          QStringLiteral("%1::%2::[+%3,%4]::{<__INDEXL()?><()?>}").arg(_Table, _Filter).arg(l_First).arg(c_Window));
      if (!Accepted(l_Reply)) return false;
      const QStringList l_Lines = RecordLines(l_Reply);
      for (const QString& l_Line : l_Lines) {
        const bool l_Ok = _Table == QLatin1String("APPIDS") ? m_Model.AppendAppid(l_Line, false) : m_Model.AppendUser(l_Line);
        if (!l_Ok) return false;
      }
      if (l_Lines.size() < c_Window) return true;
      l_First = SplitRecord(l_Lines.last()).first().toInt() + 1;
    }
  }

  static bool Accepted(const QByteArray& _Reply) { return _Reply.endsWith("\r\nOK\r\n"); }
  // The record lines of an accepted window reply.
  static QStringList RecordLines(const QByteArray& _Reply) {
    QStringList l_Lines = QString::fromUtf8(_Reply.chopped(6)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    return l_Lines;
  }

  QStringList m_Written;
  QStringList m_Emptied;
  QStringList m_Read;

private:
  TModuleSim& m_Module;
  TdmMain& m_Model;
};

class RecordTest : public ::testing::Test {
protected:
  void SetUp() override {
    qputenv(TProgramPaths::HomeVariable, m_Home.Path().toUtf8());
    SetUserInterface(&m_Ui);
    m_Model = std::make_unique<TdmMain>();
    m_Model->DataModuleCreate();
    m_Transfer = std::make_unique<TSimRecordTransfer>(m_Module, *m_Model);
    SetRecordTransfer(m_Transfer.get());
  }

  void TearDown() override {
    SetRecordTransfer(nullptr);
    m_Transfer.reset();
    m_Model.reset();
    SetUserInterface(nullptr);
    qunsetenv(TProgramPaths::HomeVariable);
  }

  TdmMain& Dm() { return *m_Model; }

  void SetSetting(TMemField _Field, const QVariant& _Value) {
    if (Dm().mdSettings.State() == tsBrowse) Dm().mdSettings.Edit();
    ASSERT_TRUE(_Field.SetAsVariant(_Value));
  }

  // An access schema in the program and in the module.
  void AddShema(const QString& _Name) {
    ASSERT_TRUE(Dm().mdShemas.Append());
    Dm().Shemas.NAME.SetAsString(_Name);
    ASSERT_TRUE(Dm().mdShemas.Post());
    ASSERT_EQ(m_Module.AddRecord(QStringLiteral("SCHEMAS"), TSimRecord{{"name", _Name}}), seNone);
  }

  // Error messages shown, in order.
  QStringList Errors() const {
    QStringList l_Texts;
    for (const auto& l_Message : m_Ui.Messages())
      if (l_Message.Type == mtError) l_Texts << l_Message.Text;
    return l_Texts;
  }

  TTempDir m_Home;
  THeadlessUserInterface m_Ui;
  TModuleSim m_Module;
  std::unique_ptr<TdmMain> m_Model;
  std::unique_ptr<TSimRecordTransfer> m_Transfer;
};
