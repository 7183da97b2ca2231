#include "ui/Main.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBrowser>
#include <QToolButton>

#include "base/ProgramPaths.h"
#include "base/Logger.h"
#include "link/DataTransfer.h"
#include "link/TCPSlot.h"
#include "model/MainDM.h"
#include "model/TextBuffer.h"
#include "model/Translation.h"
#include "transfer/ConnectionController.h"
#include "transfer/FreshConnectionReads.h"
#include "ui/AboutDlg.h"
#include "ui/ConnectionPage.h"
#include "ui/DataGrid.h"
#include "ui/FormPosition.h"
#include "ui/GroupCaptions.h"
#include "ui/Icons.h"
#include "ui/MainPages.h"
#include "ui/MainSettingsWatcher.h"
#include "ui/MoreHelpDlg.h"
#include "ui/OperationBracket.h"
#include "ui/PageController.h"
#include "ui/StatusPage.h"
#include "ui/SystemLogGrid.h"
#include "ui/Theme.h"

namespace {

const char* ModeName(TMMode _Mode) {
  switch (_Mode) {
    case mDisabled: return "mDisabled";
    case mLimited: return "mLimited";
    case mFullAccess: return "mFullAccess";
  }
  return "?";
}

}  // namespace

TfrmMain::TfrmMain(QWidget* _Parent) : QMainWindow(_Parent), m_Texts(this), m_Panels(this) {
  setObjectName(QStringLiteral("frmMain"));
  setWindowTitle(QStringLiteral("Varnok Pro"));
  setAttribute(Qt::WA_DeleteOnClose, false);
  BuildFrame();
  m_ConnectionPage = new TConnectionPage(m_pgcMain->widget(mpConnection), *this);
  m_StatusPage = new TStatusPage(m_pgcMain->widget(mpDeviceStatus));
  BuildPageControllers();
  FillThemeSelector();
  m_tmrDeviceStatus.setInterval(StatusTimerMs);
  connect(&m_tmrDeviceStatus, &QTimer::timeout, this, [this] { tmrDeviceStatusTimer(); });
  setMinimumSize(MinimumWidth, MinimumHeight);
  resize(DesignedWidth, DesignedHeight);
  CentreForm(this);
  SetMainWindow(this);
}

TfrmMain::~TfrmMain() {
  RemoveMainWindow(this);
  m_SettingsWatcher.reset();
}

void TfrmMain::SetMoreHelpWindow(TfrmMoreHelpDlg* _Window) { m_MoreHelpDlg = _Window; }

void TfrmMain::SetAboutWindow(TfrmAboutDlg* _Window) { m_AboutDlg = _Window; }

void TfrmMain::btnAboutClick() {
  if (m_AboutDlg.isNull()) return;
  const TOperationBracket l_Bracket(*this);
  m_AboutDlg->exec();
}

// An open window comes to the front; a closed one opens where it was last.
void TfrmMain::btnMoreHelpClick() {
  if (m_MoreHelpDlg.isNull()) return;
  if (m_MoreHelpDlg->isVisible()) {
    m_MoreHelpDlg->raise();
    m_MoreHelpDlg->activateWindow();
    return;
  }
  m_MoreHelpDlg->ShowWithCustomSettings();
}

void TfrmMain::ConnectDataModule(TdmMain& _DataModule) {
  m_DataModule = &_DataModule;
  m_StatusPage->ConnectTable(_DataModule.mdDeviceStatus);
  m_StatusPage->ConnectSystemLog(_DataModule.mdSystemLog, _DataModule.SystemLog);
  m_Controller = std::make_unique<TConnectionController>(_DataModule);
  // Each read of a new connection shows its own progress; the whole of them nothing more.
  m_FreshReads = std::make_unique<TFreshConnectionReads>(_DataModule, FreshConnectionTableReads());
  m_Controller->SetFreshConnectionReads(m_FreshReads.get(), &m_FreshReadsProgress);
  m_StatusTickHook = [this] { m_Controller->Tick(); };
  m_SettingsWatcher = std::make_unique<TMainSettingsWatcher>(_DataModule.mdSettings, [this] { ShowSettings(); });
  for (TPageController* l_Page : m_PageControllers)
    if (l_Page != nullptr) l_Page->ConnectDataModule(_DataModule);
}

