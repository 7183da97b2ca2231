/*
 * Builds the administrator page: a grid of command buttons, then the global-rule group, which
 * holds a rule lookup and begin and end moment editors, each with now and today buttons. A
 * settings binder ties the lookup and editors to the device-settings fields. Whenever the binder
 * shows values, ShowRule enables the date rows only while a rule is set, applies the module's date
 * format, and emits GlobalRuleChanged when the rule differs from the last one shown.
 * ConnectDataModule fills the rule list and hands the binder its data model; until then ShowRule
 * does nothing. ApplyConnection enables buttons from the connection state, and the event filter
 * loads help as editors and buttons take focus.
 */
#include "ui/AdminPage.h"

#include <QDateTimeEdit>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/Clock.h"
#include "model/MainDM.h"
#include "model/ModuleDateFormat.h"
#include "ui/GlobalRuleCheck.h"
#include "ui/CommandButton.h"
#include "ui/Icons.h"
#include "ui/LookupBox.h"
#include "ui/LookupWatch.h"
#include "ui/Main.h"
#include "ui/MainPages.h"

namespace {

using TFields = TDeviceSettingsFields;

// The entries must stay in the ab... enum order. An entry's index becomes its button's slot in
// m_Buttons, and the commands look the buttons up by that enum.
constexpr TCommandButtonInfo c_Buttons[TAdminPage::abButtonCount] = {
    {"btnReadAdminParameters", "Olvasás", "A globális szabály olvasása a modulból", biRead},
    {"btnWriteAdminParameters", "Írás", "A globális szabály írása a modulba", biWrite},
    {"btnDeleteAllTimers", "Időzített vezérlések törlése", "A modul összes időzített vezérlésének törlése",
     biDeleteTimers},
    {"btnDeleteAllShemas", "Belépési sémák törlése", "A modul összes belépési sémájának törlése", biDeleteShemas},
    {"btnDeleteAllUsers", "Felhasználók törlése", "A modul összes felhasználójának törlése", biDeleteUsers},
    {"btnDeleteAllHolidays", "Ünnepnapok törlése", "A modul összes ünnepnapjának törlése", biDeleteHolidays},
    {"btnDeleteAllAppIds", "Kliens azonsítók törlése", "A modul összes APP azonosítójának törlése", biDeleteAppIDs},
};
// The grid is placed by index: for example, index 5 goes to row 5 / 4 = 1 and column 5 % 4 = 1.
constexpr int c_ButtonColumns = 4;
// The earliest moment the editors take; it stands for "not set" and shows blank.
const QDateTime g_Unset(QDate(2000, 1, 1), QTime(0, 0));

}  // namespace

TAdminPage::TAdminPage(QWidget* _Page, TfrmMain& _Main)
    : TPageController(_Page), m_Main(_Main), m_Binder(std::make_unique<TSettingsBinder>(_Main.ValidationError(), this)) {
  QWidget* const l_Sheet = ScrolledSheet(_Page, QStringLiteral("pnlAdminFunctions"));
  auto* l_Layout = new QVBoxLayout(l_Sheet);
  BuildButtons(l_Sheet, l_Layout);
  auto* l_Row = new QHBoxLayout();
  l_Row->addWidget(BuildRuleGroup(l_Sheet));
  l_Row->addStretch(1);
  l_Layout->addLayout(l_Row);
  l_Layout->addStretch(1);
  // ShowRule runs on every ValuesShown, so the date rows follow the rule each time the binder
  // refreshes the fields.
  connect(m_Binder.get(), &TSettingsBinder::ValuesShown, this, [this] { ShowRule(); });
}

TAdminPage::~TAdminPage() = default;

void TAdminPage::BuildButtons(QWidget* _Sheet, QVBoxLayout* _Layout) {
  auto* l_Grid = new QGridLayout();
  for (int l_Index = 0; l_Index < abButtonCount; ++l_Index) {
    const TCommandButtonInfo& l_Info = c_Buttons[l_Index];
    QPushButton* l_Button =
        CommandButton(_Sheet, nullptr, l_Info.Icon, QString::fromLatin1(l_Info.Name), l_Info.Caption, l_Info.Hint);
    // The filter lets a button's FocusIn load the page help in eventFilter.
    l_Button->installEventFilter(this);
    m_Buttons[l_Index] = l_Button;
    l_Grid->addWidget(l_Button, l_Index / c_ButtonColumns, l_Index % c_ButtonColumns);
  }
  // A stretch on the column after the last button column keeps the buttons packed to the left.
  l_Grid->setColumnStretch(c_ButtonColumns, 1);
  _Layout->addLayout(l_Grid);
}

