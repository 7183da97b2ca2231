#pragma once
// The dialog screenshots, named "<dialog>-<suffix>.png".
#include "Shooter.h"

class TdmMain;
struct TDialogs;

// The backup window halfway through a backup, and the About box, in both languages.
void ShootBackupAndAbout(TShooter& _Shooter, TfrmMain& _Main, const TDialogs& _Dialogs);
// Each transfer dialog over the main window, as it stands while in use.
void ShootTransferDialogs(TShooter& _Shooter, TfrmMain& _Main, const TDialogs& _Dialogs, const char* _Suffix);
// The user dialog over a user of the demo module with its app IDs read, and the app-ID
// dialog over it for a new remote-programming client.
void ShootUserDialogs(TShooter& _Shooter, TfrmMain& _Main, const TDialogs& _Dialogs, const char* _Suffix);
// The schema dialog of both kinds, the SIM identifier book and its entry, the customised
// text and the test e-mail.
void ShootCommonDialogs(TShooter& _Shooter, TfrmMain& _Main, const TDialogs& _Dialogs, TdmMain& _Data,
                        const char* _Suffix);
// The context menu of the user grid and of the system messages, opened over their grids.
void ShootContextMenus(TShooter& _Shooter, TfrmMain& _Main, const char* _Suffix);
