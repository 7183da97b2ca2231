/*
 * Small builders for dialogs: named labels with a buddy, push buttons that are either the default
 * or never auto-default, and a right-aligned button row.
 */
#include "ui/DialogParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

QLabel* BuddyLabel(QWidget* _Parent, const char* _Name, const QString& _Text, QWidget* _Buddy) {
  auto* l_Label = Named(new QLabel(_Text, _Parent), _Name);
  l_Label->setBuddy(_Buddy);
  return l_Label;
}

QPushButton* DialogButton(QWidget* _Parent, const char* _Name, const QString& _Text, TButtonDefault _Default) {
  auto* l_Button = Named(new QPushButton(_Text, _Parent), _Name);
  // Only the default button may trigger on Enter; every other button opts out of auto-default.
  if (_Default == bdDefault) l_Button->setDefault(true);
  else l_Button->setAutoDefault(false);
  return l_Button;
}

QHBoxLayout* RightButtonRow(std::initializer_list<QWidget*> _Buttons) {
  auto* l_Row = new QHBoxLayout;
  l_Row->addStretch();
  for (QWidget* l_Button : _Buttons) l_Row->addWidget(l_Button);
  return l_Row;
}
