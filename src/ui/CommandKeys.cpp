#include "ui/CommandKeys.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHelpEvent>
#include <QShortcut>
#include <QToolTip>

namespace {
const QString c_KeyName = QStringLiteral("commandKey");

// Shows a button's tooltip with its key after it: the tooltip itself stays the translated
// text alone, so a language switch keeps the key.
class TKeyHint : public QObject {
public:
  using QObject::QObject;

protected:
  bool eventFilter(QObject* _Watched, QEvent* _Event) override {
    if (_Event->type() != QEvent::ToolTip) return false;
    auto* l_Button = static_cast<QAbstractButton*>(_Watched);
    const QString l_Key = CommandKeyOf(l_Button).toString(QKeySequence::NativeText);
    const QString l_Hint = l_Button->toolTip();
    if (l_Key.isEmpty() || l_Hint.isEmpty()) return false;
    QToolTip::showText(static_cast<QHelpEvent*>(_Event)->globalPos(), QStringLiteral("%1 (%2)").arg(l_Hint, l_Key),
                       l_Button);
    return true;
  }
};
}  // namespace

QKeySequence CommandKeySequence(TCommandKey _Key) {
  switch (_Key) {
    case ckRead: return QKeySequence(Qt::Key_F5);
    case ckWrite: return QKeySequence(Qt::CTRL | Qt::Key_S);
    case ckNew: return QKeySequence(Qt::CTRL | Qt::Key_N);
    case ckModify: return QKeySequence(Qt::Key_F2);
    case ckDelete: return QKeySequence(Qt::Key_Delete);
    case ckExport: return QKeySequence(Qt::CTRL | Qt::Key_E);
    case ckPrint: return QKeySequence(Qt::CTRL | Qt::Key_P);
  }
  return {};
}

QKeySequence CommandKeyOf(const QAbstractButton* _Button) {
  const auto* l_Shortcut =
      _Button == nullptr ? nullptr : _Button->findChild<QShortcut*>(c_KeyName, Qt::FindDirectChildrenOnly);
  return l_Shortcut == nullptr ? QKeySequence() : l_Shortcut->key();
}

// A shortcut of its own, not the button's: every new caption (a language switch) sets the
// button's shortcut to the caption's mnemonic. Parented to the button, it answers, as the
// button's would, only while the button is visible and enabled in the active window.
void SetCommandKey(QAbstractButton* _Button, TCommandKey _Key) {
  if (_Button == nullptr) return;
  auto* l_Shortcut = new QShortcut(CommandKeySequence(_Key), _Button);
  l_Shortcut->setObjectName(c_KeyName);
  l_Shortcut->setContext(Qt::WindowShortcut);
  QObject::connect(l_Shortcut, &QShortcut::activated, _Button, &QAbstractButton::animateClick);
  _Button->installEventFilter(new TKeyHint(_Button));
}
