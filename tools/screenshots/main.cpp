// Writes PNG screenshots of the program into the folder given as the only argument: the
// connection and status pages in Hungarian and English, in the default and the dark
// theme, the status page in a small window, the more-details window, the backup window
// and the About box in both languages (the backup window also in the dark theme), the transfer
// dialogs (progress, user and event-log queries, clock, user import), the user and app-ID
// dialogs, the schema, SIM identifier, customised-text and test e-mail dialogs in Hungarian
// with the default theme and in English with the dark one, the context menus of the user
// grid and the system messages, and the connecting window over the greyed
// status of a lost connection; the event-log, timed-control, schema and user pages
// filled from the demo module in both languages and themes. Run with QT_SCALE_FACTOR
// set (to 2, say), it takes only the user page, named "users-hu-<percent>.png", and the
// record dialogs with the same suffix.
//
// It runs the program's own start-up in a scratch portable folder (VARNOK_HOME) and
// connects as a user would: Internet, the demo account in the login dialog, "Olvasás"
// on the status page, against the demo module of the module emulator served by its
// relay server in this process on a free loopback port. Language, theme and window
// size are switched through the window's own controls.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <memory>

#include "DialogShots.h"
#include "Shooter.h"
#include "base/IniFile.h"
#include "base/ProgramPaths.h"
#include "link/TCPClient.h"
#include "link/TCPConnectionManager.h"
#include "model/MainDM.h"
#include "model/SystemLog.h"
#include "model/TextBuffer.h"
#include "model/Translation.h"
#include "module-sim/ModuleSim.h"
#include "module-sim/RelayServer.h"
#include "ui/ConnectingDlg.h"
#include "ui/ConnectionPage.h"
#include "ui/Dialogs.h"
#include "ui/HolidayCalendar.h"
#include "ui/HolidaysPage.h"
#include "transfer/DataTransferDlg.h"
#include "transfer/DeviceParameters.h"
#include "ui/AdminPage.h"
#include "ui/Main.h"
#include "ui/MainPages.h"
#include "ui/MoreHelpDlg.h"
#include "ui/PasswordDlg.h"
#include "ui/StatusPage.h"
#include "ui/Theme.h"
#include "ui/WidgetUserInterface.h"
namespace {
const QString c_User = QStringLiteral("admin");
const QString c_Password = QStringLiteral("demo-admin");
constexpr int c_SmallWidth = 800;
constexpr int c_SmallHeight = 600;
bool CopyFolder(const QString& _From, const QString& _To) {
  QDir l_From(_From);
  if (!l_From.exists() || !QDir().mkpath(_To)) return false;
  for (const QFileInfo& l_Entry : l_From.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
    const QString l_Target = _To + QLatin1Char('/') + l_Entry.fileName();
    if (l_Entry.isDir() ? !CopyFolder(l_Entry.filePath(), l_Target) : !QFile::copy(l_Entry.filePath(), l_Target))
      return false;
  }
  return true;
}
// Internet, the demo account in the login dialog, connect; true once logged in.
bool ConnectAsUser(TfrmMain& _Main, TfrmPasswordDlg& _Login) {
  TConnectionPage& l_Page = *_Main.ConnectionPage();
  l_Page.InternetButton()->click();
  auto* l_Answer = new QTimer(&_Login);
  l_Answer->setInterval(20);
  QObject::connect(l_Answer, &QTimer::timeout, &_Login, [&_Login, l_Answer] {
    if (!_Login.isVisible()) return;
    l_Answer->stop();
    l_Answer->deleteLater();
    _Login.UserEdit()->setText(c_User);
    _Login.PasswordEdit()->setText(c_Password);
    _Login.OkButton()->click();
  });
  l_Answer->start();
  l_Page.ConnectButton()->click();
  TdmMain& l_DataModule = *_Main.DataModule();
  return WaitUntil([&] {
    return l_DataModule.mdSettings.FieldByName(QStringLiteral("CONNECTED")).AsBoolean() && _Main.centralWidget()->isEnabled();
  });
}
// Reads the tables the grid pages show from the module, as their read commands do.
bool ReadGridTables() {
  for (const QString* l_Table : {&g_User, &g_Shema, &g_GlobalShema, &g_EventLog})
    if (!ReadRecords(*l_Table, QString(), tmSilent)) return false;
  return true;
}
}  // namespace
int main(int argc, char** argv) {
  QApplication l_App(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "Usage: varnok_screenshots OUTPUT_FOLDER\n");
    return 2;
  }
  const QString l_Output = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
  const QString l_Shipped = QApplication::applicationDirPath() + QStringLiteral("/../../bin");
  QTemporaryDir l_Home;
  if (!QDir().mkpath(l_Output) || !l_Home.isValid() ||
      !CopyFolder(l_Shipped + QStringLiteral("/Localization"), l_Home.filePath(QStringLiteral("Localization"))) ||
      !CopyFolder(l_Shipped + QStringLiteral("/Resources"), l_Home.filePath(QStringLiteral("Resources")))) {
    std::fprintf(stderr, "varnok_screenshots: cannot prepare the scratch folder (build VarnokPro first)\n");
    return 1;
  }

  // The demo module behind the emulator's relay server.
  auto l_Module = std::make_shared<TModuleSim>();
  QString l_Error;
  TRelayServer l_Server;
  if (!l_Module->LoadJson(QStringLiteral(VARNOK_DEMO_JSON), &l_Error) ||
      !l_Server.LoadJson(l_Module->Section(QStringLiteral("relay")), &l_Error)) {
    std::fprintf(stderr, "varnok_screenshots: demo module: %s\n", qPrintable(l_Error));
    return 1;
  }
  l_Server.AddModule(l_Module->UID(), l_Module);
  if (!l_Server.Start(0, &l_Error)) {
    std::fprintf(stderr, "varnok_screenshots: relay server: %s\n", qPrintable(l_Error));
    return 1;
  }

  qputenv(TProgramPaths::HomeVariable, l_Home.path().toLocal8Bit());
  {
    TIniFile l_Ini(TProgramPaths::SettingsFile());
    const QList<std::tuple<const char*, const char*, QString>> l_Values = {
        {"UI", "MultiLanguage", QStringLiteral("1")},
        {"UI", "Language", QString::number(TTranslation::DefaultLanguage)},
        {"UI", "CanHideLeftPanel", QStringLiteral("1")},
        {"Connection", "Address", QStringLiteral("127.0.0.1")},
        {"Connection", "Port", QString::number(l_Server.Port())},
        {"Connection", "Device", l_Module->UID()}};
    for (const auto& [l_Section, l_Key, l_Value] : l_Values)
      l_Ini.WriteString(QString::fromLatin1(l_Section), QString::fromLatin1(l_Key), l_Value);
    QString l_WriteError;
    if (!l_Ini.UpdateFile(&l_WriteError)) {
      std::fprintf(stderr, "varnok_screenshots: %s\n", qPrintable(l_WriteError));
      return 1;
    }
  }

  // The program's start-up order: link objects, window, data module, dialogs.
  g_TCPClient = new TTCPClient();
  g_TCPConnectionManager = new TTCPConnectionManager();
  TTheme::Apply(QString::fromLatin1(TTheme::DefaultTheme));
  TShooter l_Shooter(l_Output);
  {
    TfrmMain l_Main;
    TWidgetUserInterface l_UserInterface(&l_Main);
    l_UserInterface.Install();
    TextBuffer();
    TdmMain l_DataModule;
    l_Main.ConnectDataModule(l_DataModule);
    l_DataModule.DataModuleCreate();
    const TDialogs l_Dialogs = CreateDialogs(l_Main, l_UserInterface);
    l_Main.DoAfterCreated();
    l_Main.show();
    l_Main.DoAfterShow();

    TStatusPage& l_Status = *l_Main.StatusPage();
    if (!ConnectAsUser(l_Main, *l_Dialogs.Password)) {
      l_Shooter.Fail("the demo login did not succeed");
    } else {
      SelectPage(l_Main, mpDeviceStatus);
      l_Status.ReadButton()->click();
      if (!WaitUntil([&] { return !l_Status.SignalText(QStringLiteral("GSM_RF")).isEmpty(); }))
        l_Shooter.Fail("the module sent no status");
      // The holidays and the customised texts as the pages' read commands will read them.
      if (!ReadRecords(QStringLiteral("HOL"), QStringLiteral("${date}&c$''"), tmSilent))
        l_Shooter.Fail("the holidays were not read");
      if (!ReadRecords(QStringLiteral("TRANSL"), QStringLiteral("${key}&c$''"), tmSilent))
        l_Shooter.Fail("the customised texts were not read");
      // The installer settings and the global rule as the demo module holds them.
      if (!TranferDeviceParameters(TTRead, tmDeviceParams)) l_Shooter.Fail("the installer settings were not read");
      // A global rule, so the administrator page shows its period too.
      QComboBox* l_Rule = static_cast<TAdminPage*>(l_Main.PageController(mpAdminFunctions))->RuleBox();
      l_Rule->setCurrentIndex(l_Rule->count() - 1);
    }
    // The relay carries no system log: the lines come from the emulator's own line
    // builder, taken the way the system-log slot's lines are.
    for (const auto& [l_Tag, l_Message] : {std::pair{"GSM", "registered, home network"}, {"NET", "APN attached"},
                                           {"REL", "relay session opened"}, {"IN", "IN1 changed to active"},
                                           {"OUT", "OUT1 pulse 2 s"}}) {
      TSystemLogLine l_Line;
      const QString l_Text = QString::fromUtf8(l_Module->SystemLogLine(QString::fromLatin1(l_Tag), QString::fromLatin1(l_Message)));
      if (!ParseSystemLogLine(QLatin1Char('\n') + l_Text.trimmed(), &l_Line)) continue;
      l_DataModule.mdSystemLog.Append();
      l_DataModule.SystemLog.TAG.SetAsString(l_Line.m_Tag);
      l_DataModule.SystemLog.TIME.SetAsString(l_Line.m_Time);
      l_DataModule.SystemLog.MESSAGE.SetAsString(l_Line.m_Message);
      l_DataModule.mdSystemLog.Post();
    }
    // The calendar opens on the demo module's holidays.
    auto* l_Holidays = static_cast<THolidaysPage*>(l_Main.PageController(mpHolidays));
    l_Holidays->Calendar()->SetFirstMonth(QDate(2026, 11, 1));
    l_Holidays->Calendar()->SetSelectedDate(QDate(2026, 12, 24));
    // One taken off and one added, so the three colours show.
    l_Holidays->ToggleDay(QDate(2026, 12, 26));
    l_Holidays->ToggleDay(QDate(2027, 1, 6));

    struct TShot {
      int Language;
      const char* Theme;
      int Page;
      const char* File;
    };
    const TShot l_Shots[] = {
        {TTranslation::DefaultLanguage, TTheme::DefaultTheme, mpConnection, "main-hu.png"},
        {TTranslation::EnglishLanguage, TTheme::DefaultTheme, mpConnection, "main-en.png"},
        {TTranslation::DefaultLanguage, TTheme::DarkTheme, mpConnection, "main-hu-dark.png"},
        {TTranslation::EnglishLanguage, TTheme::DarkTheme, mpConnection, "main-en-dark.png"},
        {TTranslation::DefaultLanguage, TTheme::DefaultTheme, mpDeviceStatus, "status-hu.png"},
        {TTranslation::EnglishLanguage, TTheme::DefaultTheme, mpDeviceStatus, "status-en.png"},
        {TTranslation::DefaultLanguage, TTheme::DarkTheme, mpDeviceStatus, "status-hu-dark.png"},
        {TTranslation::EnglishLanguage, TTheme::DarkTheme, mpDeviceStatus, "status-en-dark.png"},
        {TTranslation::DefaultLanguage, TTheme::DefaultTheme, mpCustomization, "customization-hu.png"},
        {TTranslation::EnglishLanguage, TTheme::DefaultTheme, mpCustomization, "customization-en.png"},
        {TTranslation::DefaultLanguage, TTheme::DarkTheme, mpCustomization, "customization-hu-dark.png"},
        {TTranslation::EnglishLanguage, TTheme::DarkTheme, mpCustomization, "customization-en-dark.png"},
        {TTranslation::DefaultLanguage, TTheme::DefaultTheme, mpHolidays, "holidays-hu.png"},
        {TTranslation::EnglishLanguage, TTheme::DefaultTheme, mpHolidays, "holidays-en.png"},
        {TTranslation::DefaultLanguage, TTheme::DarkTheme, mpHolidays, "holidays-hu-dark.png"},
        {TTranslation::EnglishLanguage, TTheme::DarkTheme, mpHolidays, "holidays-en-dark.png"},
        {TTranslation::DefaultLanguage, TTheme::DefaultTheme, mpDeviceSettings, "settings-hu.png"},
        {TTranslation::EnglishLanguage, TTheme::DefaultTheme, mpDeviceSettings, "settings-en.png"},
        {TTranslation::DefaultLanguage, TTheme::DarkTheme, mpDeviceSettings, "settings-hu-dark.png"},
        {TTranslation::EnglishLanguage, TTheme::DarkTheme, mpDeviceSettings, "settings-en-dark.png"},
        {TTranslation::DefaultLanguage, TTheme::DefaultTheme, mpAdminFunctions, "admin-hu.png"},
        {TTranslation::EnglishLanguage, TTheme::DefaultTheme, mpAdminFunctions, "admin-en.png"},
        {TTranslation::DefaultLanguage, TTheme::DarkTheme, mpAdminFunctions, "admin-hu-dark.png"},
        {TTranslation::EnglishLanguage, TTheme::DarkTheme, mpAdminFunctions, "admin-en-dark.png"},
    };
    const QString l_Scale = qEnvironmentVariable("QT_SCALE_FACTOR");
    const bool l_Scaled = !l_Scale.isEmpty() && l_Scale != QLatin1String("1");
    if (!ReadGridTables()) l_Shooter.Fail("the grid tables could not be read");
    const TShot l_GridShots[] = {
        {TTranslation::DefaultLanguage, TTheme::DefaultTheme, mpEventLog, "events-hu.png"},
        {TTranslation::EnglishLanguage, TTheme::DarkTheme, mpEventLog, "events-en-dark.png"},
        {TTranslation::DefaultLanguage, TTheme::DefaultTheme, mpTimers, "timers-hu.png"},
        {TTranslation::EnglishLanguage, TTheme::DarkTheme, mpTimers, "timers-en-dark.png"},
        {TTranslation::DefaultLanguage, TTheme::DefaultTheme, mpShemas, "shemas-hu.png"},
        {TTranslation::EnglishLanguage, TTheme::DarkTheme, mpShemas, "shemas-en-dark.png"},
        {TTranslation::DefaultLanguage, TTheme::DefaultTheme, mpUsers, "users-hu.png"},
        {TTranslation::EnglishLanguage, TTheme::DefaultTheme, mpUsers, "users-en.png"},
        {TTranslation::DefaultLanguage, TTheme::DarkTheme, mpUsers, "users-hu-dark.png"},
        {TTranslation::EnglishLanguage, TTheme::DarkTheme, mpUsers, "users-en-dark.png"},
    };
    if (l_Scaled) {
      SelectPage(l_Main, mpUsers);
      const QByteArray l_Suffix = "hu-" + QByteArray::number(qRound(l_Scale.toDouble() * 100));
      l_Shooter.Window(l_Main, ("users-" + l_Suffix + ".png").constData());
      // The record dialogs at that scale too.
      ShootUserDialogs(l_Shooter, l_Main, l_Dialogs, l_Suffix.constData());
      ShootCommonDialogs(l_Shooter, l_Main, l_Dialogs, l_DataModule, l_Suffix.constData());
    } else {
      for (const TShot& l_Shot : l_GridShots) {
        SelectLanguage(l_Main, l_Shot.Language);
        SelectTheme(l_Main, l_Shot.Theme);
        SelectPage(l_Main, l_Shot.Page);
        l_Shooter.Window(l_Main, l_Shot.File);
      }
      for (const TShot& l_Shot : l_Shots) {
        SelectLanguage(l_Main, l_Shot.Language);
        SelectTheme(l_Main, l_Shot.Theme);
        SelectPage(l_Main, l_Shot.Page);
        l_Shooter.Window(l_Main, l_Shot.File);
      }

      // The lower part of the installer settings: inputs, e-mail report, further settings.
      SelectLanguage(l_Main, TTranslation::DefaultLanguage);
      SelectTheme(l_Main, TTheme::DefaultTheme);
      SelectPage(l_Main, mpDeviceSettings);
      if (auto* l_Scroll = l_Main.Pages()->widget(mpDeviceSettings)->findChild<QScrollArea*>()) {
        l_Scroll->verticalScrollBar()->setValue(l_Scroll->verticalScrollBar()->maximum());
        l_Shooter.Window(l_Main, "settings-lower-hu.png");
        SelectTheme(l_Main, TTheme::DarkTheme);
        SelectLanguage(l_Main, TTranslation::EnglishLanguage);
        l_Shooter.Window(l_Main, "settings-lower-en-dark.png");
        l_Scroll->verticalScrollBar()->setValue(0);
      }

      // A small window: the page keeps its size and scrolls.
      SelectLanguage(l_Main, TTranslation::DefaultLanguage);
      SelectTheme(l_Main, TTheme::DefaultTheme);
      SelectPage(l_Main, mpDeviceStatus);
      const QSize l_Designed = l_Main.size();
      l_Main.resize(c_SmallWidth, c_SmallHeight);
      l_Shooter.Window(l_Main, "small-hu.png");
      l_Main.resize(l_Designed);

      // "További részletek" on the status page.
      l_Main.MoreHelpButton()->click();
      Settle();
      l_Shooter.Save(l_Dialogs.MoreHelp->grab(), "more-help-hu.png");
      l_Dialogs.MoreHelp->close();

      ShootBackupAndAbout(l_Shooter, l_Main, l_Dialogs);

      SelectPage(l_Main, mpDeviceStatus);
      ShootTransferDialogs(l_Shooter, l_Main, l_Dialogs, "hu");
      ShootUserDialogs(l_Shooter, l_Main, l_Dialogs, "hu");
      ShootContextMenus(l_Shooter, l_Main, "hu");
      SelectLanguage(l_Main, TTranslation::EnglishLanguage);
      SelectTheme(l_Main, TTheme::DarkTheme);
      ShootTransferDialogs(l_Shooter, l_Main, l_Dialogs, "en-dark");
      ShootUserDialogs(l_Shooter, l_Main, l_Dialogs, "en-dark");
      ShootContextMenus(l_Shooter, l_Main, "en-dark");
      ShootCommonDialogs(l_Shooter, l_Main, l_Dialogs, l_DataModule, "en-dark");
      SelectLanguage(l_Main, TTranslation::DefaultLanguage);
      SelectTheme(l_Main, TTheme::DefaultTheme);
      ShootCommonDialogs(l_Shooter, l_Main, l_Dialogs, l_DataModule, "hu");
      SelectTheme(l_Main, TTheme::DefaultTheme);

      // The relay goes away: the connecting window tells why, the status greys.
      SelectLanguage(l_Main, TTranslation::EnglishLanguage);
      l_Server.Stop();
      TfrmTCPConnectingDlg& l_Connecting = *l_Dialogs.Connecting;
      // Up, greyed, and a refused attempt counted in the window's own refresh.
      if (!WaitUntil([&] {
            return l_Connecting.isVisible() && l_Status.IsOutOfDate() &&
                   g_TCPClient->GetConnectAttempts().LastFailure == TConnectAttempts::afRefused &&
                   l_Connecting.AttemptsText().count(QLatin1Char('\n')) == 2;
          }))
        l_Shooter.Fail("no connecting window after the relay went away");
      l_Shooter.Window(l_Main, "reconnecting-en.png", {&l_Connecting});
    }

    // The supervisor's thread may call into the windows until it has stopped.
    g_TCPConnectionManager->Stop();
    l_Main.close();
  }
  delete g_TCPConnectionManager;
  g_TCPConnectionManager = nullptr;
  g_TCPClient->Stop();
  delete g_TCPClient;
  g_TCPClient = nullptr;
  return l_Shooter.Failures() == 0 ? 0 : 1;
}
