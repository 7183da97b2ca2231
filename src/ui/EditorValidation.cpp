/*
 * Checks editor text against one of four rules and remembers the last rejected editor so that its
 * warning can be shown again. IsValidData passes the text to the rule's checker through Keeps, and
 * it first splits comma lists when the rule is e-mail. TValidationError holds the failing editor
 * in a QPointer, so a destroyed editor reads as no error.
 */
#include "ui/EditorValidation.h"

#include <QLineEdit>

#include "model/CommonMethods.h"
#include "ui/MessageDlg.h"

namespace {

bool Keeps(TValidationType _Rule, const QString& _Text) {
  switch (_Rule) {
    case vtPhoneNumber: return IsValidPhoneNumber(_Text);
    case vtName: return IsValidName(_Text);
    case vtEmailAddress: return IsValidEmailAddress(_Text);
    case vtMessage: return IsValidMessage(_Text);
  }
  // This is reached only for a rule value outside the four cases, and such text is rejected.
  return false;
}

}  // namespace

bool IsValidData(QWidget* _Control, const QString& _DisplayValue, const QString& _ErrorMessage,
                 TValidationType _Rule) {
  // Controls that are not line edits, and empty text, pass without any warning.
  if (qobject_cast<QLineEdit*>(_Control) == nullptr || _DisplayValue.isEmpty()) return true;
  QWidget* const l_Parent = _Control->window();
  bool l_Result = true;
  if (_Rule == vtEmailAddress && _DisplayValue.contains(QLatin1Char(','))) {
    // Items are checked as typed, not trimmed; an empty item (a trailing comma) is no address to check.
    for (const QString& l_Item : _DisplayValue.split(QLatin1Char(','))) {
      if (l_Item.isEmpty() || Keeps(_Rule, l_Item)) continue;
      l_Result = false;
      ShowWarning(l_Parent, _ErrorMessage);
    }
    return l_Result;
  }
  if (Keeps(_Rule, _DisplayValue)) return true;
  ShowWarning(l_Parent, _ErrorMessage);
  return false;
}

void TValidationError::Remember(QWidget* _Editor, const QString& _Value, const QString& _Message,
                                TValidationType _Rule) {
  m_Editor = _Editor;
  m_Value = _Value;
  m_Message = _Message;
  m_Rule = _Rule;
}

void TValidationError::Forget(QWidget* _Editor) {
  // A non-null editor clears only its own failure. The rule is left as it is, because IsSet looks
  // only at the editor.
  if (_Editor != nullptr && _Editor != m_Editor) return;
  m_Editor = nullptr;
  m_Value.clear();
  m_Message.clear();
}

void TValidationError::ShowAgain() const {
  // Nothing happens once the editor has been destroyed or forgotten.
  if (m_Editor.isNull()) return;
  QWidget* const l_Editor = m_Editor;
  ShowWarning(l_Editor->window(), m_Message);
  l_Editor->setFocus();
}
