#pragma once
#include <memory>

#include "ui/PageController.h"

class QPushButton;
class QWidget;
class TLocalizationGrid;
class TLocalizationGridModel;

// Page "Személyre szabás": the module's customisable texts, grouped, with the commands
// read, modify, export, import and print (the commands themselves are the window's).
class TCustomizationPage : public TPageController {
public:
  explicit TCustomizationPage(QWidget* _Page);
  ~TCustomizationPage() override;

  void ConnectDataModule(TdmMain& _DataModule) override;
  void ApplyConnection(const TConnectionFacts& _Facts) override;
  void Entered() override;
  void Localize() override;

  QPushButton* ReadButton() const { return m_btnRead; }
  QPushButton* ModifyButton() const { return m_btnModify; }
  QPushButton* ExportButton() const { return m_btnExport; }
  QPushButton* ImportButton() const { return m_btnImport; }
  QPushButton* PrintButton() const { return m_btnPrint; }
  // Null until the data module is connected.
  TLocalizationGrid* Grid() const { return m_Grid; }
  TLocalizationGridModel* GridModel() const { return m_Model.get(); }

private:
  // Moves the table's cursor to the entry chosen in the grid.
  void CurrentEntryChanged();

  QWidget* m_Sheet = nullptr;
  QPushButton* m_btnRead = nullptr;
  QPushButton* m_btnModify = nullptr;
  QPushButton* m_btnExport = nullptr;
  QPushButton* m_btnImport = nullptr;
  QPushButton* m_btnPrint = nullptr;
  TdmMain* m_DataModule = nullptr;
  std::unique_ptr<TLocalizationGridModel> m_Model;
  TLocalizationGrid* m_Grid = nullptr;
};
