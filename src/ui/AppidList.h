#pragma once
#include <QGroupBox>
#include <functional>

class QAction;
class QPushButton;
class TDataGrid;
class TdmMain;
class TfrmAppidOperationDlg;

// The app IDs of the user being edited, inside the user dialog: the list (name, ring,
// technical-error push) with the commands "Olvasás", "Új", "Módosítás" and "Törlés",
// as buttons and in the list's context menu with the column-width commands. Each
// command writes to or reads from the module at once. The list's layout is kept in the
// grid layout file "gtvAppids".
class TAppidList : public QGroupBox {
public:
  static inline const QString ViewName = QStringLiteral("gtvAppids");
  enum TAppidCommand { acRead, acNew, acModify, acDelete, acCount };

  explicit TAppidList(QWidget* _Parent);

  // Binds the list to the data module's app IDs (once per data module; the stored
  // layout is applied then).
  void Bind(TdmMain& _DataModule);
  void SetAppidDialog(TfrmAppidOperationDlg* _Dialog) { m_Dialog = _Dialog; }
  // Told true while a command runs and false when it is over.
  void SetBusyHandler(std::function<void(bool)> _Busy) { m_Busy = std::move(_Busy); }
  // Stores the list's layout (the dialog hides).
  void SaveLayout();
  // Widens columns narrower than their (translated) captions and makes the list as wide
  // as its columns, so that none hides behind a scroll bar.
  void FitColumns();

  void Run(TAppidCommand _Command);
  TDataGrid* Grid() const { return m_gtvAppids; }
  QPushButton* Button(TAppidCommand _Command) const { return m_Buttons[_Command]; }
  QAction* Action(TAppidCommand _Command) const { return m_Actions[_Command]; }
  QAction* OptimalWidthAction() const { return m_actOptimalWidth; }
  QAction* AutoWidthAction() const { return m_actAutoWidth; }

private:
  void Read();
  void New();
  void Modify();
  void Delete();
  // Makes the list's chosen row (the first when none is chosen) the table's current
  // one; false when the list is empty.
  bool TakeChosenRow();
  void SetAutoWidth(bool _On);

  TdmMain* m_DataModule = nullptr;
  TfrmAppidOperationDlg* m_Dialog = nullptr;
  std::function<void(bool)> m_Busy;
  TDataGrid* m_gtvAppids = nullptr;
  QPushButton* m_Buttons[acCount] = {};
  QAction* m_Actions[acCount] = {};
  QAction* m_actOptimalWidth = nullptr;
  QAction* m_actAutoWidth = nullptr;
};
