/*
 * Swaps the texts of a window's named controls between built-in and translated versions. Apply
 * walks the window title, named widgets, named actions and tab pages. Each control's text is
 * remembered the first time it is seen, then replaced by the translation, or by the remembered
 * text when the translation is missing or empty. TTextPanels keeps hidden named labels that Apply
 * translates like other labels, so their Text follows the language.
 */
#include "ui/MainTexts.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QWidget>

TWindowTexts::TWindowTexts(QWidget* _Window) : m_Window(_Window) {}

void TWindowTexts::Remember(const QString& _Name, const QString& _Text) {
  // The first text wins, so later calls, which see translated text, never overwrite the built-in
  // one.
  if (!m_Defaults.contains(_Name)) m_Defaults.insert(_Name, _Text);
}

void TWindowTexts::Apply(const QHash<QString, QString>& _Texts) {
  if (m_Window.isNull()) return;
  const auto l_Text = [&](const QString& _Name) {
    const QString l_Translated = _Texts.value(_Name);
    return l_Translated.isEmpty() ? m_Defaults.value(_Name) : l_Translated;
  };

  Remember(CaptionKey, m_Window->windowTitle());
  m_Window->setWindowTitle(l_Text(CaptionKey));

  for (QWidget* l_Widget : m_Window->findChildren<QWidget*>()) {
    const QString l_Name = l_Widget->objectName();
    // Unnamed widgets and Qt's internal ones (names starting "qt_") are skipped.
    if (l_Name.isEmpty() || l_Name.startsWith(QLatin1String("qt_"))) continue;
    const QString l_HintName = l_Name + HintSuffix;
    Remember(l_HintName, l_Widget->toolTip());
    // Tooltips change only on controls that had a built-in tooltip, so a translation never adds
    // one.
    if (!m_Defaults.value(l_HintName).isEmpty()) l_Widget->setToolTip(l_Text(l_HintName));
    if (auto* l_Button = qobject_cast<QAbstractButton*>(l_Widget)) {
      Remember(l_Name, l_Button->text());
      l_Button->setText(l_Text(l_Name));
    } else if (auto* l_Label = qobject_cast<QLabel*>(l_Widget)) {
      // A label showing a picture is left alone, since setting text would replace its pixmap.
      if (l_Label->pixmap().isNull()) {
        Remember(l_Name, l_Label->text());
        l_Label->setText(l_Text(l_Name));
      }
    } else if (auto* l_Group = qobject_cast<QGroupBox*>(l_Widget)) {
      Remember(l_Name, l_Group->title());
      l_Group->setTitle(l_Text(l_Name));
    }
  }

  // Menu commands (context menus) are named actions.
  for (QAction* l_Action : m_Window->findChildren<QAction*>()) {
    const QString l_Name = l_Action->objectName();
    if (l_Name.isEmpty() || l_Name.startsWith(QLatin1String("qt_"))) continue;
    Remember(l_Name, l_Action->text());
    l_Action->setText(l_Text(l_Name));
  }

    // Pages are named widgets inside a tab widget; their caption lives on the tab.
  for (QTabWidget* l_Tabs : m_Window->findChildren<QTabWidget*>()) {
    for (int l_Index = 0; l_Index < l_Tabs->count(); ++l_Index) {
      const QString l_Name = l_Tabs->widget(l_Index)->objectName();
      if (l_Name.isEmpty()) continue;
      Remember(l_Name, l_Tabs->tabText(l_Index));
      l_Tabs->setTabText(l_Index, l_Text(l_Name));
      Remember(l_Name + HintSuffix, l_Tabs->tabToolTip(l_Index));
      // Unlike widget tooltips, a tab's tooltip is always set, to an empty text when neither a
      // translation nor a built-in one exists.
      l_Tabs->setTabToolTip(l_Index, l_Text(l_Name + HintSuffix));
    }
  }
}

void TTextPanels::Add(const QString& _Name, const QString& _Text) {
  // The label is a hidden child of the window, so Apply finds it by name and the window deletes
  // it.
  auto* l_Panel = new QLabel(_Text, m_Window);
  l_Panel->setObjectName(_Name);
  l_Panel->hide();
  m_Panels.insert(_Name, l_Panel);
}

QString TTextPanels::Text(const QString& _Name) const {
  const QLabel* l_Panel = m_Panels.value(_Name);
  return l_Panel ? l_Panel->text() : QString();
}
