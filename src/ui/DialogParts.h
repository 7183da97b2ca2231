#pragma once
#include <initializer_list>

#include <QString>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

// Pieces every dialog builds the same way. Widgets carry names because the language files
// and the tests find them by name; they are created in the order of the calls, which is
// the tab order.

// How a dialog button answers Enter.
enum TButtonDefault {
  bdDefault,       // the dialog's default button: Enter presses it
  bdNoAutoDefault  // does not take the default role while it has the focus
};

// Sets _Widget's object name; returns _Widget, so a creation can name in passing.
template <class TWidget>
TWidget* Named(TWidget* _Widget, const char* _Name) {
  _Widget->setObjectName(QString::fromLatin1(_Name));
  return _Widget;
}

// A label named _Name on _Parent whose mnemonic gives the focus to _Buddy.
QLabel* BuddyLabel(QWidget* _Parent, const char* _Name, const QString& _Text, QWidget* _Buddy);

// A push button named _Name on _Parent: the default one, or one that focus does not make default.
QPushButton* DialogButton(QWidget* _Parent, const char* _Name, const QString& _Text, TButtonDefault _Default);

// A row that keeps _Buttons, in this order, at its right end.
QHBoxLayout* RightButtonRow(std::initializer_list<QWidget*> _Buttons);
