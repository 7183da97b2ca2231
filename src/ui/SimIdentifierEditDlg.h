#pragma once
#include <QDialog>
#include <QString>

#include "model/MainDMFields.h"

class QLineEdit;
class QPushButton;

// "SIM azonosító": the name and the module identifier of one entry of the identifier
// book. It edits the row the list put into edit or insert state; the list posts or
// cancels it. Created once at start-up and reused.
class TfrmSimIdentifierEditDlg : public QDialog {
public:
  static inline const QString SectionName = QStringLiteral("SimIdentifierEditDlg");

  explicit TfrmSimIdentifierEditDlg(QWidget* _Parent = nullptr);

  // Shows the row's values modally; "Rendben" writes the two editors into the row (which
  // must be in edit or insert state) and returns true, "Mégse" leaves the row alone.
  bool EditRow(const TSimIdentifiersFields& _Fields);

  QLineEdit* NameEdit() const { return m_dbteLabel; }
  QLineEdit* IdentifierEdit() const { return m_dbteId; }
  QPushButton* OkButton() const { return m_btnOk; }
  QPushButton* CancelButton() const { return m_btnCancel; }

protected:
  void showEvent(QShowEvent* _Event) override;

private:
  QLineEdit* m_dbteLabel = nullptr;
  QLineEdit* m_dbteId = nullptr;
  QPushButton* m_btnOk = nullptr;
  QPushButton* m_btnCancel = nullptr;
};