QGroupBox* TAdminPage::BuildRuleGroup(QWidget* _Sheet) {
  auto* l_Group = new QGroupBox(QStringLiteral(" Globális szabály "), _Sheet);
  l_Group->setObjectName(QStringLiteral("grpGlobalRule"));
  auto* l_Form = new QFormLayout(l_Group);
  auto* l_RuleLabel = new QLabel(QStringLiteral("Beállítás"), l_Group);
  l_RuleLabel->setObjectName(QStringLiteral("lblOVR_TYPE"));
  m_dblcOVR_TYPE = new TLookupCombo(l_Group);
  m_dblcOVR_TYPE->setObjectName(QStringLiteral("dblcOVR_TYPE"));
  m_dblcOVR_TYPE->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  l_RuleLabel->setBuddy(m_dblcOVR_TYPE);
  l_Form->addRow(l_RuleLabel, m_dblcOVR_TYPE);
  m_Binder->BindLookup(m_dblcOVR_TYPE, &TFields::OVR_TYPE);
  // The check gets the rule that was picked. With no data model yet, any rule passes; otherwise
  // GlobalRuleFitsControlMode decides, given the top-level window.
  m_Binder->SetCheck(m_dblcOVR_TYPE, [this](const QVariant& _Rule) {
    TdmMain* const l_Dm = m_Binder->DataModule();
    return l_Dm == nullptr || GlobalRuleFitsControlMode(*l_Dm, _Rule.toString(), m_Main.window());
  });
  m_dbdeOVR_BEGIN = MomentRow(l_Group, &TFields::OVR_BEGIN, "Kezdete", m_lblOVR_BEGIN, m_btnBeginNow, m_btnBeginToday);
  m_dbdeOVR_END = MomentRow(l_Group, &TFields::OVR_END, "Vége", m_lblOVR_END, m_btnEndNow, m_btnEndToday);
  // The editors get the filter so that focusing them loads the editor help instead of the page
  // help.
  for (QWidget* l_Editor : std::initializer_list<QWidget*>{m_dbdeOVR_BEGIN, m_dbdeOVR_END})
    l_Editor->installEventFilter(this);
  return l_Group;
}

QDateTimeEdit* TAdminPage::MomentRow(QGroupBox* _Group, TSettingsBinder::TField _Field, const char* _Caption,
                                     QLabel*& _Label, QToolButton*& _Now, QToolButton*& _Today) {
  // The field's declared name forms every object name in the row. With a name N, the controls are
  // lblN, dbdeN, btnNowN and btnTodayN.
  const QString l_Name = DeclaredFieldName(_Field);
  _Label = new QLabel(QString::fromUtf8(_Caption), _Group);
  _Label->setObjectName(QStringLiteral("lbl") + l_Name);
  auto* l_Row = new QWidget(_Group);
  auto* l_Layout = new QHBoxLayout(l_Row);
  l_Layout->setContentsMargins(0, 0, 0, 0);
  auto* l_Edit = new QDateTimeEdit(l_Row);
  l_Edit->setObjectName(QStringLiteral("dbde") + l_Name);
  l_Edit->setCalendarPopup(true);
  l_Edit->setMinimumDateTime(g_Unset);
  _Now = new QToolButton(l_Row);
  _Now->setObjectName(QStringLiteral("btnNow") + l_Name);
  _Now->setText(QStringLiteral("Most"));
  _Now->setToolTip(QStringLiteral("A jelenlegi időpont"));
  _Today = new QToolButton(l_Row);
  _Today->setObjectName(QStringLiteral("btnToday") + l_Name);
  _Today->setText(QStringLiteral("Ma"));
  _Today->setToolTip(QStringLiteral("A mai nap kezdete"));
  l_Layout->addWidget(l_Edit, 1);
  l_Layout->addWidget(_Now);
  l_Layout->addWidget(_Today);
  _Label->setBuddy(l_Edit);
  // The row is appended to the group's form layout, below the rule row that BuildRuleGroup added.
  static_cast<QFormLayout*>(_Group->layout())->addRow(_Label, l_Row);
  m_Binder->BindMoment(l_Edit, _Field);
  connect(_Now, &QToolButton::clicked, this, [this, l_Edit] {
    // The fraction is dropped: a clock reading of 10:15:30.750 is stored as 10:15:30 on the same
    // date.
    const QDateTime l_Now = TClock::Now();
    // The editors show whole seconds; a stored fraction would differ from what is seen.
    m_Binder->SetMoment(l_Edit, QDateTime(l_Now.date(), QTime(l_Now.time().hour(), l_Now.time().minute(),
                                                             l_Now.time().second())));
  });
  // Today stores today's date at 00:00:00.
  connect(_Today, &QToolButton::clicked, this,
          [this, l_Edit] { m_Binder->SetMoment(l_Edit, QDateTime(TClock::Now().date(), QTime(0, 0))); });
  return l_Edit;
}

