#pragma once
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "base/CommonTypes.h"
#include "base/MainWindowInterface.h"
#include "transfer/ProgressSink.h"
#include "ui/MainPages.h"
#include "ui/EditorValidation.h"
#include "ui/MainTexts.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextBrowser;
class QToolButton;
class TMainSettingsWatcher;
class TConnectionPage;
class TStatusPage;
class TPageController;
struct TConnectionFacts;
class TConnectionController;
class TFreshConnectionReads;
class TfrmAboutDlg;
class TfrmMoreHelpDlg;
class TdmMain;
class TMemField;
struct TSettingsFields;

// The main window: the left panel (logo, help of the current page, "További részletek"),
// the handle that hides it, the ten pages with their tabs on the left, and the settings
// box (language, theme, version) at the bottom left. It is created before the data
// module and reads nothing from it until DoAfterCreated. It is the core's main window
// (MainWindow()) from its creation until it goes.
class TfrmMain : public QMainWindow, public TMainWindowInterface {
public:
  static inline const QString SectionName = QStringLiteral("Main");
  static inline const QString GeometrySection = QStringLiteral("MainWindow");
  static constexpr int DesignedWidth = 1464;
  static constexpr int DesignedHeight = 802;
  // Below this the pages would be crushed; they scroll inside a window this small.
  static constexpr int MinimumWidth = 720;
  static constexpr int MinimumHeight = 470;
  // The settings box shows only while the client area is taller than this.
  static constexpr int SettingsBoxMinHeight = 560;
  static constexpr int StatusTimerMs = 500;
  // Owners of a redraw suspension.
  static constexpr quint8 LockLanguage = 1;
  static constexpr quint8 LockStartup = 2;
  static constexpr quint8 LockPageChange = 88;

  explicit TfrmMain(QWidget* _Parent = nullptr);
  ~TfrmMain() override;

  // The data module the window shows, and the connection controller its status timer
  // drives; call after the data module is constructed, before DataModuleCreate.
  void ConnectDataModule(TdmMain& _DataModule);
  // A window whose texts follow the language, from its section of the translation file
  // by control name; its group captions are framed again afterwards.
  void AddTranslatedWindow(const QString& _Section, QWidget* _Window);
  // Runs on every status-timer tick instead of the connection controller's tick.
  void SetStatusTickHook(std::function<void()> _Hook) { m_StatusTickHook = std::move(_Hook); }
  // Runs once the window has closed.
  void SetClosedHook(std::function<void()> _Hook) { m_ClosedHook = std::move(_Hook); }
  // The login dialog: while it is visible every mode is the disabled one.
  void SetLoginDialog(QWidget* _Dialog) { m_LoginDialog = _Dialog; }
  // The window "További részletek" opens.
  void SetMoreHelpWindow(TfrmMoreHelpDlg* _Window);
  // The window "Névjegy" opens.
  void SetAboutWindow(TfrmAboutDlg* _Window);

  void DoAfterCreated();
  void DoAfterShow();

  void LockForm(quint8 _Token);
  void UnLockForm(quint8 _Token);
  quint8 RedrawToken() const { return m_RedrawToken; }

  void Localize();
  void LoadGridSettings();
  void SaveGridSettings();
  // The grid views whose layouts are kept, in storing order.
  static const QStringList& GridViewNames();

  // ---- What the core asks of the main window (TMainWindowInterface)
  bool IsOnScreen() const override { return isVisible(); }
  QString Caption() const override { return windowTitle(); }
  void SetMode(TMMode _Mode, bool _AsBase) override;
  void SetBaseMode() override;
  void SetBackCustomEnableds() override;
  void SetConnectionParametersEnableds() override;
  void SetConnectionStateIcon(TStatusIcon _Icon) override;
  void ForgetValidationError() override;
  void SetHelpSplitterVisible(bool _Visible) override;
  void SetLeftHelpPanelVisible(bool _Visible) override;

  // Connection-dependent enabling; SetMode ends with it.
  void SetOfflineMode(bool _Offline);
  TMMode ActMode() const { return m_ActMode; }
  TMMode BaseMode() const { return m_BaseMode; }

  // Shows help _Id in the left panel (through the data module's help cache).
  void LoadHelp(const QString& _Id);

  // Writes one field of the settings row (kept in edit state between changes); false
  // when the data module is missing or refuses the value.
  bool WriteSetting(TMemField TSettingsFields::*_Field, const QVariant& _Value);
  TdmMain* DataModule() const { return m_DataModule; }
  // The editor value last rejected by its rule; pages do not change while one stands.
  TValidationError& ValidationError() { return m_ValidationError; }

