/*
 * Builds each screenshot from a grab of the main window with the grabs of its visible dialogs
 * painted where they stand, saves it as PNG in the output folder, and counts failed saves and
 * reported failures in m_Failures. WaitUntil and Settle let queued events run before a check or a
 * grab. The Select helpers drive the window's own combo boxes and page bar as a user would.
 */
#include "Shooter.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPainter>
#include <QThread>
#include <cstdio>

#include "ui/Main.h"
#include "ui/MainPages.h"

bool WaitUntil(const std::function<bool()>& _Done, int _TimeoutMs) {
  QElapsedTimer l_Clock;
  l_Clock.start();
  // Polls about every 10 ms, running events between checks.
  while (!_Done()) {
    if (l_Clock.elapsed() > _TimeoutMs) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(10);
  }
  return true;
}

void Settle() {
  for (int l_Round = 0; l_Round < 10; ++l_Round) QApplication::processEvents();
}

void TShooter::Save(const QPixmap& _Picture, const char* _File) {
  const QString l_Path = m_Output + QLatin1Char('/') + QString::fromLatin1(_File);
  if (_Picture.save(l_Path, "PNG")) {
    std::printf("%s\n", qPrintable(l_Path));
  } else {
    std::fprintf(stderr, "varnok_screenshots: cannot write %s\n", qPrintable(l_Path));
    ++m_Failures;
  }
}

void TShooter::Window(TfrmMain& _Main, const char* _File, std::initializer_list<QWidget*> _Dialogs) {
  Settle();
  QPixmap l_Picture = _Main.grab();
  QPainter l_Painter(&l_Picture);
  for (QWidget* l_Dialog : _Dialogs) {
    if (!l_Dialog->isVisible()) continue;
    // The position is an offset from the main window: with the main window at (100, 50) and the
    // dialog at (300, 200), the dialog is drawn at (200, 150).
    const QPoint l_At = l_Dialog->geometry().topLeft() - _Main.geometry().topLeft();
    l_Painter.drawPixmap(l_At, l_Dialog->grab());
    l_Painter.setPen(_Main.palette().color(QPalette::Shadow));
    // Frames the dialog in the palette's shadow colour.
    l_Painter.drawRect(QRect(l_At, l_Dialog->size()).adjusted(-1, -1, 0, 0));
  }
  l_Painter.end();
  Save(l_Picture, _File);
}

void TShooter::Fail(const char* _What) {
  std::fprintf(stderr, "varnok_screenshots: %s\n", _What);
  ++m_Failures;
}

void SelectLanguage(TfrmMain& _Main, int _LocaleId) {
  QComboBox* l_Box = _Main.LanguageSelector();
  l_Box->setCurrentIndex(l_Box->findData(_LocaleId));
}

void SelectPage(TfrmMain& _Main, int _Page) {
  emit _Main.Pages()->Bar()->tabBarClicked(_Page);
  _Main.Pages()->setCurrentIndex(_Page);
}

void SelectTheme(TfrmMain& _Main, const char* _Theme) {
  QComboBox* l_Box = _Main.ThemeSelector();
  l_Box->setCurrentIndex(l_Box->findData(QString::fromLatin1(_Theme)));
}
