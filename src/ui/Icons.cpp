/*
 * Builds the program's single picture set. Each button, tab and status slot is filled in the order
 * of its name list: from the desktop theme where a theme name is mapped, else from the compiled-in
 * SVG. LoadFiles then overwrites the slots whose PNG file exists under a resources folder. Logos
 * and the splash are SVGs rendered at fixed sizes, and a logo file disables the dark-background
 * variant. Every file read goes through LoadPicture, which passes a size limit to ReadRegularFile.
 */
#include "ui/Icons.h"

#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include "base/ProgramPaths.h"
#include "base/RegularFile.h"
#include <QHash>

// This stays at file scope because Q_INIT_RESOURCE cannot be used inside a namespace. The
// constructor calls it before any ":/icons" path is read.
static void InitIconResources() { Q_INIT_RESOURCE(Icons); }

namespace {

// Freedesktop names that mean the same as our drawings; slots without one keep ours.
const QHash<QString, QString>& ThemeNames() {
  static const QHash<QString, QString> l_Names{
      {QStringLiteral("Print"), QStringLiteral("document-print")},
      {QStringLiteral("New"), QStringLiteral("document-new")},
      {QStringLiteral("Delete"), QStringLiteral("edit-delete")},
      {QStringLiteral("Cancel"), QStringLiteral("process-stop")},
      {QStringLiteral("SaveFile"), QStringLiteral("document-save")},
      {QStringLiteral("OpenFile"), QStringLiteral("document-open")},
      {QStringLiteral("SendTestEmail"), QStringLiteral("mail-send")},
  };
  return l_Names;
}

QIcon BuiltIn(const QString& _Folder, const QString& _Name) {
  const QIcon l_Own(QStringLiteral(":/icons/%1/%2.svg").arg(_Folder, _Name));
  // Only the Buttons folder uses theme names; tabs and statuses always keep their own drawing.
  const QString l_Theme = ThemeNames().value(_Folder == QLatin1String("Buttons") ? _Name : QString());
  // fromTheme falls back to our drawing when the theme lacks the name.
  return l_Theme.isEmpty() ? l_Own : QIcon::fromTheme(l_Theme, l_Own);
}

// The SVG is rendered once at the given pixel size.
QPixmap Drawing(const QString& _Path, const QSize& _Size) { return QIcon(_Path).pixmap(_Size); }

// A picture file, or a null pixmap when it is missing, unreadable or no regular file.
QPixmap LoadPicture(const QString& _Path) {
  constexpr qint64 l_MaxSize = 16 * 1024 * 1024;
  QByteArray l_Data;
  QPixmap l_Picture;
  // loadFromData detects the format from the bytes; on failure the pixmap stays null.
  if (QFileInfo::exists(_Path) && ReadRegularFile(_Path, l_MaxSize, l_Data)) l_Picture.loadFromData(l_Data);
  return l_Picture;
}

QPixmap PictureFile(const QString& _Folder, const QString& _Relative) {
  return LoadPicture(_Folder + QLatin1Char('/') + _Relative);
}

int ReplaceSlots(std::vector<QIcon>& _Slots, const QStringList& _Names, const QString& _Folder,
                 const QString& _Sub) {
  int l_Count = 0;
  for (int l_Slot = 0; l_Slot < _Names.size(); ++l_Slot) {
    // The file for a slot is the slot's name plus ".png", for example Buttons/Read.png for slot 0.
    const QPixmap l_Picture = PictureFile(_Folder, _Sub + QLatin1Char('/') + _Names[l_Slot] + QStringLiteral(".png"));
    if (l_Picture.isNull()) continue;
    // _Slots must be at least as long as _Names; the constructor puts one entry per name.
    _Slots[l_Slot] = QIcon(l_Picture);
    ++l_Count;
  }
  return l_Count;
}

}  // namespace

TIcons::TIcons() {
  InitIconResources();
  // The slots follow the name lists, which TButtonIcon and TTabIcon index, so each list's order
  // has to match its enum's order.
  for (const QString& l_Name : ButtonNames()) m_Buttons.push_back(BuiltIn(QStringLiteral("Buttons"), l_Name));
  for (const QString& l_Name : TabNames()) m_Tabs.push_back(BuiltIn(QStringLiteral("Tabs"), l_Name));
  for (const QString& l_Name : StatusNames()) m_Statuses.push_back(BuiltIn(QStringLiteral("Statuses"), l_Name));
  // The help handle has no theme name and always starts from our SVG.
  m_HelpHandle = QIcon(QStringLiteral(":/icons/Buttons/Help.svg"));
  m_Splash = Drawing(QStringLiteral(":/icons/Logos/Splash.svg"), QSize(500, 445));
  m_Logo = Drawing(QStringLiteral(":/icons/Logos/Main.svg"), QSize(262, 72));
  m_LogoOnDark = Drawing(QStringLiteral(":/icons/Logos/MainDark.svg"), QSize(262, 72));
  m_Password = Drawing(QStringLiteral(":/icons/Images/Password.svg"), QSize(48, 48));
}

