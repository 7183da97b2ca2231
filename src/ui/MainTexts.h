#pragma once
#include <QHash>
#include <QPointer>
#include <QString>

class QWidget;

// The translatable texts of one window, found by control name (objectName): button and
// label texts, group titles, page captions, and the window caption under "Caption".
// The built-in texts are remembered the first time a control is seen, so a language
// switch lays the new texts over them and entries a file lacks stay built-in.
class TWindowTexts {
public:
  static inline const QString CaptionKey = QStringLiteral("Caption");

  explicit TWindowTexts(QWidget* _Window);

  void Apply(const QHash<QString, QString>& _Texts);
  // The built-in text of a control; empty when it was never seen.
  QString DefaultText(const QString& _ControlName) const { return m_Defaults.value(_ControlName); }

private:
  void Remember(const QString& _Name, const QString& _Text);

  QPointer<QWidget> m_Window;
  QHash<QString, QString> m_Defaults;
};
