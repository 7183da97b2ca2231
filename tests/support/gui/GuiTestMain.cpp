#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  // Test discovery runs this program at build time, outside CTest's environment. The
  // offscreen platform's own screen (800×800) is narrower than the main window, whose
  // restored bounds are kept on the screen: the tests get a common desktop's size.
  const QByteArray l_Platform = qgetenv("QT_QPA_PLATFORM");
  if (l_Platform.isEmpty() || l_Platform == "offscreen")
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" VARNOK_OFFSCREEN_SCREEN);
  QApplication l_App(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