const QStringList& TIcons::ButtonNames() {
  static const QStringList l_Names{
      "Read",       "Write",         "TimeSync",     "Export",       "Print",         "Import",
      "New",        "Edit",          "Delete",       "Cancel",       "Yes",           "No",
      "Ok",         "SaveFile",      "OpenFile",     "Connect",      "Disconnect",    "SendTestEmail",
      "Drive",      "DeleteTimers",  "DeleteShemas", "DeleteUsers",  "DeleteAppIDs",  "DeleteHolidays",
      "DriveOff",   "Backup",        "Restore",      "SIM"};
  return l_Names;
}

const QStringList& TIcons::TabNames() {
  static const QStringList l_Names{"DeviceStatus", "EventLog", "Settings",      "Timer",         "Templates",
                                   "Users",        "Holidays", "Connection",    "Customization", "AdminFunctions"};
  return l_Names;
}

const QStringList& TIcons::StatusNames() {
  static const QStringList l_Names{"USBGrey", "USBGreen", "InternetGrey", "InternetGreen"};
  return l_Names;
}

QIcon TIcons::Button(int _Slot) const {
  // An out-of-range slot gives a null icon.
  return _Slot >= 0 && _Slot < static_cast<int>(m_Buttons.size()) ? m_Buttons[_Slot] : QIcon();
}

QIcon TIcons::Tab(int _Slot) const {
  return _Slot >= 0 && _Slot < static_cast<int>(m_Tabs.size()) ? m_Tabs[_Slot] : QIcon();
}

QIcon TIcons::Status(int _Slot) const {
  return _Slot >= 0 && _Slot < static_cast<int>(m_Statuses.size()) ? m_Statuses[_Slot] : QIcon();
}

int TIcons::LoadFiles(const QString& _ResourcesFolder) {
  // The count adds the replaced slots and each single picture that loaded.
  int l_Count = ReplaceSlots(m_Buttons, ButtonNames(), _ResourcesFolder, QStringLiteral("Buttons"));
  l_Count += ReplaceSlots(m_Tabs, TabNames(), _ResourcesFolder, QStringLiteral("Tabs"));
  l_Count += ReplaceSlots(m_Statuses, StatusNames(), _ResourcesFolder, QStringLiteral("Statuses"));
  const QPixmap l_Handle = PictureFile(_ResourcesFolder, QStringLiteral("Buttons/Help.png"));
  if (!l_Handle.isNull()) {
    m_HelpHandle = QIcon(l_Handle);
    ++l_Count;
  }
  if (LoadSplash(_ResourcesFolder)) ++l_Count;
  const QPixmap l_Password = PictureFile(_ResourcesFolder, QStringLiteral("Images/Password.png"));
  if (!l_Password.isNull()) {
    m_Password = l_Password;
    ++l_Count;
  }
  if (LoadLogo(_ResourcesFolder)) ++l_Count;
  return l_Count;
}

bool TIcons::LoadLogo(const QString& _ResourcesFolder) {
  const QPixmap l_Logo = PictureFile(_ResourcesFolder, QStringLiteral("Logos/Main.png"));
  if (l_Logo.isNull()) return false;
  m_Logo = l_Logo;
  // A logo from a file is used on every background.
  m_LogoFromFile = true;
  return true;
}

QPixmap TIcons::Logo(const QColor& _Background) const {
  if (m_LogoFromFile || !_Background.isValid()) return m_Logo;
  // A lightness below one half counts as dark. Example: a grey of 40, 40, 40 has a lightness of
  // about 0.16 and gets the dark variant.
  return _Background.lightnessF() < 0.5 ? m_LogoOnDark : m_Logo;
}

bool TIcons::LoadSplash(const QString& _ResourcesFolder) {
  const QPixmap l_Splash = PictureFile(_ResourcesFolder, QStringLiteral("Logos/Splash.png"));
  if (l_Splash.isNull()) return false;
  m_Splash = l_Splash;
  return true;
}

TIcons& Icons() {
  // This local static is built on the first call.
  static TIcons l_Icons;
  return l_Icons;
}

QPixmap ResourcePicture(const QWidget* _Owner, const QString& _ResourceFile, QStyle::StandardPixmap _BuiltIn,
                        int _Size) {
  // The file path is resolved through TProgramPaths.
  const QPixmap l_Picture = LoadPicture(TProgramPaths::ResourceFile(_ResourceFile));
  if (!l_Picture.isNull()) return l_Picture;
  // _Owner is dereferenced, so it must not be null; its style supplies the fallback picture.
  return _Owner->style()->standardIcon(_BuiltIn, nullptr, _Owner).pixmap(_Size, _Size);
}

QPixmap ResourcePicture(const QString& _ResourceFile, const QIcon& _BuiltIn, int _Size) {
  const QPixmap l_Picture = LoadPicture(TProgramPaths::ResourceFile(_ResourceFile));
  return l_Picture.isNull() ? _BuiltIn.pixmap(_Size, _Size) : l_Picture;
}
