/*
 * Builds the user-import dialog and returns its answers through GetUserImportParmeters. Each call
 * first runs Prepare, which clears the file name, refills both schema lists with the data module's
 * schema names and unticks migration. The migration box enables the two schema lists; unticking it
 * disables them and resets each to index 0. The file button asks for a CSV file through the user
 * interface, and accept keeps the dialog open while migration lacks either schema. After an
 * accepted exec, the box texts and the migration flag are copied out.
 */
#include "ui/ExportImportDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/UserInterface.h"
#include "model/MainDM.h"
#include "model/TextBuffer.h"
#include "ui/DialogParts.h"
#include "ui/LookupBox.h"

namespace {
// Looks up a text in the text buffer by its entry name.
QString Text(const char* _Entry) { return TextBuffer().Text(QString::fromLatin1(_Entry)); }
}  // namespace

TfrmExportImportDlg::TfrmExportImportDlg(QWidget* _Parent) : QDialog(_Parent) {
  setObjectName(SectionName);
  // Application-modal, so no other window takes input while the dialog is open.
  setWindowModality(Qt::ApplicationModal);
  m_beFileName = new QLineEdit(this);
  m_beFileName->setObjectName(QStringLiteral("beFileName"));
  m_beFileName->setMinimumWidth(360);
  m_btnFileName = new QToolButton(this);
  m_btnFileName->setText(QStringLiteral("…"));
  m_cbMigrate = new QCheckBox(QStringLiteral("Adatok átemelése a Varnok korábbi verziójából"), this);
  m_cbMigrate->setObjectName(QStringLiteral("cbMigrate"));
  m_lcDefaultShema = new QComboBox(this);
  m_lcDefaultShema->setObjectName(QStringLiteral("lcDefaultShema"));
  m_lcNonStopShema = new QComboBox(this);
  m_lcNonStopShema->setObjectName(QStringLiteral("lcNonStopShema"));
  auto* l_Buttons = new QDialogButtonBox(this);
  m_btnImport = l_Buttons->addButton(QStringLiteral("Importálás"), QDialogButtonBox::AcceptRole);
  m_btnImport->setObjectName(QStringLiteral("btnImport"));
  m_btnCancel = l_Buttons->addButton(QStringLiteral("Mégse"), QDialogButtonBox::RejectRole);
  m_btnCancel->setObjectName(QStringLiteral("btnCancel"));

  auto* l_File = new QHBoxLayout;
  l_File->addWidget(m_beFileName, 1);
  l_File->addWidget(m_btnFileName);
  auto* l_Form = new QFormLayout;
  l_Form->addRow(BuddyLabel(this, "lblFileName", QStringLiteral("Fájlnév"), m_beFileName), l_File);
  l_Form->addRow(m_cbMigrate);
  l_Form->addRow(BuddyLabel(this, "lblDefaultShema", QStringLiteral("Általános séma"), m_lcDefaultShema),
                 m_lcDefaultShema);
  l_Form->addRow(BuddyLabel(this, "lblNonStopShema", QStringLiteral("24 órás séma"), m_lcNonStopShema),
                 m_lcNonStopShema);
  auto* l_Layout = new QVBoxLayout(this);
  l_Layout->addLayout(l_Form);
  l_Layout->addWidget(l_Buttons);
  // SetFixedSize makes the dialog take its layout's size hint, so it cannot be resized.
  l_Layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(m_btnFileName, &QToolButton::clicked, this, [this] { beFileNameButtonClick(); });
  connect(m_cbMigrate, &QCheckBox::toggled, this, [this](bool _Checked) { cbMigrateClick(_Checked); });
  connect(l_Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(l_Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TfrmExportImportDlg::Prepare() {
  setWindowTitle(Text("pnlImport"));
  m_beFileName->clear();
  // The data module is dereferenced unchecked, so Prepare needs one to exist.
  TdmMain& l_Model = *dmMain();
  // Both lists show schema names and use the name as the key, so the chosen value is the name
  // itself.
  for (QComboBox* l_Box : {m_lcDefaultShema, m_lcNonStopShema}) FillLookupBox(l_Box, l_Model.Shemas.NAME, {l_Model.Shemas.NAME});
  m_cbMigrate->setChecked(false);
  // Called directly because setChecked(false) emits toggled only when the box was ticked. This
  // keeps the lists disabled and reset on every opening.
  cbMigrateClick(false);
}

void TfrmExportImportDlg::cbMigrateClick(bool _Checked) {
  for (QComboBox* l_Box : {m_lcDefaultShema, m_lcNonStopShema}) {
    l_Box->setEnabled(_Checked);
    if (!_Checked) l_Box->setCurrentIndex(0);
  }
}

void TfrmExportImportDlg::beFileNameButtonClick() {
  const QString l_FileName = UserInterface().AskFileName(
      fdOpen, Text("pnlImportCaption"),
      Text("pnlCSVFileType") + QStringLiteral(" (*.csv);;") + Text("pnlAllFileTypes") + QStringLiteral(" (*.*)"),
      QStringLiteral("csv"));
  // A cancelled file dialog returns empty text, which keeps the previous name.
  if (!l_FileName.isEmpty()) m_beFileName->setText(l_FileName);
}

void TfrmExportImportDlg::accept() {
  // Without migration the schemas are not needed. The file name is not checked here.
  if (m_cbMigrate->isChecked() && (ChosenLookup(m_lcDefaultShema).isEmpty() || ChosenLookup(m_lcNonStopShema).isEmpty())) {
    UserInterface().ShowMessage(mtWarning, Text("pnlMigrationWarning"));
    return;
  }
  QDialog::accept();
}

bool TfrmExportImportDlg::GetUserImportParmeters(QString& _DefaultShema, QString& _NonStopShema, QString& _FileName,
                                                 bool& _IsMigration) {
  Prepare();
  // Any close other than accept returns false and leaves the out-parameters untouched.
  if (exec() != QDialog::Accepted) return false;
  // Without migration these are the texts at index 0 that cbMigrateClick selected.
  _DefaultShema = m_lcDefaultShema->currentText();
  _NonStopShema = m_lcNonStopShema->currentText();
  _FileName = m_beFileName->text();
  _IsMigration = m_cbMigrate->isChecked();
  return true;
}
