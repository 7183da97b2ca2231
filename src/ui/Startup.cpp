#include "ui/Startup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSplashScreen>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "base/ProgramPaths.h"
#include "base/Logger.h"
#include "link/HIDConnection.h"
#include "link/TCPClient.h"
#include "link/TCPConnectionManager.h"
#include "model/MainDM.h"
#include "model/TextBuffer.h"
#include "transfer/ModuleRecordTransfer.h"
#include "ui/CommandLine.h"
#include "ui/Dialogs.h"
#include "ui/Icons.h"
#include "ui/Main.h"
#include "ui/Theme.h"
#include "ui/WidgetTransferViews.h"
#include "ui/WidgetUserInterface.h"

namespace {

const char* const c_Title = "Varnok Pro";
// Set by bench/startup_bench: report the start-up once the window is up, then exit.
const char* const c_StartupReportVariable = "VARNOK_STARTUP_REPORT";

// Resident memory of this process in KiB (0 where /proc is missing).
long ResidentKiB() {
  QFile l_Status(QStringLiteral("/proc/self/status"));
  if (!l_Status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& l_Line : l_Status.readAll().split('\n'))
    if (l_Line.startsWith("VmRSS:")) return l_Line.mid(6).trimmed().split(' ').value(0).toLong();
  return 0;
}

void CreateLinkObjects() {
  CreateHIDConnection();
  g_Logger = new TLogger(TProgramPaths::DebugLogsFolder());
  g_TCPClient = new TTCPClient();
  g_TCPConnectionManager = new TTCPConnectionManager();
}

// Each step only for an existing object; nothing here may stop the exit.
void DestroyLinkObjects() {
  try {
    DestroyHIDConnection();
  } catch (...) {
  }
  try {
    if (g_TCPClient != nullptr) {
      g_TCPClient->Stop();
      delete g_TCPClient;
      g_TCPClient = nullptr;
    }
  } catch (...) {
  }
  try {
    if (g_TCPConnectionManager != nullptr) {
      g_TCPConnectionManager->Stop();
      delete g_TCPConnectionManager;
      g_TCPConnectionManager = nullptr;
    }
  } catch (...) {
  }
}

void DestroyLogger() {
  delete g_Logger;
  g_Logger = nullptr;
}

}  // namespace

int RunVarnokPro(int& _Argc, char** _Argv) {
  QStringList l_Arguments;
  for (int l_Index = 1; l_Index < _Argc; ++l_Index) l_Arguments << QString::fromLocal8Bit(_Argv[l_Index]);
  if (const std::optional<QString> l_Information = InformationOptionText(l_Arguments)) {
    std::fputs(l_Information->toLocal8Bit().constData(), stdout);
    return 0;
  }
  QElapsedTimer l_SinceStart;
  l_SinceStart.start();
  // Qt's network and timer objects of the link need the application object first.
  QApplication l_App(_Argc, _Argv);
  // The title only: the application name (the program file's) names the config folders.
  QApplication::setApplicationDisplayName(QString::fromLatin1(c_Title));
  QApplication::setQuitOnLastWindowClosed(false);
  CreateLinkObjects();
  TTheme::Apply(QString::fromLatin1(TTheme::DefaultTheme));

  Icons().LoadSplash(TProgramPaths::ResourcesFolder());
  auto l_Splash = std::make_unique<QSplashScreen>(Icons().Splash().scaled(500, 445, Qt::KeepAspectRatio,
                                                                          Qt::SmoothTransformation),
                                                  Qt::WindowStaysOnTopHint);
  l_Splash->show();
  l_Splash->repaint();
  QApplication::processEvents();

  int l_Result = 0;
  {
    auto l_Main = std::make_unique<TfrmMain>();
    l_Main->SetClosedHook([] { QApplication::quit(); });
    // Installed before the data module loads the settings, so a settings file that
    // cannot be written is reported in a real message box rather than dropped.
    TWidgetUserInterface l_UserInterface(l_Main.get());
    l_UserInterface.Install();
    TextBuffer();
    auto l_DataModule = std::make_unique<TdmMain>();
    l_Main->ConnectDataModule(*l_DataModule);
    l_DataModule->DataModuleCreate();
    // Imports, restore and the app-ID export reach the module through the record transfers.
    InstallRecordTransfer();

    const TDialogs l_Dialogs = CreateDialogs(*l_Main, l_UserInterface);
    TWidgetTransferViews l_TransferViews(l_Dialogs.DataTransfer);
    l_TransferViews.SetBackupDialog(l_Dialogs.BackupRestore);
    l_TransferViews.Install();

    l_Main->DoAfterCreated();
    l_Main->show();
    l_Splash->finish(l_Main.get());
    l_Splash.reset();
    l_Main->DoAfterShow();

    if (qEnvironmentVariableIsSet(c_StartupReportVariable)) {
      QTimer::singleShot(0, l_Main.get(), [&l_Main, &l_SinceStart] {
        std::printf("shown-ms=%lld rss-kib=%ld\n", static_cast<long long>(l_SinceStart.elapsed()), ResidentKiB());
        std::fflush(stdout);
        l_Main->close();
      });
    }
    l_Result = QApplication::exec();

    // The link's threads may still call into the windows until they have stopped.
    DestroyLinkObjects();
    l_Main.reset();
    l_DataModule.reset();
  }
  DestroyLogger();
  return l_Result;
}
