#pragma once
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "base/ProgramPaths.h"
#include "support/TempDir.h"
#include "support/WaitFor.h"

// Points the program's folders at _Home (the portable layout) and puts both translation
// files of the checkout into its Localization folder.
inline void PrepareHome(const TTempDir& _Home) {
  const QString l_Source = QStringLiteral(VARNOK_SOURCE_DIR "/resources/Localization");
  qputenv(TProgramPaths::HomeVariable, _Home.Path().toLocal8Bit());
  QDir().mkpath(TProgramPaths::LocalizationFolder());
  for (const char* l_File : {"1038.lng", "1033.lng"})
    ASSERT_TRUE(QFile::copy(l_Source + QLatin1Char('/') + QLatin1String(l_File),
                            TProgramPaths::LocalizationFolder() + QLatin1Char('/') + QLatin1String(l_File)));
}

// Acts on a modal window from inside its own event loop: polls every 10 ms until
// _Ready holds, then runs _Act once. Gives up after a generous time so a broken test
// fails instead of hanging; _GiveUp then gets the modal window out of the way.
inline void WhenReady(std::function<bool()> _Ready, std::function<void()> _Act,
                      std::function<void()> _GiveUp = {}) {
  auto* l_Timer = new QTimer(qApp);
  auto l_Clock = std::make_shared<QElapsedTimer>();
  l_Clock->start();
  l_Timer->setInterval(10);
  QObject::connect(l_Timer, &QTimer::timeout, l_Timer, [=] {
    if (_Ready()) {
      l_Timer->stop();
      l_Timer->deleteLater();
      _Act();
    } else if (l_Clock->elapsed() > 30000) {
      l_Timer->stop();
      l_Timer->deleteLater();
      ADD_FAILURE() << "the awaited window never appeared";
      if (_GiveUp) _GiveUp();
    }
  });
  l_Timer->start();
}
