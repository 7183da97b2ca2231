#pragma once
#include <QDialog>
#include <QString>

#include "base/CommonTypes.h"
#include "transfer/ProgressSink.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

// The second bar of the backup/restore window: the progress of the read, write or
// import that runs as the current stage.
class TBackupStageBar : public TProgressSink {
public:
  void SetBar(QProgressBar* _Bar) { m_Bar = _Bar; }

  void OperationStarted(const TOperation& _Operation) override;
  void ProgressChanged(const TOperation& _Operation) override;
  void OperationFinished(const TOperation&, const TOperationResult&) override {}

private:
  QProgressBar* m_Bar = nullptr;
};

// The backup and restore window: the whole process and the current stage as two bars,
// the archive, and "Indítás", "Mégse" and "Bezárás". The window itself is the view of the
// backup or restore operation; the stages report to StageProgress(). Only "Bezárás"
// closes it, so a run can never be left behind by Escape or the close box. Created once
// at start-up and reused.
class TfrmBackupRestoreDlg : public QDialog, public TProgressSink {
public:
  static inline const QString SectionName = QStringLiteral("BackupRestoreDlg");
  static constexpr int SubProcessMaximum = 100;

  explicit TfrmBackupRestoreDlg(QWidget* _Parent = nullptr);

  // Prepares the window for a backup (SetExport) or restore (SetImport) and shows it modally.
  void SetExport();
  void SetImport();
  // The direction without showing the window (the two entry points call it).
  void SetDirection(TFormWorkMode _Direction);
  // What the entry points do before showing: bars reset, direction set, and the next
  // show initialises the window for it.
  void Prepare(TFormWorkMode _Direction);

  void Backup();
  void Restore();

  void btnStartClick();
  void btnStopClick();
  void btnCloseClick();

  TProgressSink& StageProgress() { return m_StageBar; }

  void OperationStarted(const TOperation& _Operation) override;
  void ProgressChanged(const TOperation& _Operation) override;
  void OperationFinished(const TOperation&, const TOperationResult&) override {}

  TFormWorkMode Direction() const { return m_Direction; }
  bool Stopped() const { return m_Stop; }
  bool Continued() const { return m_Continue; }
  QProgressBar* ProcessBar() const { return m_pbProcess; }
  QProgressBar* SubProcessBar() const { return m_pbSubProcess; }
  QLabel* SubProcessCaption() const { return m_lblSubProcess; }
  QLineEdit* FileNameEdit() const { return m_beFileName; }
  QToolButton* FileNameButton() const { return m_btnFileName; }
  QPushButton* StartButton() const { return m_btnStart; }
  QPushButton* StopButton() const { return m_btnStop; }
  QPushButton* CloseButton() const { return m_btnClose; }

  void reject() override;

protected:
  void showEvent(QShowEvent* _Event) override;
  void closeEvent(QCloseEvent* _Event) override;

private:
  void ResetBars();
  void Initialise();
  void ShowFinalBars();
  void SetRunning(bool _Running);
  void beFileNameButtonClick();
  void beFileNameChange(const QString& _Text);

  TFormWorkMode m_Direction = fwExport;
  bool m_Continue = false;
  bool m_Stop = false;
  bool m_CanClose = false;
  bool m_DirectShow = false;
  // The whole operation's own text: the stage captions are the texts that replace it.
  QString m_OperationText;

  QLabel* m_lblProcess = nullptr;
  QProgressBar* m_pbProcess = nullptr;
  QLabel* m_lblSubProcess = nullptr;
  QProgressBar* m_pbSubProcess = nullptr;
  QLabel* m_lblFileName = nullptr;
  QLineEdit* m_beFileName = nullptr;
  QToolButton* m_btnFileName = nullptr;
  QPushButton* m_btnStart = nullptr;
  QPushButton* m_btnStop = nullptr;
  QPushButton* m_btnClose = nullptr;
  TBackupStageBar m_StageBar;
};
