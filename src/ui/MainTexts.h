#pragma once
#include <QHash>
#include <QPointer>
#include <QString>

class QLabel;
class QWidget;

// The translatable texts of one window, found by control name (objectName): button and
// label texts, group titles, page captions, and the window caption under "Caption";
// tooltips under the control's or page's name followed by ".Hint".
// The built-in texts are remembered the first time a control is seen, so a language
// switch lays the new texts over them and entries a file lacks stay built-in.
class TWindowTexts {
public:
  static inline const QString CaptionKey = QStringLiteral("Caption");
  static inline const QString HintSuffix = QStringLiteral(".Hint");

  explicit TWindowTexts(QWidget* _Window);

  void Apply(const QHash<QString, QString>& _Texts);
  // The built-in text of a control; empty when it was never seen.
  QString DefaultText(const QString& _ControlName) const { return m_Defaults.value(_ControlName); }

private:
  void Remember(const QString& _Name, const QString& _Text);

  QPointer<QWidget> m_Window;
  QHash<QString, QString> m_Defaults;
};

// Texts a window builds its own messages from (formats, names shown in lists): hidden
// labels under their own names, so they follow the language with the window's controls.
class TTextPanels {
public:
  explicit TTextPanels(QWidget* _Window) : m_Window(_Window) {}

  void Add(const QString& _Name, const QString& _Text);
  // The panel's current text; empty for an unknown name.
  QString Text(const QString& _Name) const;

private:
  QWidget* m_Window;
  QHash<QString, QLabel*> m_Panels;
};
