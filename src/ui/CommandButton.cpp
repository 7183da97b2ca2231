/*
 * Builds a named command button with an icon, a UTF-8 caption and a tooltip, and adds it to the
 * given layout when one is passed.
 */
#include "ui/CommandButton.h"

#include <QLayout>
#include <QPushButton>

#include "ui/Icons.h"

QPushButton* CommandButton(QWidget* _Parent, QLayout* _Row, int _Icon, const QString& _Name, const char* _Caption,
                           const char* _Hint) {
  auto* l_Button = new QPushButton(Icons().Button(_Icon), QString::fromUtf8(_Caption), _Parent);
  l_Button->setObjectName(_Name);
  l_Button->setToolTip(QString::fromUtf8(_Hint));
  if (_Row != nullptr) _Row->addWidget(l_Button);
  return l_Button;
}
