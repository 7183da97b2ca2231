#pragma once
#include <QDialog>
#include <QString>

class QAction;
class QMenu;
class QPushButton;
class TDataGrid;
class TdmMain;
class TfrmSimIdentifierEditDlg;

// "SIM azonosítók": the identifier book of Internet connections (name and module
// identifier) in a grid, with new, modify and delete. A renamed or deleted identifier
// that was chosen for the connection takes the choice along. The data module stores the
// book after every change. The grid's layout is kept like the main window's grids, under
// GridViewName. Created once at start-up and reused.
class TfrmSimIdentifiersDlg : public QDialog {
public:
  static inline const QString SectionName = QStringLiteral("SimIdentifiersDlg");
  static inline const QString GridViewName = QStringLiteral("gtvSims");

  TfrmSimIdentifiersDlg(QWidget* _Parent, TdmMain& _DataModule, TfrmSimIdentifierEditDlg& _Editor);

  // The main window's "SIM azonosítók": the list modally, the main window disabled meanwhile.
  void ShowModal();

  // The three commands, on the row the grid shows as current.
  void btnNewClick();
  void btnModifyClick();
  void btnDeleteClick();

  TDataGrid* Grid() const { return m_gtvSims; }
  QPushButton* NewButton() const { return m_btnNew; }
  QPushButton* ModifyButton() const { return m_btnModify; }
  QPushButton* DeleteButton() const { return m_btnDelete; }
  QPushButton* CloseButton() const { return m_btnClose; }
  // The grid's context menu: the three commands and the two column-width commands.
  QMenu* ContextMenu() const { return m_ppmSims; }
  QAction* AutoWidthAction() const { return m_actAutoWidth; }
  QAction* BestFitAction() const { return m_actBestFit; }

  // Every way of closing stores the grid's layout.
  void done(int _Result) override;

protected:
  void showEvent(QShowEvent* _Event) override;

private:
  QAction* AddAction(const char* _Name, const QString& _Text);
  // The table's cursor to the grid's current row, and back.
  void TakeGridRow();
  void ShowTableRow();
  void SetConnectionDevice(const QString& _Id);
  void SetAutoWidth(bool _On);

  TdmMain& m_Data;
  TfrmSimIdentifierEditDlg& m_Editor;
  TDataGrid* m_gtvSims = nullptr;
  QPushButton* m_btnNew = nullptr;
  QPushButton* m_btnModify = nullptr;
  QPushButton* m_btnDelete = nullptr;
  QPushButton* m_btnClose = nullptr;
  QMenu* m_ppmSims = nullptr;
  QAction* m_actBestFit = nullptr;
  QAction* m_actAutoWidth = nullptr;
};