void TfrmMain::AddTranslatedWindow(const QString& _Section, QWidget* _Window) {
  m_TranslatedWindows.push_back({_Section, _Window, std::make_unique<TWindowTexts>(_Window)});
}

void TfrmMain::DoAfterCreated() {
  LockForm(LockStartup);
  LoadFormPosition(this, GeometrySection);
  Icons().LoadLogo(TProgramPaths::ResourcesFolder());
  ShowLogo();
  LoadGridSettings();
  SetMode(mFullAccess, true);
  if (m_DataModule != nullptr) m_DataModule->SetLevel();
  FillLanguageSelector();
  ShowSettings();
  const bool l_MultiLanguage =
      m_DataModule != nullptr && m_DataModule->Settings.MULTILANGUAGE.AsBoolean();
  m_lblLanguage->setVisible(l_MultiLanguage);
  m_cmbLanguage->setVisible(l_MultiLanguage);
  Localize();
  // Without the language list Localize leaves everything alone, yet the drop-downs and
  // reports need the lookup rows all the same.
  if (!l_MultiLanguage && m_DataModule != nullptr) m_DataModule->LocalizeLookups();
  ShowVersion();
  Icons().LoadFiles(TProgramPaths::ResourcesFolder());
  for (int l_Page = 0; l_Page < mpPageCount; ++l_Page)
    m_pgcMain->setTabIcon(l_Page, Icons().Tab(MainPageInfo(l_Page).IconSlot));
  m_btnHelpHandle->setIcon(Icons().HelpHandle());
  m_CanLocalize = true;
}

void TfrmMain::DoAfterShow() {
  m_WindowLoaded = true;
  m_cmbSkin->setFocus();
  m_tmrDeviceStatus.start();
  m_WindowVisible = true;
  m_ConnectionPage->GetQRCode();
  SetConnectionStateIcon(siUSBGrey);
  const bool l_Internet = m_DataModule != nullptr && m_DataModule->ConnectionMode() == cmInternet;
  LoadHelp(ConnectionHelpId(l_Internet));
  UnLockForm(LockStartup);
  // The window may have been sized before it counted as loaded.
  m_LastClientHeight = 0;
  QResizeEvent l_Resize(size(), size());
  resizeEvent(&l_Resize);
  update();
  if (m_grpSettings->isVisible()) m_cmbSkin->setFocus();
}

void TfrmMain::LockForm(quint8 _Token) {
  if (m_RedrawToken != 0) return;
  m_RedrawToken = _Token;
  setUpdatesEnabled(false);
}

void TfrmMain::UnLockForm(quint8 _Token) {
  if (m_RedrawToken != _Token) return;
  m_RedrawToken = 0;
  setUpdatesEnabled(true);
}

void TfrmMain::Localize() {
  if (m_DataModule == nullptr || !m_DataModule->Settings.MULTILANGUAGE.AsBoolean())
    return;
  const int l_LocaleId = m_cmbLanguage->currentIndex() >= 0
                             ? m_cmbLanguage->currentData().toInt()
                             : m_DataModule->Settings.LOCALE_ID.AsInteger();
  if (!TTranslation::IsValidLanguage(l_LocaleId)) {
    Log(ltError, QStringLiteral("Localize # Failed"), QStringLiteral("Invalid language id %1").arg(l_LocaleId));
    return;
  }
  LockForm(LockLanguage);
  const QString l_Folder = TProgramPaths::LocalizationFolder();
  const QString l_OldActive = TextBuffer().Text(QStringLiteral("pnlActive"));
  const QString l_OldInactive = TextBuffer().Text(QStringLiteral("pnlInactive"));
  ApplyLanguage(TextBuffer(), l_Folder, l_LocaleId);
  // Window texts a file lacks (or a missing file) leave the built-in Hungarian ones.
  TTranslation l_Translation;
  l_Translation.LoadLanguage(l_Folder, l_LocaleId);
  m_Texts.Apply(l_Translation.Section(SectionName));
  FixTheGroupsCaptions(this);
  for (const TTranslatedWindow& l_Window : m_TranslatedWindows) {
    if (l_Window.Window.isNull()) continue;
    l_Window.Texts->Apply(l_Translation.Section(l_Window.Section));
    FixTheGroupsCaptions(l_Window.Window);
    // A dialog's grid has the prompt and empty text of the message table.
    LocalizeGrids(l_Window.Window);
  }
  m_DataModule->LocalizeFieldLabels(l_Translation.Section(TTranslation::FieldLabelsSection));
  m_DataModule->LocalizeLookups();
  m_DataModule->LocalizeDeviceStatus(l_OldActive, l_OldInactive);
  m_DataModule->LoadHelp(QString(), true);
  ShowThemeNames();
  m_StatusPage->ShowStatus();
  for (TPageController* l_Page : m_PageControllers)
    if (l_Page != nullptr) l_Page->Localize();
  ShowVersion();
  UnLockForm(LockLanguage);
}

