#pragma once
#include <QString>
#include <array>
#include <memory>

#include "ui/PageController.h"
#include "ui/SettingsBinder.h"

class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class TfrmMain;
class TLookupWatch;

// The administrator page: reading and writing the global rule, emptying whole module
// tables, and the global rule's editors bound to the settings row.
class TAdminPage : public TPageController {
  Q_OBJECT
public:
  enum TButton {
    abRead, abWrite, abDeleteTimers, abDeleteShemas, abDeleteUsers, abDeleteHolidays, abDeleteAppIds, abButtonCount
  };
  // Help of the page's commands, also shown on entering it without a usable read button.
  static inline const QString HelpId = QStringLiteral("T10");
  static inline const QString EditorHelpId = QStringLiteral("G4");

  TAdminPage(QWidget* _Page, TfrmMain& _Main);
  ~TAdminPage() override;

  void ConnectDataModule(TdmMain& _DataModule) override;
  void ApplyConnection(const TConnectionFacts& _Facts) override;
  void ApplyDependencies() override { ShowRule(); }
  void Entered() override;

  // The commands; connected by the window's command layer.
  QPushButton* Button(TButton _Button) const { return m_Buttons[_Button]; }
  QComboBox* RuleBox() const { return m_dblcOVR_TYPE; }
  QDateTimeEdit* BeginEdit() const { return m_dbdeOVR_BEGIN; }
  QDateTimeEdit* EndEdit() const { return m_dbdeOVR_END; }
  QToolButton* NowButton(bool _End) const { return _End ? m_btnEndNow : m_btnBeginNow; }
  QToolButton* TodayButton(bool _End) const { return _End ? m_btnEndToday : m_btnBeginToday; }
  QLabel* BeginLabel() const { return m_lblOVR_BEGIN; }
  QLabel* EndLabel() const { return m_lblOVR_END; }

signals:
  // The global rule changed (empty: none), whoever changed it; the user grid redraws.
  void GlobalRuleChanged(const QString& _Rule);

protected:
  bool eventFilter(QObject* _Watched, QEvent* _Event) override;

private:
  void BuildButtons(QWidget* _Sheet, QVBoxLayout* _Layout);
  QGroupBox* BuildRuleGroup(QWidget* _Sheet);
  QDateTimeEdit* MomentRow(QGroupBox* _Group, TSettingsBinder::TField _Field, const char* _Caption, QLabel*& _Label,
                           QToolButton*& _Now, QToolButton*& _Today);
  // Dates usable while a rule is set; their form follows the module's date format.
  void ShowRule();

  TfrmMain& m_Main;
  std::unique_ptr<TSettingsBinder> m_Binder;
  std::unique_ptr<TLookupWatch> m_Watch;
  std::array<QPushButton*, abButtonCount> m_Buttons{};
  TLookupCombo* m_dblcOVR_TYPE = nullptr;
  QDateTimeEdit* m_dbdeOVR_BEGIN = nullptr;
  QDateTimeEdit* m_dbdeOVR_END = nullptr;
  QLabel* m_lblOVR_BEGIN = nullptr;
  QLabel* m_lblOVR_END = nullptr;
  QToolButton* m_btnBeginNow = nullptr;
  QToolButton* m_btnBeginToday = nullptr;
  QToolButton* m_btnEndNow = nullptr;
  QToolButton* m_btnEndToday = nullptr;
  QString m_ShownRule;
  bool m_RuleShown = false;
};
