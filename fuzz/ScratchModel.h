#pragma once
// A data module for the fuzz targets that read into the program's tables: created once
// per process in a scratch home folder, without windows, slots or a module behind it.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <memory>

#include "base/ProgramPaths.h"
#include "base/UserInterface.h"
#include "link/ModuleText.h"
#include "model/MainDM.h"

namespace fuzzmodel {

struct TScratch {
  TScratch() {
    qputenv(TProgramPaths::HomeVariable, m_Home.path().toUtf8());
    SetUserInterface(&m_Ui);
    m_Model = std::make_unique<TdmMain>();
    // What DataModuleCreate does, without the link's slots and their threads: nothing
    // here talks to a module, and idle threads would only slow every run.
    for (TMemTable* l_Table : m_Model->Tables())
      if (!l_Table->Active()) l_Table->Open();
    m_Model->InitSettings();
    m_Model->ResetDatasets(true);
  }

  int m_Argc = 1;
  char m_Name[8] = "fuzz";
  char* m_Argv[2] = {m_Name, nullptr};
  QCoreApplication m_Application{m_Argc, m_Argv};
  QTemporaryDir m_Home;
  THeadlessUserInterface m_Ui;
  std::unique_ptr<TdmMain> m_Model;
};

// The data module; the messages of the last input are forgotten.
inline TdmMain& Model() {
  static TScratch* l_Scratch = new TScratch;  // lives to the end of the process
  l_Scratch->m_Ui.Clear();
  return *l_Scratch->m_Model;
}

// Keeps a table small so that a run stays fast.
inline void KeepSmall(TMemTable& _Table, int _Rows = 64) {
  if (_Table.RecordCount() > _Rows) _Table.EmptyTable();
}

// A value of the current row no record of the program may carry ("<", ">", a line
// break): the module's lines or an import's can bring one in, and only its own record
// of the row is refused.
inline bool RowHoldsUnsendableValue(TMemTable& _Table) {
  for (int i = 0; i < _Table.FieldCount(); ++i)
    if (!IsSafeModuleValue(_Table.Field(i).AsString())) return true;
  return false;
}

}  // namespace fuzzmodel
