#pragma once
#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <vector>

#include "model/MemTableListener.h"
#include "ui/MainTexts.h"

class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QWidget;
class TMemField;
class TMemTable;
class TSystemLogGrid;
struct TDeviceStatusFields;
struct TSystemLogFields;

// The status page: the module's live status, read-only, following the status table,
// and the "Olvasás" button that asks the module for a fresh report. While the link to
// the module is down the values stay, greyed, under the time of the last report.
class TStatusPage : public QObject, private TMemTableListener {
public:
  // The bars show the GSM signal quality 0..31 (2 dB steps from -113 dBm up to -51 dBm
  // or more). A module reports it so, or in dBm (negative); 99 means not known.
  static constexpr int SignalFloor = 0;
  static constexpr int SignalCeiling = 31;
  static constexpr int SignalFloorDbm = -113;
  static constexpr int SignalStepDb = 2;
  static constexpr int SignalUnknown = 99;
  // The bar's level of a reported value; false when it tells no measurement.
  static bool SignalLevel(int _Reported, int& _Level);
  // The reported value in dBm.
  static int SignalDbm(int _Reported);
  // The colours of an input or output field: active red, otherwise green.
  static inline const QColor ActiveColour{255, 179, 179};
  static inline const QColor InactiveColour{193, 240, 200};

  explicit TStatusPage(QWidget* _Page);
  ~TStatusPage() override;

  void ConnectTable(TMemTable& _Status);
  // The module's system messages, listed below the status groups.
  void ConnectSystemLog(TMemTable& _SystemLog, TSystemLogFields& _Fields);
  void ShowStatus();
  // Whether the values come from a live link, and when the module last reported.
  void SetLive(bool _Live, const QDateTime& _LastReport);
  bool IsOutOfDate() const { return m_OutOfDate; }

  QPushButton* ReadButton() const { return m_btnReadDeviceStatus; }
  TSystemLogGrid* SystemLogGrid() const { return m_gtvSystemLog; }
  QGroupBox* SystemLogGroup() const { return m_grpSystemLog; }
  // The editor of a status field (named "edt" + field name); null for a bar field.
  QLineEdit* FieldEditor(const QString& _Field) const { return m_Editors.value(_Field); }
  QProgressBar* SignalBar(const QString& _Field) const { return m_Bars.value(_Field); }
  // The value beside a bar ("-81 dBm"); empty without a measurement.
  QString SignalText(const QString& _Field) const;
  // The out-of-date notice; hidden while the values are current.
  QLabel* OutOfDateLabel() const { return m_lblOutOfDate; }
  // Date and time in the interface language's form.
  QString DateTimeText(const QDateTime& _Value) const;

protected:
  bool eventFilter(QObject* _Watched, QEvent* _Event) override;

private:
  void TableChanged(const TMemTableChange& _Change) override;
  void ArrangeGroups(int _Columns);
  // _Fields: each status field with its caption.
  QGroupBox* BuildGroup(QWidget* _Parent, const char* _Name, const char* _Caption,
                        std::initializer_list<std::pair<TMemField TDeviceStatusFields::*, const char*>> _Fields);
  QWidget* BuildSignal(QWidget* _Parent, const QString& _Field);
  // The module's clock in the interface language's form; other texts unchanged.
  QString ModuleTimeText(const QString& _Text) const;
  void ShowOutOfDate();
  // Colours an input or output field by its text (pnlActive or not).
  void ShowActivity(QLineEdit* _Editor);

  TTextPanels m_Panels;
  TMemTable* m_Table = nullptr;
  QPushButton* m_btnReadDeviceStatus = nullptr;
  QLabel* m_lblOutOfDate = nullptr;
  std::vector<QGroupBox*> m_Groups;
  QGridLayout* m_GroupGrid = nullptr;
  QGroupBox* m_grpSystemLog = nullptr;
  TSystemLogGrid* m_gtvSystemLog = nullptr;
  QWidget* m_Sheet = nullptr;
  QWidget* m_Viewport = nullptr;
  int m_Columns = 0;
  QHash<QString, QLineEdit*> m_Editors;
  QHash<QString, QProgressBar*> m_Bars;
  QHash<QString, QLabel*> m_BarTexts;
  bool m_Live = false;
  bool m_OutOfDate = false;
  QDateTime m_LastReport;
};