void TfrmMain::SetMode(TMMode _Mode, bool _AsBase) {
  const QString l_Sender = QStringLiteral("Main. (SetMode)");
  Log(ltDebug, l_Sender, QStringLiteral("-> ") + QString::fromLatin1(ModeName(_Mode)));
  const bool l_Limited = m_DataModule != nullptr && _Mode == mFullAccess &&
                         m_DataModule->Settings.AUTHENTICATION_LEVEL.AsInteger() == alLimited;
  TMMode l_Effective = l_Limited ? mLimited : _Mode;
  if (_AsBase) m_BaseMode = _Mode;
  m_ConnectionPage->SetConnectionParametersEnableds();
  if (!m_LoginDialog.isNull() && m_LoginDialog->isVisible()) l_Effective = mDisabled;
  // The same mode asked again re-applies the table only when it now comes to something
  // else: asked while the login dialog was up it came to "disabled", and asked again
  // after the dialog it must give the window back.
  if (_Mode != m_ActMode || l_Effective != m_AppliedMode) {
    m_ActMode = _Mode;
    m_AppliedMode = l_Effective;
    const bool l_Usable = l_Effective != mDisabled;
    // The client area, not the window: disabling the window would disable its dialogs.
    centralWidget()->setEnabled(l_Usable);
    // A disabled client area already closes every page. Disabling the current page's
    // tab as well would make the tab bar jump to another page, and the user would come
    // back from a transfer or a reconnection on a page he never chose.
    // A limited login leaves the pages closed to it for the connection page, before
    // their tabs close: a closing current tab would send the user to its neighbour.
    if (l_Effective == mLimited &&
        (m_pgcMain->currentIndex() == mpDeviceSettings || m_pgcMain->currentIndex() == mpCustomization))
      m_pgcMain->setCurrentIndex(mpConnection);
    if (l_Usable) {
      for (const int l_Page : {mpDeviceSettings, mpCustomization})
        m_pgcMain->setTabEnabled(l_Page, l_Effective == mFullAccess);
      for (const int l_Page : {mpEventLog, mpAdminFunctions, mpShemas, mpUsers, mpHolidays})
        m_pgcMain->setTabEnabled(l_Page, true);
    }
  }
  const bool l_Connected =
      m_DataModule != nullptr && m_DataModule->Settings.CONNECTED.AsBoolean();
  SetOfflineMode(!l_Connected);
  Log(ltDebug, l_Sender, QStringLiteral("<-"));
}

TConnectionFacts TfrmMain::ConnectionFacts(bool _Offline) const {
  TConnectionFacts l_Facts;
  l_Facts.Online = !_Offline;
  l_Facts.UsbSelected = !m_ConnectionPage->InternetSelected();
  if (m_DataModule != nullptr) {
    l_Facts.CanWriteDeviceSettings = m_DataModule->Settings.CAN_WRITE_DEVICE_SETTINGS.AsBoolean();
    l_Facts.ModuleHasIp = m_DataModule->mdDeviceStatus.Active() && !m_DataModule->DeviceStatus.IRIP.AsString().isEmpty();
  }
  return l_Facts;
}

