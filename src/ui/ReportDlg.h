#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QSpinBox;

// What a report is sent to, as the radio group numbers it.
enum TReportOperation { roPreview = 0, roPrint = 1, roPdfFile = 2 };

// The printers the system offers and which of them is its current one.
struct TPrinterChoice {
  QStringList m_Names;
  QString m_Default;
};

// The output choice of a report: preview, printer (with copies) or PDF file, and whether
// the printing or export dialog comes first. Created at start-up, hidden between uses;
// each show starts again from the preview with the check box cleared.
class TfrmReportDlg : public QDialog {
public:
  static inline const QString SectionName = QStringLiteral("ReportDlg");
  static constexpr int MinCopies = 1;
  static constexpr int MaxCopies = 100;

  explicit TfrmReportDlg(QWidget* _Parent = nullptr);

  // Whether the " Általános " group is offered at all (the settings' advanced print options).
  void SetMoreSettingsOffered(bool _Offered) { m_MoreSettingsOffered = _Offered; }

  // The chosen output, valid after an accepted show.
  TReportOperation m_ReportOperation = roPreview;
  QString m_Printer;
  int m_Copies = MinCopies;
  bool m_UseMoreSettings = false;

  // Where the printer list comes from: the system's unless a test sets its own.
  std::function<TPrinterChoice()> m_Printers;

  QRadioButton* OperationButton(TReportOperation _Operation) const { return m_rbOperations[_Operation]; }
  QComboBox* PrinterBox() const { return m_cmbPrinter; }
  QSpinBox* CopiesBox() const { return m_seCopies; }
  QCheckBox* MoreSettingsBox() const { return m_cbMoreSettings; }
  QGroupBox* PrintGroup() const { return m_grpPrint; }
  QGroupBox* GeneralGroup() const { return m_grpGeneral; }
  QPushButton* PrintButton() const { return m_btnPrint; }
  QPushButton* CancelButton() const { return m_btnCancel; }

  void accept() override;

protected:
  void showEvent(QShowEvent* _Event) override;

private:
  void FillPrinters();
  void OperationChanged();
  TReportOperation ChosenOperation() const;

  QGroupBox* m_rgOperation = nullptr;
  QRadioButton* m_rbOperations[3] = {};
  QGroupBox* m_grpPrint = nullptr;
  QComboBox* m_cmbPrinter = nullptr;
  QSpinBox* m_seCopies = nullptr;
  QGroupBox* m_grpGeneral = nullptr;
  QCheckBox* m_cbMoreSettings = nullptr;
  QPushButton* m_btnPrint = nullptr;
  QPushButton* m_btnCancel = nullptr;
  bool m_MoreSettingsOffered = false;
};

// The system's printers, sorted, with its current one.
TPrinterChoice SystemPrinters();
