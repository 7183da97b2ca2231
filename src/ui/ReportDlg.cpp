/*
 * The output dialog of a report. It offers preview, print or PDF export, a printer and a copy
 * count, and an optional request for the system print settings. Each showing resets the choices
 * and refills the printers through m_Printers. accept copies the choices into the public members
 * that the report run reads.
 */
#include "ui/ReportDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "ui/DialogParts.h"

// Returns the names of the installed printers, sorted without regard to case, with the system's
// default name alongside.
TPrinterChoice SystemPrinters() {
  TPrinterChoice l_Choice;
  l_Choice.m_Names = QPrinterInfo::availablePrinterNames();
  l_Choice.m_Names.sort(Qt::CaseInsensitive);
  l_Choice.m_Default = QPrinterInfo::defaultPrinterName();
  return l_Choice;
}

// m_Printers starts as SystemPrinters and is called on every show, so the list follows printers
// added after start-up.
TfrmReportDlg::TfrmReportDlg(QWidget* _Parent) : QDialog(_Parent), m_Printers(SystemPrinters) {
  setObjectName(SectionName);
  setWindowTitle(QStringLiteral("Nyomtatás"));

  m_rgOperation = new QGroupBox(QStringLiteral(" Művelet "), this);
  m_rgOperation->setObjectName(QStringLiteral("rgOperation"));
  auto* l_Operations = new QVBoxLayout(m_rgOperation);
  const char* const c_Names[] = {"rbPreview", "rbPrint", "rbPdfFile"};
  const char* const c_Captions[] = {"Előnézet", "Nyomtatás", "Nyomtatás fájlba"};
  // The loop indexes the arrays by the enum values, so roPreview must be 0 and the three values
  // must be consecutive.
  for (int i = roPreview; i <= roPdfFile; ++i) {
    m_rbOperations[i] = new QRadioButton(QString::fromUtf8(c_Captions[i]), m_rgOperation);
    m_rbOperations[i]->setObjectName(QString::fromLatin1(c_Names[i]));
    l_Operations->addWidget(m_rbOperations[i]);
    // Toggled also fires for the button turned off; only the button turned on runs
    // OperationChanged, so it runs once per change.
    connect(m_rbOperations[i], &QRadioButton::toggled, this, [this](bool _On) {
      if (_On) OperationChanged();
    });
  }

  m_grpPrint = new QGroupBox(QStringLiteral(" Nyomtatás "), this);
  m_grpPrint->setObjectName(QStringLiteral("grpPrint"));
  m_cmbPrinter = new QComboBox(m_grpPrint);
  m_cmbPrinter->setObjectName(QStringLiteral("cmbPrinter"));
  m_cmbPrinter->setMinimumWidth(260);
  m_seCopies = new QSpinBox(m_grpPrint);
  m_seCopies->setObjectName(QStringLiteral("seCopies"));
  m_seCopies->setRange(MinCopies, MaxCopies);
  auto* l_Print = new QFormLayout(m_grpPrint);
  auto* l_PrinterLabel = new QLabel(QStringLiteral("Nyomtató"), m_grpPrint);
  l_PrinterLabel->setObjectName(QStringLiteral("lblPrinter"));
  auto* l_CopiesLabel = new QLabel(QStringLiteral("Példányszám"), m_grpPrint);
  l_CopiesLabel->setObjectName(QStringLiteral("lblCopies"));
  l_Print->addRow(l_PrinterLabel, m_cmbPrinter);
  l_Print->addRow(l_CopiesLabel, m_seCopies);

  m_grpGeneral = new QGroupBox(QStringLiteral(" Általános "), this);
  m_grpGeneral->setObjectName(QStringLiteral("grpGeneral"));
  m_cbMoreSettings = new QCheckBox(QStringLiteral("További beállítások megjelenítése nyomtatás előtt"), m_grpGeneral);
  m_cbMoreSettings->setObjectName(QStringLiteral("cbMoreSettings"));
  (new QVBoxLayout(m_grpGeneral))->addWidget(m_cbMoreSettings);

  m_btnPrint = DialogButton(this, "btnPrint", QStringLiteral("Nyomtatás"), bdDefault);
  m_btnCancel = new QPushButton(QStringLiteral("Mégse"), this);
  m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
  connect(m_btnPrint, &QPushButton::clicked, this, &QDialog::accept);
  connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* l_Buttons = new QHBoxLayout;
  l_Buttons->addStretch(1);
  l_Buttons->addWidget(m_btnPrint);
  l_Buttons->addWidget(m_btnCancel);

  auto* l_Layout = new QVBoxLayout(this);
  l_Layout->addWidget(m_rgOperation);
  l_Layout->addWidget(m_grpPrint);
  l_Layout->addWidget(m_grpGeneral);
  l_Layout->addLayout(l_Buttons);
  l_Layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TfrmReportDlg::FillPrinters() {
  const TPrinterChoice l_Choice = m_Printers ? m_Printers() : TPrinterChoice();
  m_cmbPrinter->clear();
  m_cmbPrinter->addItems(l_Choice.m_Names);
  // Without a current printer of the system the first one is offered.
  const int l_Default = l_Choice.m_Names.indexOf(l_Choice.m_Default);
  // With names A and B and default B, B is current. A missing default (index -1) picks A, and no
  // names leaves nothing current.
  m_cmbPrinter->setCurrentIndex(l_Default > 0 ? l_Default : (l_Choice.m_Names.isEmpty() ? -1 : 0));
}

TReportOperation TfrmReportDlg::ChosenOperation() const {
  for (int i = roPreview; i <= roPdfFile; ++i)
    if (m_rbOperations[i]->isChecked()) return static_cast<TReportOperation>(i);
  // When no button is checked, preview is reported.
  return roPreview;
}

void TfrmReportDlg::OperationChanged() {
  const TReportOperation l_Operation = ChosenOperation();
  // The printer group is usable only for printing, and the general group for everything but
  // preview.
  m_grpPrint->setEnabled(l_Operation == roPrint);
  m_grpGeneral->setEnabled(l_Operation != roPreview);
}

void TfrmReportDlg::showEvent(QShowEvent* _Event) {
  FillPrinters();
  // setChecked on a button already checked emits no toggled, so OperationChanged is called
  // explicitly below.
  m_rbOperations[roPreview]->setChecked(true);
  m_cbMoreSettings->setChecked(false);
  m_grpGeneral->setVisible(m_MoreSettingsOffered);
  OperationChanged();
  QDialog::showEvent(_Event);
  m_rgOperation->setFocus();
  // Focus is set after the base show, first on the group and then on the preview button.
  m_rbOperations[roPreview]->setFocus();
}

void TfrmReportDlg::accept() {
  m_ReportOperation = ChosenOperation();
  // This is empty when the system has no printer; the print then keeps the default printer.
  m_Printer = m_cmbPrinter->currentText();
  m_Copies = m_seCopies->value();
  // A box left checked while the settings are not offered counts as off.
  m_UseMoreSettings = m_MoreSettingsOffered && m_cbMoreSettings->isChecked();
  QDialog::accept();
}
