#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>

#include "base/CommonTypes.h"

// The validation body of the program's free-text editors. True when _DisplayValue keeps
// _Rule; otherwise the warning box shows _ErrorMessage (once per failing item of an
// e-mail list) and the result is false. Empty text is always accepted. A _Control that
// is no text editor of the program (not a QLineEdit) accepts everything.
bool IsValidData(QWidget* _Control, const QString& _DisplayValue, const QString& _ErrorMessage,
                 TValidationType _Rule);

// The editor whose value was last rejected, with the value and the rule it broke. While
// one is remembered the main window refuses to change pages.
class TValidationError {
public:
  void Remember(QWidget* _Editor, const QString& _Value, const QString& _Message, TValidationType _Rule);
  // Forgets _Editor's failure (any failure for null).
  void Forget(QWidget* _Editor = nullptr);
  bool IsSet() const { return !m_Editor.isNull(); }
  QWidget* ValidationErrorObject() const { return m_Editor; }
  const QString& Value() const { return m_Value; }
  TValidationType Rule() const { return m_Rule; }
  // Shows the broken rule's warning again for the rejected value and puts the focus
  // back on its editor.
  void ShowAgain() const;

private:
  QPointer<QWidget> m_Editor;
  QString m_Value;
  QString m_Message;
  TValidationType m_Rule = vtName;
};