void TfrmMain::SetOfflineMode(bool _Offline) {
  const TConnectionFacts l_Facts = ConnectionFacts(_Offline);
  m_StatusPage->ReadButton()->setEnabled(l_Facts.Online && !l_Facts.UsbSelected);
  for (TPageController* l_Page : m_PageControllers)
    if (l_Page != nullptr) l_Page->ApplyConnection(l_Facts);
}

void TfrmMain::SetBaseMode() { SetMode(m_BaseMode, false); }

void TfrmMain::SetBackCustomEnableds() {
  for (TPageController* l_Page : m_PageControllers)
    if (l_Page != nullptr) l_Page->ApplyDependencies();
}

void TfrmMain::SetConnectionParametersEnableds() { m_ConnectionPage->SetConnectionParametersEnableds(); }

void TfrmMain::SetConnectionStateIcon(TStatusIcon _Icon) { m_pgcMain->setTabIcon(mpConnection, Icons().Status(_Icon)); }

void TfrmMain::ForgetValidationError() { m_ValidationError.Forget(); }

void TfrmMain::SetHelpSplitterVisible(bool _Visible) { m_btnHelpHandle->setVisible(_Visible); }

void TfrmMain::SetLeftHelpPanelVisible(bool _Visible) { m_pnlLeft->setVisible(_Visible); }

void TfrmMain::LoadHelp(const QString& _Id) {
  if (m_DataModule != nullptr) m_DataModule->LoadHelp(_Id, false);
}

void TfrmMain::pgcMainTabBarClicked(int _Index) {
  // A click on a disabled caption (or beside the captions) opens nothing: its help
  // would stand beside another page.
  if (_Index < 0 || !m_pgcMain->isTabEnabled(_Index)) return;
  // The click comes before the page changes: the change is drawn once, when done.
  if (_Index != m_pgcMain->currentIndex()) LockForm(LockPageChange);
  if (_Index == mpConnection) {
    const bool l_Internet = m_DataModule != nullptr && m_DataModule->ConnectionMode() == cmInternet;
    LoadHelp(ConnectionHelpId(l_Internet));
    return;
  }
  const QString l_Id = QString::fromLatin1(MainPageInfo(_Index).HelpId);
  if (!l_Id.isEmpty()) LoadHelp(l_Id);
}

void TfrmMain::pgcMainChange(int _Index) {
  if (_Index == mpConnection) {
    if (m_ConnectionPage->UsbButton()->isEnabled() && m_ConnectionPage->UsbButton()->isChecked())
      m_ConnectionPage->UsbButton()->setFocus();
    else if (m_ConnectionPage->InternetButton()->isEnabled() && m_ConnectionPage->InternetButton()->isChecked())
      m_ConnectionPage->InternetButton()->setFocus();
    else
      m_ConnectionPage->DisconnectButton()->setFocus();
  } else if (_Index == mpDeviceStatus) {
    // Without the button (USB, or offline) the page asks the module for a report itself.
    if (m_StatusPage->ReadButton()->isEnabled()) {
      m_StatusPage->ReadButton()->setFocus();
    } else {
      m_StatusPage->SystemLogGrid()->setFocus();
      GetDeviceStatus();
    }
  } else if (_Index >= 0 && m_PageControllers.at(_Index) != nullptr) {
    m_PageControllers.at(_Index)->Entered();
  }
  UnLockForm(LockPageChange);
}

bool TfrmMain::PageChangeAllowed() {
  if (!m_ValidationError.IsSet()) return true;
  m_ValidationError.ShowAgain();
  return false;
}

// The settings box floats over the bottom of the page list: it follows the list when
// the left panel appears or goes, not only when the window is resized.
bool TfrmMain::eventFilter(QObject* _Watched, QEvent* _Event) {
  // The user changes pages by a click or a wheel turn on the tabs, or by Ctrl+Tab.
  const QEvent::Type l_Type = _Event->type();
  const bool l_TabInput = m_pgcMain != nullptr && _Watched == m_pgcMain->Bar() && (l_Type == QEvent::MouseButtonPress || l_Type == QEvent::Wheel ||
                                                           l_Type == QEvent::KeyPress);
  const auto IsPageKey = [](const QKeyEvent* _Key) {
    const int l_Key = _Key->key();
    return (_Key->modifiers() & Qt::ControlModifier) &&
           (l_Key == Qt::Key_Tab || l_Key == Qt::Key_Backtab || l_Key == Qt::Key_PageUp || l_Key == Qt::Key_PageDown);
  };
  const bool l_PageKey =
      m_pgcMain != nullptr && _Watched == m_pgcMain && l_Type == QEvent::KeyPress && IsPageKey(static_cast<QKeyEvent*>(_Event));
  if ((l_TabInput || l_PageKey) && !PageChangeAllowed()) return true;
  if (_Watched == m_pgcMain && m_WindowLoaded && (_Event->type() == QEvent::Move || _Event->type() == QEvent::Resize))
    PlaceSettingsBox();
  if (_Watched == m_pnlLeft && _Event->type() == QEvent::Resize) ShowLogo();
  return QMainWindow::eventFilter(_Watched, _Event);
}

