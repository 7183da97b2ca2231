#include "ui/Dialogs.h"

#include "model/MainDM.h"
#include "ui/ConnectingDlg.h"
#include "ui/ConnectionPage.h"
#include "ui/Main.h"
#include "ui/MessageDlg.h"
#include "ui/MoreHelpDlg.h"
#include "ui/PasswordDlg.h"
#include "ui/ResetDlg.h"
#include "ui/WidgetUserInterface.h"

TDialogs CreateDialogs(TfrmMain& _Main, TWidgetUserInterface& _UserInterface) {
  TDialogs l_Dialogs;
  TdmMain* const l_DataModule = _Main.DataModule();
  l_Dialogs.MoreHelp = new TfrmMoreHelpDlg(&_Main, l_DataModule ? l_DataModule->Settings.MORE_HELP : TMemField());
  _Main.SetMoreHelpWindow(l_Dialogs.MoreHelp);
  _Main.AddTranslatedWindow(TfrmMoreHelpDlg::SectionName, l_Dialogs.MoreHelp);

  l_Dialogs.Password = new TfrmPasswordDlg(&_Main);
  if (l_DataModule != nullptr) {
    l_Dialogs.Password->SetLastUserName(
        l_DataModule->LoadSettingValue(QStringLiteral("Connection"), QStringLiteral("UserName"), QString()));
    l_Dialogs.Password->m_UserNameAccepted = [l_DataModule](const QString& _UserName) {
      l_DataModule->SaveSettingValue(QStringLiteral("Connection"), QStringLiteral("UserName"), _UserName);
    };
  }
  _Main.SetLoginDialog(l_Dialogs.Password);
  TfrmPasswordDlg* l_Password = l_Dialogs.Password;
  _Main.ConnectionPage()->m_GetPassword = [l_Password](QString& _Credential) {
    return l_Password->GetPassword(_Credential);
  };
  _Main.AddTranslatedWindow(TfrmPasswordDlg::SectionName, l_Dialogs.Password);

  l_Dialogs.Message = new TfrmMessageDlg(&_Main);
  _Main.AddTranslatedWindow(TfrmMessageDlg::SectionName, l_Dialogs.Message);

  l_Dialogs.Connecting = new TfrmTCPConnectingDlg(&_Main);
  _Main.AddTranslatedWindow(TfrmTCPConnectingDlg::SectionName, l_Dialogs.Connecting);

  l_Dialogs.Reset = new TfrmResetDlg(&_Main);
  _Main.AddTranslatedWindow(TfrmResetDlg::SectionName, l_Dialogs.Reset);
  _UserInterface.SetConnectingDialog(l_Dialogs.Connecting);
  _UserInterface.AddAbortableDialog(l_Dialogs.Password);
  return l_Dialogs;
}
