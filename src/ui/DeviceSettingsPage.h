#pragma once
#include <QHash>
#include <QString>
#include <array>
#include <memory>
#include <vector>

#include "ui/MainTexts.h"
#include "ui/PageController.h"
#include "ui/SettingsBinder.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QVBoxLayout;
class TfrmMain;
class TLookupWatch;
class TMemTable;
class TReportTypesBox;

// The installer-settings page: its command buttons and every installer-setting editor,
// bound to the settings row, with the rules by which one value enables another.
class TDeviceSettingsPage : public TPageController {
  Q_OBJECT
public:
  enum TButton {
    dbRead, dbWrite, dbTimeSync, dbSendTestEmail, dbAttachCloud, dbDetachCloud, dbSaveToFile, dbLoadFromFile,
    dbPrint, dbBackup, dbRestore, dbButtonCount
  };
  using TField = TSettingsBinder::TField;
  // The help of the page's command buttons.
  static inline const QString ButtonHelpId = QStringLiteral("T3");
  static constexpr int ControlParameterMaximum = 86400;
  static constexpr int InputCount = 4;
  // The settings of one input.
  struct TInputFields {
    TField Polarity, Sensitivity, PhoneNumber, AlarmMode, CallLength, Email, Message;
  };
  static const TInputFields& InputFields(int _Input);

  TDeviceSettingsPage(QWidget* _Page, TfrmMain& _Main);
  ~TDeviceSettingsPage() override;

  void ConnectDataModule(TdmMain& _DataModule) override;
  void ApplyConnection(const TConnectionFacts& _Facts) override;
  void ApplyStatus(const TConnectionFacts& _Facts) override;
  void ApplyDependencies() override { SetControlParametersEnabled(); }
  void Entered() override;
  void Localize() override;

  // Enables each editor by the values it depends on (control mode, GSM mode, alarm
  // modes, report settings, SMTP mode, test-report recipients).
  void SetControlParametersEnabled();
  // Rebuilds the report-type list from the report-type table in the current language.
  void FillReportTypes();

  // The command buttons; their commands are connected by the window's command layer.
  QPushButton* Button(TButton _Button) const { return m_Buttons[_Button]; }
  // The editor of a settings field (null for a field without one) and its label.
  QWidget* Editor(TField _Field) const;
  QLabel* Label(TField _Field) const;
  QCheckBox* ContinuousBox() const { return m_chkContinuous; }
  TReportTypesBox* ReportTypesBox() const { return m_ReportTypes; }
  TSettingsBinder& Binder() { return *m_Binder; }

signals:
  // The control mode changed (0: none), whoever changed it; the user grid follows it.
  void ControlModeChanged(int _Mode);

protected:
  bool eventFilter(QObject* _Watched, QEvent* _Event) override;

private:
  // Building (DeviceSettingsEditors.cpp).
  void BuildButtons(QVBoxLayout* _Layout, QWidget* _Sheet);
  void BuildGroups(QVBoxLayout* _Layout, QWidget* _Sheet);
  QGroupBox* Group(QWidget* _Parent, const char* _Name, const char* _Caption);
  QGroupBox* ControlGroup(QWidget* _Parent);
  QGroupBox* InputGroup(QWidget* _Parent, int _Input);
  QGroupBox* ReportGroup(QWidget* _Parent);
  QGroupBox* OtherGroup(QWidget* _Parent);
  // Adds a row of _Caption and _Editor for _Field to the form _Layout of _Group.
  template <class TEditor>
  TEditor* Row(QGroupBox* _Group, TField _Field, const char* _Caption, TEditor* _Editor);
  QLineEdit* Text(QGroupBox* _Group, TField _Field, const char* _Caption, const TSettingsBinder::TTextRule* _Rule,
                  bool _Masked = false);
  TSpinEdit* Number(QGroupBox* _Group, TField _Field, const char* _Caption, int _Minimum, int _Maximum,
                    const char* _Suffix);
  TLookupCombo* Lookup(QGroupBox* _Group, TField _Field, const char* _Caption);
  void ShowSuffixes();

  // The rules (DeviceSettingsRules.cpp).
  void WatchLookups(TdmMain& _DataModule);
  void FillLookups();
  void ValuesShown();
  void ControlModeHelp();
  bool ControlModeAllowed(const QVariant& _Mode) const;
  int ControlMode() const;

  TfrmMain& m_Main;
  TTextPanels m_Panels;
  std::unique_ptr<TSettingsBinder> m_Binder;
  std::array<QPushButton*, dbButtonCount> m_Buttons{};
  QHash<QString, QWidget*> m_Editors;
  QHash<QString, QLabel*> m_Labels;
  // Each editor's help group ("G" + number); control-mode editors are not here.
  QHash<QWidget*, int> m_HelpGroups;
  QList<QWidget*> m_ControlHelpEditors;
  // Spin editors and the text panel of their unit.
  std::vector<std::pair<QSpinBox*, QString>> m_Suffixes;
  QCheckBox* m_chkContinuous = nullptr;
  TLookupCombo* m_dblcControlMode = nullptr;
  TReportTypesBox* m_ReportTypes = nullptr;
  std::vector<std::unique_ptr<TLookupWatch>> m_Watches;
  int m_ShownControlMode = -1;
  bool m_AlarmModesFiltered = false;
};
