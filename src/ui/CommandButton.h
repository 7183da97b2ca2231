#pragma once
#include <QString>

class QLayout;
class QPushButton;
class QWidget;

// A page's command button with its picture, built-in caption and tooltip, named by its
// translation key; added to _Row unless that is null (a grid places it itself).
QPushButton* CommandButton(QWidget* _Parent, QLayout* _Row, int _Icon, const QString& _Name, const char* _Caption,
                           const char* _Hint);

// A row of a page's button table.
struct TCommandButtonInfo {
  const char* Name;
  const char* Caption;
  const char* Hint;
  int Icon;
};
