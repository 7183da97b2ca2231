#pragma once
// A data module whose record writes, table emptying and table reads go to an emulated
// module, with the headless message box.
#include <gtest/gtest.h>

#include <QStringList>
#include <memory>

#include "base/ProgramPaths.h"
#include "base/UserInterface.h"
#include "model/MainDM.h"
#include "SimRecordTransfer.h"
#include "support/TempDir.h"

class RecordTest : public ::testing::Test {
protected:
  void SetUp() override {
    qputenv(TProgramPaths::HomeVariable, m_Home.Path().toUtf8());
    SetUserInterface(&m_Ui);
    m_Model = std::make_unique<TdmMain>();
    m_Model->DataModuleCreate();
    m_Transfer = std::make_unique<TSimRecordTransfer>(*m_Model, m_Module);
  }

  void TearDown() override {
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
