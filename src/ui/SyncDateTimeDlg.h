#pragma once
#include "transfer/ModuleClock.h"
#include <QDateTime>
#include <QDialog>
#include <QString>

#include "base/CommonTypes.h"

class QButtonGroup;
class QDateTimeEdit;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QToolButton;

// The clock setting's question, asked only in debug mode: the PC's time or a moment typed
// in ("Megadott időpont", which alone enables the date-time edit). Created once at
// start-up and reused.
class TfrmSyncDateTimeDlg : public QDialog, public TSyncTimeChooser {
public:
  static inline const QString SectionName = QStringLiteral("SyncDateTimeDlg");

  explicit TfrmSyncDateTimeDlg(QWidget* _Parent = nullptr);
  ~TfrmSyncDateTimeDlg() override;

  // smAuto and now to start with. Outside debug mode (settings DEBUG_MODE not 1) that is
  // the answer, without asking. In debug mode the dialog asks: "Írás" returns true with
  // the choice and the edit's moment, "Mégse" false (nothing is to be sent).
  bool GetSyncTimeMode(TSyncMode& _SyncMode, QDateTime& _Manual);
  // The question itself, for the clock setting of the transfer layer (installed at start-up).
  bool Choose(TSyncMode& _SyncMode, QDateTime& _Manual) override;

  TSyncMode SyncMode() const;
  QDateTime Manual() const;

  QRadioButton* PcTimeButton() const { return m_rbPcTime; }
  QRadioButton* ManualButton() const { return m_rbManual; }
  QDateTimeEdit* DateTimeEdit() const { return m_deSyncDateTime; }
  QToolButton* NowButton() const { return m_btnNow; }
  QToolButton* TodayButton() const { return m_btnToday; }
  QPushButton* WriteButton() const { return m_btnWrite; }
  QPushButton* CancelButton() const { return m_btnCancel; }

protected:
  void showEvent(QShowEvent* _Event) override;

private:
  void SyncModeChanged();

  QGroupBox* m_rgSyncMode = nullptr;
  QButtonGroup* m_SyncModes = nullptr;
  QRadioButton* m_rbPcTime = nullptr;
  QRadioButton* m_rbManual = nullptr;
  QDateTimeEdit* m_deSyncDateTime = nullptr;
  QToolButton* m_btnNow = nullptr;
  QToolButton* m_btnToday = nullptr;
  QPushButton* m_btnWrite = nullptr;
  QPushButton* m_btnCancel = nullptr;
};
