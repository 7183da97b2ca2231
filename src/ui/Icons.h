#pragma once
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStyle>
#include <QStringList>
#include <vector>

#include "base/CommonTypes.h"

// Button picture slots, in the order of the picture files under "Resources/Buttons".
enum TButtonIcon {
  biRead, biWrite, biTimeSync, biExport, biPrint, biImport, biNew, biEdit, biDelete, biCancel,
  biYes, biNo, biOk, biSaveFile, biOpenFile, biConnect, biDisconnect, biSendTestEmail, biDrive,
  biDeleteTimers, biDeleteShemas, biDeleteUsers, biDeleteAppIDs, biDeleteHolidays, biDriveOff,
  biBackup, biRestore, biSIM, biButtonCount
};

// Page picture slots ("Resources/Tabs").
enum TTabIcon {
  tiDeviceStatus, tiEventLog, tiSettings, tiTimer, tiTemplates, tiUsers, tiHolidays,
  tiConnection, tiCustomization, tiAdminFunctions, tiTabCount
};

// The program's pictures. Each slot starts with the desktop theme's icon where one fits,
// else our own drawing; a PNG file of the slot's name under "Resources" replaces it.
class TIcons {
public:
  TIcons();

  static const QStringList& ButtonNames();
  static const QStringList& TabNames();
  static const QStringList& StatusNames();

  QIcon Button(int _Slot) const;
  QIcon Tab(int _Slot) const;
  QIcon Status(int _Slot) const;
  QIcon HelpHandle() const { return m_HelpHandle; }
  QPixmap Splash() const { return m_Splash; }
  QPixmap Logo() const { return m_Logo; }
  // The logo to draw on _Background: a logo file as it is, else the built-in one whose
  // lettering stays readable there.
  QPixmap Logo(const QColor& _Background) const;
  QPixmap Password() const { return m_Password; }

  // Replaces every slot whose file exists below _ResourcesFolder; returns how many.
  int LoadFiles(const QString& _ResourcesFolder);
  // One picture alone ("Logos/Main.png", "Logos/Splash.png"); false when the file is
  // missing or unreadable.
  bool LoadLogo(const QString& _ResourcesFolder);
  bool LoadSplash(const QString& _ResourcesFolder);

private:
  std::vector<QIcon> m_Buttons;
  std::vector<QIcon> m_Tabs;
  std::vector<QIcon> m_Statuses;
  QIcon m_HelpHandle;
  QPixmap m_Splash;
  QPixmap m_Logo;
  QPixmap m_LogoOnDark;
  bool m_LogoFromFile = false;
  QPixmap m_Password;
};

// The program's one picture set, built on first use (needs a QGuiApplication).
TIcons& Icons();

// A dialog's picture: the PNG file under "Resources" when it exists and loads, else the
// style's built-in picture of that kind.
QPixmap ResourcePicture(const QWidget* _Owner, const QString& _ResourceFile, QStyle::StandardPixmap _BuiltIn,
                        int _Size = 48);
// The same with one of the program's own pictures as the built-in one.
QPixmap ResourcePicture(const QString& _ResourceFile, const QIcon& _BuiltIn, int _Size = 48);
