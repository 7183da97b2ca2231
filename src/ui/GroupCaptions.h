#pragma once
#include <QString>

class QGroupBox;
class QWidget;

// Layout-group captions are framed by one blank on each side; a translated caption
// loses them, so every window puts them back after a language change.

// The caption with a leading and a trailing blank added where missing; empty stays empty.
QString FramedCaption(const QString& _Caption);
// Every group of the window, outermost first, each followed by the groups inside it.
void FixTheGroupsCaptions(QWidget* _LayoutControl);
// One group and, depth first, the groups inside it.
void FixTheGroupCaptionsRecursive(QGroupBox* _Group);
