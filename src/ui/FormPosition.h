#pragma once
#include <QString>

class QWidget;

// Window geometry in the settings file, section by window ("MainWindow", "HelpWindow"):
// "Top", "Left", "Height", "Width" of the normal bounds and "Maximized" 1 or 0. Nothing
// is read or written when the settings file does not exist, and nothing written when it
// cannot be read back exactly.

// Stores the position of a window that has finished loading (_Loaded); a maximised
// window keeps its stored normal bounds and only "Maximized" is written.
void SaveFormPosition(QWidget* _Form, const QString& _Section, bool _Loaded);
// Restores the position, brought wholly onto the available area of the screen that
// shows most of it (no larger than that area); a stored height or width of 0 or less
// centres the window instead (on the window that owns it, or on the screen).
void LoadFormPosition(QWidget* _Form, const QString& _Section);
// Centres _Form's client area on its owner window, or on the available screen area.
void CentreForm(QWidget* _Form);
