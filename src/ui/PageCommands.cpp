#include "ui/PageCommands.h"

#include <QAbstractButton>

#include "base/CommonTypes.h"
#include "base/UserInterface.h"
#include "model/TextBuffer.h"
#include "ui/Main.h"
#include "ui/OperationBracket.h"

void ConnectPageCommands(TfrmMain& _Main, const TDialogs& _Dialogs) {
  ConnectDeviceSettingsCommands(_Main, _Dialogs);
  ConnectAdminCommands(_Main);
  ConnectGridPageCommands(_Main, _Dialogs);
  ConnectCustomizationCommands(_Main);
  ConnectHolidaysCommands(_Main);
}

void ConnectBracketed(QAbstractButton* _Button, TfrmMain& _Main, std::function<void()> _Command) {
  if (_Button == nullptr) return;
  QObject::connect(_Button, &QAbstractButton::clicked, &_Main, [&_Main, l_Command = std::move(_Command)] {
    const TOperationBracket l_Bracket(_Main);
    l_Command();
  });
}

bool AskQuery(const char* _Key) {
  return UserInterface().ShowMessage(mtQuery, TextBuffer().Text(QString::fromLatin1(_Key))) == mrYes;
}

void Inform(const char* _Key) { UserInterface().ShowMessage(mtInfo, TextBuffer().Text(QString::fromLatin1(_Key))); }
