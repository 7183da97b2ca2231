#pragma once
#include <QDialog>
#include <QString>

#include "model/MainDMFields.h"

class QLabel;
class QLineEdit;
class QPushButton;

// "Személyre szabás": the module's own text of one event-log entry. "Írás" stores the
// typed text in the entry and writes it to the module as a change; the dialog closes only
// once the module took it, and an entry the module refused keeps the text it had. Created
// once at start-up and reused.
class TfrmLocalizationEditDlg : public QDialog {
public:
  static inline const QString SectionName = QStringLiteral("LocalizationEditDlg");

  explicit TfrmLocalizationEditDlg(QWidget* _Parent = nullptr);

  // The main window's modify command on the localisation page: the current entry of
  // _Fields modally; true when "Írás" wrote it to the module.
  bool EditRow(const TLocalizationFields& _Fields);

  QLineEdit* CaptionEdit() const { return m_dbteCaption; }
  QLineEdit* TextEdit() const { return m_dbteLocalization; }
  QPushButton* WriteButton() const { return m_btnWrite; }
  QPushButton* CancelButton() const { return m_btnCancel; }

  // "Írás": refuses a text the module may not hold, then writes.
  void accept() override;

protected:
  void showEvent(QShowEvent* _Event) override;

private:
  bool WriteRow();

  QLineEdit* m_dbteCaption = nullptr;
  QLineEdit* m_dbteLocalization = nullptr;
  QPushButton* m_btnWrite = nullptr;
  QPushButton* m_btnCancel = nullptr;
  TLocalizationFields m_Fields;
};