void TfrmMain::changeEvent(QEvent* _Event) {
  QMainWindow::changeEvent(_Event);
  if (_Event->type() == QEvent::PaletteChange) {
    ShowLogo();
    m_ShownHelp.clear();
    ShowHelp();
  }
}

void TfrmMain::resizeEvent(QResizeEvent* _Event) {
  QMainWindow::resizeEvent(_Event);
  if (!m_WindowLoaded) return;
  const int l_ClientHeight = height();
  if (l_ClientHeight == m_LastClientHeight) return;
  m_LastClientHeight = l_ClientHeight;
  PlaceSettingsBox();
  m_grpSettings->setVisible(l_ClientHeight > SettingsBoxMinHeight);
}

// Ticks never overlap: the timer stops while one runs and starts again at its end,
// also when the refresh failed, unless the window closed meanwhile.
void TfrmMain::tmrDeviceStatusTimer() {
  m_tmrDeviceStatus.stop();
  try {
    if (m_DataModule != nullptr) {
      const TConnectionFacts l_Facts = ConnectionFacts(!m_DataModule->Settings.CONNECTED.AsBoolean());
      for (TPageController* l_Page : m_PageControllers)
        if (l_Page != nullptr) l_Page->ApplyStatus(l_Facts);
    }
    if (m_StatusTickHook) m_StatusTickHook();
    ShowLinkState();
  } catch (const std::exception& l_Error) {
    Log(ltError, QStringLiteral("tmrDeviceStatusTimer # Failed"), QString::fromUtf8(l_Error.what()));
  } catch (...) {
    Log(ltError, QStringLiteral("tmrDeviceStatusTimer # Failed"), QStringLiteral("unknown error"));
  }
  if (!m_Closed) m_tmrDeviceStatus.start();
}

void TfrmMain::ShowLinkState() {
  m_ConnectionPage->CheckConnectCommand();
  if (m_DataModule == nullptr || !m_DataModule->mdSettings.Active()) return;
  const TSettingsFields& l_Settings = m_DataModule->Settings;
  const bool l_Connected = l_Settings.CONNECTED.AsBoolean();
  const bool l_Internet = m_DataModule->ConnectionMode() == cmInternet;
  // Over the Internet CONNECTED stays set while the supervisor reconnects; the values
  // are current only while the relay session is logged in.
  const bool l_Live = l_Connected && (!l_Internet || (g_TCPSlot != nullptr && g_TCPSlot->GetIsAuthenticated()));
  m_StatusPage->SetLive(l_Live, m_DataModule->LastStatusReport());
}

void TfrmMain::closeEvent(QCloseEvent* _Event) {
  if (m_Closed) {
    _Event->accept();
    return;
  }
  FormCloseQuery();
  FormClose();
  _Event->accept();
  if (m_ClosedHook) m_ClosedHook();
}

void TfrmMain::FormCloseQuery() {
  SaveFormPosition(this, GeometrySection, m_WindowLoaded);
  SaveGridSettings();
}

void TfrmMain::FormClose() {
  SaveFormPosition(this, GeometrySection, m_WindowLoaded);
  hide();
  m_tmrDeviceStatus.stop();
  m_Closed = true;
  // A close may come while a tick waits for the module: its work ends at once (the
  // requests it waits for have records of their own, so the slots can go now).
  if (m_Controller) m_Controller->Stop();
  DestroyAllSlots();
}
