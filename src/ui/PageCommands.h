#pragma once
#include <functional>

class QAbstractButton;
class TfrmMain;
struct TDialogs;

// The work of the pages' command buttons, connected once the dialogs exist. Every command
// but the status read runs inside the operation bracket.
void ConnectPageCommands(TfrmMain& _Main, const TDialogs& _Dialogs);

// Runs _Command inside the main window's operation bracket whenever _Button is clicked.
void ConnectBracketed(QAbstractButton* _Button, TfrmMain& _Main, std::function<void()> _Command);
// The question _Key of the message texts; true on "Igen".
bool AskQuery(const char* _Key);
// The information _Key of the message texts.
void Inform(const char* _Key);

// The pages' parts.
void ConnectDeviceSettingsCommands(TfrmMain& _Main, const TDialogs& _Dialogs);
void ConnectAdminCommands(TfrmMain& _Main);
void ConnectGridPageCommands(TfrmMain& _Main, const TDialogs& _Dialogs);
void ConnectCustomizationCommands(TfrmMain& _Main, const TDialogs& _Dialogs);
void ConnectHolidaysCommands(TfrmMain& _Main);
