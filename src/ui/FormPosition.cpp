#include "ui/FormPosition.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "model/SettingsFile.h"

namespace {

const QString c_Top = QStringLiteral("Top");
const QString c_Left = QStringLiteral("Left");
const QString c_Height = QStringLiteral("Height");
const QString c_Width = QStringLiteral("Width");
const QString c_Maximized = QStringLiteral("Maximized");
// Stored numbers beyond this are nonsense; bounding them keeps the arithmetic in range.
constexpr int c_Farthest = 1 << 24;

// The screen showing most of _Bounds, or the window's own screen when none shows any.
const QScreen* ScreenFor(const QRect& _Bounds, const QWidget* _Form) {
  const QScreen* l_Best = nullptr;
  qint64 l_BestArea = 0;
  for (const QScreen* l_Screen : QGuiApplication::screens()) {
    const QRect l_Shown = l_Screen->availableGeometry().intersected(_Bounds);
    const qint64 l_Area = static_cast<qint64>(l_Shown.width()) * l_Shown.height();
    if (l_Area > l_BestArea) {
      l_Best = l_Screen;
      l_BestArea = l_Area;
    }
  }
  if (l_Best != nullptr) return l_Best;
  return _Form->screen() != nullptr ? _Form->screen() : QGuiApplication::primaryScreen();
}

// Stored bounds brought onto the available area of a screen: no larger than it, and
// wholly on it. A window far larger than the screen cannot even be painted, and one
// off every screen cannot be reached.
QRect FitToScreen(int _Left, int _Top, int _Width, int _Height, const QWidget* _Form) {
  const QRect l_Stored(std::clamp(_Left, -c_Farthest, c_Farthest), std::clamp(_Top, -c_Farthest, c_Farthest),
                       std::min(_Width, c_Farthest), std::min(_Height, c_Farthest));
  const QScreen* l_Screen = ScreenFor(l_Stored, _Form);
  if (l_Screen == nullptr) return l_Stored;
  // The frame around the client area, as far as the window knows it yet.
  const QRect l_Client = _Form->geometry();
  const QRect l_Frame = _Form->frameGeometry();
  const QMargins l_Margins(l_Client.left() - l_Frame.left(), l_Client.top() - l_Frame.top(),
                           l_Frame.right() - l_Client.right(), l_Frame.bottom() - l_Client.bottom());
  QRect l_Area = l_Screen->availableGeometry().marginsRemoved(l_Margins);
  if (l_Area.isEmpty()) l_Area = l_Screen->availableGeometry();
  // A window that cannot be made that small starts at the area's top left corner.
  const QSize l_Size = l_Stored.size().boundedTo(l_Area.size()).expandedTo(_Form->minimumSize());
  const int l_Left =
      std::clamp(l_Stored.left(), l_Area.left(), std::max(l_Area.left(), l_Area.left() + l_Area.width() - l_Size.width()));
  const int l_Top =
      std::clamp(l_Stored.top(), l_Area.top(), std::max(l_Area.top(), l_Area.top() + l_Area.height() - l_Size.height()));
  return QRect(QPoint(l_Left, l_Top), l_Size);
}

}  // namespace

void CentreForm(QWidget* _Form) {
  if (_Form == nullptr) return;
  const QWidget* l_Owner = _Form->parentWidget() ? _Form->parentWidget()->window() : nullptr;
  QRect l_Area;
  if (l_Owner != nullptr && l_Owner != _Form) {
    l_Area = l_Owner->geometry();
  } else {
    const QScreen* l_Screen = _Form->screen() ? _Form->screen() : QGuiApplication::primaryScreen();
    if (l_Screen != nullptr) l_Area = l_Screen->availableGeometry();
  }
  if (!l_Area.isValid()) return;
  QRect l_Bounds(QPoint(0, 0), _Form->size());
  l_Bounds.moveCenter(l_Area.center());
  _Form->setGeometry(l_Bounds);
}

void SaveFormPosition(QWidget* _Form, const QString& _Section, bool _Loaded) {
  if (_Form == nullptr || !_Loaded) return;
  TSettingsFile l_File;
  if (!l_File.Exists()) return;
  TSettingsFile::TValues l_Values;
  if (!(_Form->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))) {
    const QRect l_Bounds = _Form->geometry();
    l_Values = {{c_Top, QString::number(l_Bounds.top())},
                {c_Left, QString::number(l_Bounds.left())},
                {c_Height, QString::number(l_Bounds.height())},
                {c_Width, QString::number(l_Bounds.width())}};
  }
  l_Values.append({c_Maximized, _Form->isMaximized() ? QStringLiteral("1") : QStringLiteral("0")});
  l_File.Write(_Section, l_Values, QStringLiteral("SaveFormPosition # Failed"));
}

void LoadFormPosition(QWidget* _Form, const QString& _Section) {
  if (_Form == nullptr) return;
  const TSettingsFile l_File;
  if (!l_File.Exists()) return;
  l_File.ReportReadError(QStringLiteral("LoadFormPosition # Failed"));
  const int l_Top = l_File.Integer(_Section, c_Top, 0);
  const int l_Left = l_File.Integer(_Section, c_Left, 0);
  const int l_Height = l_File.Integer(_Section, c_Height, 0);
  const int l_Width = l_File.Integer(_Section, c_Width, 0);
  const int l_Maximized = l_File.Integer(_Section, c_Maximized, 0);
  if (l_Height <= 0 || l_Width <= 0) {
    CentreForm(_Form);
    return;
  }
  _Form->setGeometry(FitToScreen(l_Left, l_Top, l_Width, l_Height, _Form));
  const Qt::WindowStates l_State = _Form->windowState();
  if (l_Maximized == 1) {
    if (!(l_State & Qt::WindowMaximized)) _Form->setWindowState(l_State | Qt::WindowMaximized);
  } else if (l_State & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) {
    _Form->setWindowState(l_State & ~(Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
  }
}
