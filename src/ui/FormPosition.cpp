/*
 * Saves and restores window geometry in the program's INI settings file, one group per window, and
 * centres a window when no usable size is stored. Values are written as text and read back through
 * ReadInt, so missing or malformed entries become 0. Nothing is read or written unless the
 * settings file already exists, and saving also needs _Loaded to be true.
 */
#include "ui/FormPosition.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>

#include "base/ProgramPaths.h"
#include "base/Logger.h"

namespace {

const QString c_Top = QStringLiteral("Top");
const QString c_Left = QStringLiteral("Left");
const QString c_Height = QStringLiteral("Height");
const QString c_Width = QStringLiteral("Width");
const QString c_Maximized = QStringLiteral("Maximized");

int ReadInt(QSettings& _File, const QString& _Key) {
  bool l_Ok = false;
  const int l_Value = _File.value(_Key).toString().trimmed().toInt(&l_Ok);
  // An absent key or non-numeric text yields 0, which LoadFormPosition treats as no stored size.
  return l_Ok ? l_Value : 0;
}

}  // namespace

void CentreForm(QWidget* _Form) {
  if (_Form == nullptr) return;
  // A form without a parent, or one whose parent's window is the form itself, is centred on its
  // screen instead.
  const QWidget* l_Owner = _Form->parentWidget() ? _Form->parentWidget()->window() : nullptr;
  QRect l_Area;
  if (l_Owner != nullptr && l_Owner != _Form) {
    l_Area = l_Owner->geometry();
  } else {
    const QScreen* l_Screen = _Form->screen() ? _Form->screen() : QGuiApplication::primaryScreen();
    if (l_Screen != nullptr) l_Area = l_Screen->availableGeometry();
  }
  // With neither an owner nor a screen, the form stays where it is.
  if (!l_Area.isValid()) return;
  QRect l_Bounds(QPoint(0, 0), _Form->size());
  l_Bounds.moveCenter(l_Area.center());
  _Form->setGeometry(l_Bounds);
}

void SaveFormPosition(QWidget* _Form, const QString& _Section, bool _Loaded) {
  const QString l_Path = TProgramPaths::SettingsFile();
  if (_Form == nullptr || !_Loaded || !QFileInfo::exists(l_Path)) return;
  QSettings l_File(l_Path, QSettings::IniFormat);
  l_File.beginGroup(_Section);
  const bool l_Maximized = _Form->isMaximized();
  // Bounds are stored only for a normal window, so a maximized window keeps its last normal bounds
  // in the file. The Maximized flag is written in every case.
  if (!(_Form->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))) {
    const QRect l_Bounds = _Form->geometry();
    l_File.setValue(c_Top, QString::number(l_Bounds.top()));
    l_File.setValue(c_Left, QString::number(l_Bounds.left()));
    l_File.setValue(c_Height, QString::number(l_Bounds.height()));
    l_File.setValue(c_Width, QString::number(l_Bounds.width()));
  }
  l_File.setValue(c_Maximized, l_Maximized ? QStringLiteral("1") : QStringLiteral("0"));
  l_File.endGroup();
  l_File.sync();
  // A failed write is only logged; the caller is not told.
  if (l_File.status() != QSettings::NoError)
    Log(ltError, QStringLiteral("SaveFormPosition # Failed"), QStringLiteral("Cannot write %1").arg(l_Path));
}

void LoadFormPosition(QWidget* _Form, const QString& _Section) {
  const QString l_Path = TProgramPaths::SettingsFile();
  if (_Form == nullptr || !QFileInfo::exists(l_Path)) return;
  QSettings l_File(l_Path, QSettings::IniFormat);
  l_File.beginGroup(_Section);
  const int l_Top = ReadInt(l_File, c_Top);
  const int l_Left = ReadInt(l_File, c_Left);
  const int l_Height = ReadInt(l_File, c_Height);
  const int l_Width = ReadInt(l_File, c_Width);
  const int l_Maximized = ReadInt(l_File, c_Maximized);
  l_File.endGroup();
  // A stored size of 0 or less, for example Width 0 from a missing key, centres the form instead
  // and leaves its window state alone.
  if (l_Height <= 0 || l_Width <= 0) {
    CentreForm(_Form);
    return;
  }
  _Form->setGeometry(l_Left, l_Top, l_Width, l_Height);
  const Qt::WindowStates l_State = _Form->windowState();
  if (l_Maximized == 1) {
    if (!(l_State & Qt::WindowMaximized)) _Form->setWindowState(l_State | Qt::WindowMaximized);
  } else if (l_State & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) {
    _Form->setWindowState(l_State & ~(Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
  }
}
