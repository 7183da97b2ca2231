#pragma once
#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

// The user import's questions: the file, and for the old version's user list the general
// and the 24-hour schema its lines map onto. Created once at start-up and reused.
class TfrmExportImportDlg : public QDialog {
public:
  static inline const QString SectionName = QStringLiteral("ExportImportDlg");

  explicit TfrmExportImportDlg(QWidget* _Parent = nullptr);

  // Shows the dialog modally; true with the answers when "Importálás" closed it.
  bool GetUserImportParmeters(QString& _DefaultShema, QString& _NonStopShema, QString& _FileName, bool& _IsMigration);
  // Empties the answers and refills the schema lists, as every opening does.
  void Prepare();

  QLineEdit* FileNameEdit() const { return m_beFileName; }
  QToolButton* FileNameButton() const { return m_btnFileName; }
  QCheckBox* MigrateBox() const { return m_cbMigrate; }
  QComboBox* DefaultShemaBox() const { return m_lcDefaultShema; }
  QComboBox* NonStopShemaBox() const { return m_lcNonStopShema; }
  QPushButton* ImportButton() const { return m_btnImport; }
  QPushButton* CancelButton() const { return m_btnCancel; }

  // Stays open with the migration warning while an old list lacks either schema.
  void accept() override;

private:
  void cbMigrateClick(bool _Checked);
  void beFileNameButtonClick();

  QLineEdit* m_beFileName = nullptr;
  QToolButton* m_btnFileName = nullptr;
  QCheckBox* m_cbMigrate = nullptr;
  QComboBox* m_lcDefaultShema = nullptr;
  QComboBox* m_lcNonStopShema = nullptr;
  QPushButton* m_btnImport = nullptr;
  QPushButton* m_btnCancel = nullptr;
};
