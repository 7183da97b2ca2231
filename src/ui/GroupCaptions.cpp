/*
 * Gives group-box captions a blank on each side, walking the widget tree one nesting level at a
 * time. GroupsDirectlyIn picks only the groups whose nearest enclosing group is the one being
 * handled, so each group is reached exactly once, by the recursion of its parent group.
 */
#include "ui/GroupCaptions.h"

#include <QGroupBox>
#include <QWidget>

namespace {

// The groups inside _Root whose nearest enclosing group is _Outer (_Root itself when it
// is a group; nullptr for groups with none).
QList<QGroupBox*> GroupsDirectlyIn(QWidget* _Root, const QGroupBox* _Outer) {
  QList<QGroupBox*> l_Result;
  for (QGroupBox* l_Group : _Root->findChildren<QGroupBox*>()) {
    QWidget* l_Up = l_Group->parentWidget();
    while (l_Up != nullptr && l_Up != _Root && qobject_cast<QGroupBox*>(l_Up) == nullptr) l_Up = l_Up->parentWidget();
    const QGroupBox* l_Enclosing = qobject_cast<QGroupBox*>(l_Up);
    if (l_Enclosing == _Outer) l_Result << l_Group;
  }
  return l_Result;
}

}  // namespace

QString FramedCaption(const QString& _Caption) {
  if (_Caption.isEmpty()) return _Caption;
  QString l_Caption = _Caption;
  // Example: " Fees" only gets a trailing blank, while "Fees" becomes " Fees ".
  if (!l_Caption.startsWith(QLatin1Char(' '))) l_Caption.prepend(QLatin1Char(' '));
  if (!l_Caption.endsWith(QLatin1Char(' '))) l_Caption.append(QLatin1Char(' '));
  return l_Caption;
}

void FixTheGroupCaptionsRecursive(QGroupBox* _Group) {
  if (_Group == nullptr) return;
  const QString l_Framed = FramedCaption(_Group->title());
  // The title is only set when padding changed it.
  if (l_Framed != _Group->title()) _Group->setTitle(l_Framed);
  for (QGroupBox* l_Inner : GroupsDirectlyIn(_Group, _Group)) FixTheGroupCaptionsRecursive(l_Inner);
}

void FixTheGroupsCaptions(QWidget* _LayoutControl) {
  if (_LayoutControl == nullptr) return;
  // A group passed as the root is handled by its own recursion, which already covers its inner
  // groups.
  if (QGroupBox* l_Self = qobject_cast<QGroupBox*>(_LayoutControl)) {
    FixTheGroupCaptionsRecursive(l_Self);
    return;
  }
  for (QGroupBox* l_Group : GroupsDirectlyIn(_LayoutControl, nullptr)) FixTheGroupCaptionsRecursive(l_Group);
}