void TAdminPage::ConnectDataModule(TdmMain& _DataModule) {
  m_Binder->Connect(_DataModule);
  // Refill reloads the rule names with their codes, then shows every bound value again, so the
  // lookup selects the stored rule from the new list.
  auto l_Refill = [this, &_DataModule] {
    {
      // The combo's signals are blocked only while its items are rebuilt, and the inner scope ends
      // the block before ShowAll runs.
      const QSignalBlocker l_Quiet(m_dblcOVR_TYPE);
      FillLookupBox(m_dblcOVR_TYPE, _DataModule.GlobalOVRTypes.NAME, {_DataModule.GlobalOVRTypes.CODE});
    }
    m_Binder->ShowAll();
  };
  // The watch is given the rule-type table and Refill. The direct call fills the list at once
  // rather than waiting for a change.
  m_Watch = std::make_unique<TLookupWatch>(_DataModule.mdGlobalOVRTypes, l_Refill);
  l_Refill();
}

void TAdminPage::ShowRule() {
  TdmMain* const l_Dm = m_Binder->DataModule();
  // Nothing happens before the device-settings table is open.
  if (l_Dm == nullptr || !l_Dm->mdDeviceSettings.Active()) return;
  const QString l_Rule = l_Dm->DeviceSettings.OVR_TYPE.AsString();
  // An empty rule means no global rule is set, so all eight date controls (labels, editors, now
  // and today buttons) are disabled.
  const bool l_HasRule = !l_Rule.isEmpty();
  for (QWidget* l_Item : std::initializer_list<QWidget*>{m_lblOVR_BEGIN, m_dbdeOVR_BEGIN, m_btnBeginNow, m_btnBeginToday,
                                                         m_lblOVR_END, m_dbdeOVR_END, m_btnEndNow, m_btnEndToday})
    l_Item->setEnabled(l_HasRule);
  const QString l_Format = DateTimePatternFromModuleFormat(l_Dm->DeviceSettings.DATE_FORMAT.AsString());
  // An empty pattern leaves the editors' display format as it was.
  if (!l_Format.isEmpty())
    for (QDateTimeEdit* l_Edit : {m_dbdeOVR_BEGIN, m_dbdeOVR_END}) l_Edit->setDisplayFormat(l_Format);
  // The signal fires once for each distinct rule. The first call always emits; later calls emit
  // only when the rule text changes, for example from no rule to a set one.
  if (m_RuleShown && l_Rule == m_ShownRule) return;
  m_RuleShown = true;
  m_ShownRule = l_Rule;
  emit GlobalRuleChanged(l_Rule);
}

void TAdminPage::ApplyConnection(const TConnectionFacts& _Facts) {
  // Reading and writing the global rule need an online connection.
  m_Buttons[abRead]->setEnabled(_Facts.Online);
  m_Buttons[abWrite]->setEnabled(_Facts.Online);
  // Emptying these tables needs the module on USB, whether a connection stands or not.
  m_Buttons[abDeleteUsers]->setEnabled(_Facts.UsbSelected);
  m_Buttons[abDeleteAppIds]->setEnabled(_Facts.UsbSelected);
}

// The page's help stands also where the focus on the read button would not load it (a
// window that is not the active one).
void TAdminPage::Entered() {
  // The focus moves to the read button only when it is enabled, since a disabled button cannot
  // take focus.
  if (m_Buttons[abRead]->isEnabled()) m_Buttons[abRead]->setFocus();
  m_Main.LoadHelp(HelpId);
}

bool TAdminPage::eventFilter(QObject* _Watched, QEvent* _Event) {
  // Only a control the user sees: a page being closed may pass the focus through hidden ones.
  auto* const l_Widget = qobject_cast<QWidget*>(_Watched);
  if (_Event->type() == QEvent::FocusIn && l_Widget != nullptr && l_Widget->isVisible()) {
    // An editor loads EditorHelpId and any command button loads HelpId. Other widgets load
    // nothing.
    if (l_Widget == m_dbdeOVR_BEGIN || l_Widget == m_dbdeOVR_END) m_Main.LoadHelp(EditorHelpId);
    else if (std::find(m_Buttons.begin(), m_Buttons.end(), l_Widget) != m_Buttons.end()) m_Main.LoadHelp(HelpId);
  }
  // Every event goes on to the base filter, so this filter never consumes one.
  return TPageController::eventFilter(_Watched, _Event);
}
