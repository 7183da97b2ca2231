#pragma once
#include <QHash>
#include <QObject>
#include <QString>

#include "model/MemTableListener.h"

class QLineEdit;
class QProgressBar;
class QPushButton;
class QWidget;
class TMemField;
class TMemTable;
struct TDeviceStatusFields;

// The status page: the module's live status, read-only, following the status table,
// and the "Olvasás" button that asks the module for a fresh report.
class TStatusPage : public QObject, private TMemTableListener {
public:
  // Signal strength in dBm as the bars show it.
  static constexpr int SignalFloor = -113;
  static constexpr int SignalCeiling = -51;

  explicit TStatusPage(QWidget* _Page);
  ~TStatusPage() override;

  void ConnectTable(TMemTable& _Status);
  void ShowStatus();

  QPushButton* ReadButton() const { return m_btnReadDeviceStatus; }
  // The editor of a status field (named "edt" + field name); null for a bar field.
  QLineEdit* FieldEditor(const QString& _Field) const { return m_Editors.value(_Field); }
  QProgressBar* SignalBar(const QString& _Field) const { return m_Bars.value(_Field); }

private:
  void TableChanged(const TMemTableChange& _Change) override;
  // _Fields: each status field with its caption.
  QWidget* BuildGroup(QWidget* _Parent, const char* _Name, const char* _Caption,
                      std::initializer_list<std::pair<TMemField TDeviceStatusFields::*, const char*>> _Fields);

  TMemTable* m_Table = nullptr;
  QPushButton* m_btnReadDeviceStatus = nullptr;
  QHash<QString, QLineEdit*> m_Editors;
  QHash<QString, QProgressBar*> m_Bars;
};
