#pragma once

class TdmMain;

// Readies the data module of one command: its tables open, the lookup lists and the
// installer-settings row filled as the program fills them, and the settings row saying it
// is connected, since the command runs on an open link. Without the settings file, the
// slots or the windows the desktop program adds (DataModuleCreate).
void PrepareDataModule(TdmMain& _Model);
