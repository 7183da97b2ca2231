// Writes PNG screenshots of the main window in Hungarian and English, in the default
// and the dark theme, into the folder given as the only argument.
//
// It runs the program's own start-up of the main window and data module in a scratch
// portable folder (VARNOK_HOME) whose settings file switches the language list on, and
// switches language and theme through the window's own selectors.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>

#include "base/IniFile.h"
#include "base/ProgramPaths.h"
#include "model/MainDM.h"
#include "model/TextBuffer.h"
#include "ui/Main.h"
#include "ui/Theme.h"

namespace {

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

void Select(QComboBox* _Box, const QVariant& _Data, bool _ByText) {
  const int l_Index = _ByText ? _Box->findText(_Data.toString()) : _Box->findData(_Data);
  if (l_Index >= 0) _Box->setCurrentIndex(l_Index);
}

bool Shoot(TfrmMain& _Main, const QString& _Path) {
  for (int l_Round = 0; l_Round < 5; ++l_Round) QApplication::processEvents();
  return _Main.grab().save(_Path, "PNG");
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
  qputenv(TProgramPaths::HomeVariable, l_Home.path().toLocal8Bit());
  {
    TIniFile l_Ini(TProgramPaths::SettingsFile());
    l_Ini.WriteString(QStringLiteral("UI"), QStringLiteral("MultiLanguage"), QStringLiteral("1"));
    l_Ini.WriteString(QStringLiteral("UI"), QStringLiteral("Language"), QStringLiteral("1038"));
    QString l_Error;
    if (!l_Ini.UpdateFile(&l_Error)) {
      std::fprintf(stderr, "varnok_screenshots: %s\n", qPrintable(l_Error));
      return 1;
    }
  }

  TTheme::Apply(QString::fromLatin1(TTheme::DefaultTheme));
  TfrmMain l_Main;
  TextBuffer();
  TdmMain l_DataModule;
  l_Main.ConnectDataModule(l_DataModule);
  l_DataModule.DataModuleCreate();
  l_Main.DoAfterCreated();
  l_Main.show();
  l_Main.DoAfterShow();

  struct TShot {
    int Language;
    const char* Theme;
    const char* File;
  };
  const TShot l_Shots[] = {{1038, TTheme::DefaultTheme, "main-hu.png"},
                           {1033, TTheme::DefaultTheme, "main-en.png"},
                           {1038, TTheme::DarkTheme, "main-hu-dark.png"},
                           {1033, TTheme::DarkTheme, "main-en-dark.png"}};
  int l_Failures = 0;
  for (const TShot& l_Shot : l_Shots) {
    Select(l_Main.LanguageSelector(), l_Shot.Language, false);
    Select(l_Main.ThemeSelector(), QString::fromLatin1(l_Shot.Theme), true);
    const QString l_Path = l_Output + QLatin1Char('/') + QString::fromLatin1(l_Shot.File);
    if (Shoot(l_Main, l_Path)) {
      std::printf("%s\n", qPrintable(l_Path));
    } else {
      std::fprintf(stderr, "varnok_screenshots: cannot write %s\n", qPrintable(l_Path));
      ++l_Failures;
    }
  }
  l_Main.close();
  return l_Failures == 0 ? 0 : 1;
}