  // The parts tests and the status model look at.
  TMainPages* Pages() const { return m_pgcMain; }
  TConnectionPage* ConnectionPage() const { return m_ConnectionPage; }
  TStatusPage* StatusPage() const { return m_StatusPage; }
  // The controller of page _Page (TMainPage); null for the frame's own pages.
  TPageController* PageController(int _Page) const { return m_PageControllers.at(_Page); }
  QGroupBox* SettingsBox() const { return m_grpSettings; }
  QComboBox* LanguageSelector() const { return m_cmbLanguage; }
  QComboBox* ThemeSelector() const { return m_cmbSkin; }
  QLabel* LanguageLabel() const { return m_lblLanguage; }
  QPushButton* AboutButton() const { return m_btnAbout; }
  QTextBrowser* HelpView() const { return m_memHelp; }
  QWidget* LeftPanel() const { return m_pnlLeft; }
  QToolButton* HelpHandle() const { return m_btnHelpHandle; }
  QPushButton* MoreHelpButton() const { return m_btnMoreHelp; }
  QLabel* LogoView() const { return m_imgLogo; }
  QTimer& StatusTimer() { return m_tmrDeviceStatus; }
  bool IsWindowLoaded() const { return m_WindowLoaded; }
  bool IsWindowVisibleFlag() const { return m_WindowVisible; }

protected:
  void closeEvent(QCloseEvent* _Event) override;
  void resizeEvent(QResizeEvent* _Event) override;
  void changeEvent(QEvent* _Event) override;
  bool eventFilter(QObject* _Watched, QEvent* _Event) override;

private:
  struct TTranslatedWindow {
    QString Section;
    QPointer<QWidget> Window;
    std::unique_ptr<TWindowTexts> Texts;
  };

  // Building (MainFrame.cpp).
  void BuildFrame();
  // One controller per page sheet (MainPageControllers.cpp).
  void BuildPageControllers();
  TConnectionFacts ConnectionFacts(bool _Offline) const;
  QWidget* BuildLeftPanel();
  void BuildSettingsBox(QWidget* _Parent);
  void PlaceSettingsBox();

  // Settings-bound controls (MainSettings.cpp).
  void FillLanguageSelector();
  void FillThemeSelector();
  void ShowThemeNames();
  void ShowSettings();
  void ShowHelp();
  void ShowLogo();
  void ShowVersion();
  void cmbLanguageChange(int _Index);
  void cmbSkinChange(int _Index);
  void btnHelpHandleClick();
  void btnMoreHelpClick();
  void btnAboutClick();

  // False (and the rejected value's warning shown again) while an editor holds a value
  // its rule refused.
  bool PageChangeAllowed();
  void pgcMainTabBarClicked(int _Index);
  void pgcMainChange(int _Index);
  void tmrDeviceStatusTimer();
  // What the window shows of the link each tick: the connect command's end and whether
  // the status values are current.
  void ShowLinkState();
  void FormCloseQuery();
  void FormClose();

  TdmMain* m_DataModule = nullptr;
  // The controller goes first: it runs the reads.
  std::unique_ptr<TFreshConnectionReads> m_FreshReads;
  TSilentProgress m_FreshReadsProgress;
  std::unique_ptr<TConnectionController> m_Controller;
  std::unique_ptr<TMainSettingsWatcher> m_SettingsWatcher;
  TWindowTexts m_Texts;
  TTextPanels m_Panels;
  std::vector<TTranslatedWindow> m_TranslatedWindows;

  QWidget* m_pnlLeft = nullptr;
  QLabel* m_imgLogo = nullptr;
  QTextBrowser* m_memHelp = nullptr;
  QPushButton* m_btnMoreHelp = nullptr;
  QToolButton* m_btnHelpHandle = nullptr;
  QLineEdit* m_edtFocusSink = nullptr;
  TMainPages* m_pgcMain = nullptr;
  TConnectionPage* m_ConnectionPage = nullptr;
  TStatusPage* m_StatusPage = nullptr;
  std::array<TPageController*, mpPageCount> m_PageControllers{};
  QGroupBox* m_grpSettings = nullptr;
  QLabel* m_lblLanguage = nullptr;
  QComboBox* m_cmbLanguage = nullptr;
  QLabel* m_lblSkin = nullptr;
  QComboBox* m_cmbSkin = nullptr;
  QLabel* m_lblVersion = nullptr;
  QPushButton* m_btnAbout = nullptr;
  QTimer m_tmrDeviceStatus;
  QPointer<QWidget> m_LoginDialog;
  QPointer<TfrmMoreHelpDlg> m_MoreHelpDlg;
  QPointer<TfrmAboutDlg> m_AboutDlg;

  quint8 m_RedrawToken = 0;
  bool m_WindowVisible = false;
  bool m_WindowLoaded = false;
  int m_LastClientHeight = 0;
  TMMode m_ActMode = mFullAccess;
  TMMode m_BaseMode = mFullAccess;
  // What the last applied mode came to (login dialog and login level considered).
  TMMode m_AppliedMode = mFullAccess;
  bool m_CanLocalize = false;
  bool m_Closed = false;
  bool m_Syncing = false;
  QByteArray m_ShownHelp;
  TValidationError m_ValidationError;

  std::function<void()> m_StatusTickHook;
  std::function<void()> m_ClosedHook;
};
