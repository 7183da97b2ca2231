// Renders the application icon's SVG into the PNG sizes of the icon theme at build time,
// so only the SVG is kept in the sources.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

namespace {
enum TExit { reSuccess = 0, reFailed = 1, reUsage = 2 };
constexpr int c_MaxSize = 1024;
}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: varnok_icon_render SVG SIZE PNG\n", stderr);
    return reUsage;
  }
  // The offscreen platform: the build needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication l_App(argc, argv);
  bool l_SizeOk = false;
  const int l_Size = QString::fromLocal8Bit(argv[2]).toInt(&l_SizeOk);
  if (!l_SizeOk || l_Size <= 0 || l_Size > c_MaxSize) {
    std::fprintf(stderr, "varnok_icon_render: bad size %s\n", argv[2]);
    return reUsage;
  }
  QSvgRenderer l_Renderer(QString::fromLocal8Bit(argv[1]));
  if (!l_Renderer.isValid()) {
    std::fprintf(stderr, "varnok_icon_render: cannot read %s\n", argv[1]);
    return reFailed;
  }
  QImage l_Image(l_Size, l_Size, QImage::Format_ARGB32_Premultiplied);
  l_Image.fill(Qt::transparent);
  {
    QPainter l_Painter(&l_Image);
    l_Painter.setRenderHint(QPainter::Antialiasing);
    l_Renderer.render(&l_Painter);
  }
  if (!l_Image.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
    std::fprintf(stderr, "varnok_icon_render: cannot write %s\n", argv[3]);
    return reFailed;
  }
  return reSuccess;
}
