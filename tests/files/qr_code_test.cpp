/*
 * Checks the QR picture generator against libqrencode's own encoding of the same text: one pixel
 * per module, black for dark and white for light, inside a white quiet zone, with finder patterns
 * in three corners. It also checks that the quiet-zone overloads agree, that text which cannot be
 * encoded yields a null picture, and that saved files are scaled to 500 by 500 pixels.
 */
#include <QFile>
#include <QImage>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <qrencode.h>

#include "files/QRCodeGenerator.h"
#include "support/TempDir.h"

namespace {

// Side of a finder pattern, in modules.
constexpr int c_FinderSide = 7;

// The encoder's own matrix for _Text at level L, the modes of its choosing.
std::shared_ptr<QRcode> Reference(const QString& _Text) {
  // Version 0 lets the encoder pick the smallest version that fits, and the last argument makes it
  // case sensitive. QRcode_free is the deleter, and a failed encoding gives an empty pointer.
  return std::shared_ptr<QRcode>(QRcode_encodeString(_Text.toUtf8().constData(), 0, QR_ECLEVEL_L, QR_MODE_8, 1),
                                 QRcode_free);
}

// Only exact black counts as dark, so a grey pixel would read as light; the first test counts such
// pixels separately.
bool Dark(const QImage& _Picture, int _X, int _Y) { return _Picture.pixel(_X, _Y) == qRgb(0, 0, 0); }

// A finder pattern with its corner at module (_X, _Y) of the symbol: dark ring, light ring, dark 3×3 core.
bool IsFinder(const QImage& _Picture, int _X, int _Y) {
  for (int y = 0; y < c_FinderSide; ++y)
    for (int x = 0; x < c_FinderSide; ++x) {
      // The ring index is the distance to the nearest edge: 0 is the outer ring, 1 the light ring,
      // 2 and 3 the core. For x 1, y 3 it is 1, which must be light; for x 3, y 3 it is 3, which
      // must be dark.
      const int l_Ring = std::min({x, y, c_FinderSide - 1 - x, c_FinderSide - 1 - y});
      if (Dark(_Picture, _X + x, _Y + y) != (l_Ring != 1)) return false;
    }
  return true;
}

}  // namespace

TEST(QRCode, PictureHoldsTheEncodedModulesInsideAWhiteQuietZone) {
  const QString l_Texts[] = {QRConnectionText(QStringLiteral("example"), QStringLiteral("2016"), QStringLiteral("ABC")),
                             QRConnectionText({}, {}, {}), QStringLiteral("ÁRVÍZTŰRŐ,65535,0A1B2C3D4E5F")};
  // The connection text joins its three parts with commas, empty parts included.
  EXPECT_EQ(l_Texts[0], QStringLiteral("example,2016,ABC"));
  EXPECT_EQ(l_Texts[1], QStringLiteral(",,"));
  const TQRCodeGenerator l_Generator;
  for (const QString& l_Text : l_Texts) {
    SCOPED_TRACE(l_Text.toStdString());
    QImage l_Picture;
    ASSERT_TRUE(l_Generator.GenerateQRCode(l_Text, l_Picture));
    const auto l_Code = Reference(l_Text);
    ASSERT_TRUE(l_Code);
    const int l_Zone = TQRCodeGenerator::DefaultQuietZone, l_Modules = l_Code->width;
    ASSERT_EQ(l_Picture.width(), l_Modules + 2 * l_Zone);
    ASSERT_EQ(l_Picture.height(), l_Modules + 2 * l_Zone);
    int l_Mismatches = 0, l_Other = 0;
    for (int y = 0; y < l_Picture.height(); ++y)
      for (int x = 0; x < l_Picture.width(); ++x) {
        const QRgb l_Pixel = l_Picture.pixel(x, y);
        l_Other += (l_Pixel != qRgb(0, 0, 0) && l_Pixel != qRgb(255, 255, 255)) ? 1 : 0;
        const int l_X = x - l_Zone, l_Y = y - l_Zone;
        const bool l_InSymbol = l_X >= 0 && l_Y >= 0 && l_X < l_Modules && l_Y < l_Modules;
        // In libqrencode's matrix, bit 0 of each byte marks a dark module; every pixel outside the
        // symbol must be light.
        const bool l_Expected = l_InSymbol && (l_Code->data[l_Y * l_Modules + l_X] & 1);
        l_Mismatches += Dark(l_Picture, x, y) != l_Expected ? 1 : 0;
      }
    EXPECT_EQ(l_Mismatches, 0);
    EXPECT_EQ(l_Other, 0);
    // Finders sit at the top-left, top-right and bottom-left corners.
    EXPECT_TRUE(IsFinder(l_Picture, l_Zone, l_Zone));
    EXPECT_TRUE(IsFinder(l_Picture, l_Zone + l_Modules - c_FinderSide, l_Zone));
    EXPECT_TRUE(IsFinder(l_Picture, l_Zone, l_Zone + l_Modules - c_FinderSide));
  }
}

TEST(QRCode, QuietZoneFormsAgreeAndUnencodableTextsGiveNoPicture) {
  const TQRCodeGenerator l_Generator;
  const QString l_Text = QStringLiteral("relay.example.com,2016,0A1B");
  QImage l_Default, l_Wide;
  ASSERT_TRUE(l_Generator.GenerateQRCode(l_Text, l_Default));
  ASSERT_TRUE(l_Generator.GenerateQRCode(l_Text, l_Wide, 10));
  EXPECT_EQ(l_Generator.GenerateQRCode(l_Text, TQRCodeGenerator::DefaultQuietZone), l_Default);
  // Zone 10 makes the picture 12 pixels wider than the default zone d, since 2 × (10 − d) = 12
  // gives d = 4. Cropping 6 pixels off every side gives back the default picture.
  EXPECT_EQ(l_Wide.width(), l_Default.width() + 12);
  EXPECT_EQ(l_Wide.copy(6, 6, l_Default.width(), l_Default.height()), l_Default);
  QImage l_Picture = l_Default;
  // A failure also sets the out-parameter to a null picture instead of keeping its earlier one.
  EXPECT_FALSE(l_Generator.GenerateQRCode(QString(), l_Picture));
  EXPECT_TRUE(l_Picture.isNull());
  // More than a version-40 symbol at level L holds.
  EXPECT_TRUE(l_Generator.GenerateQRCode(QString(3000, QLatin1Char('x')), 4).isNull());
}

TEST(QRCode, SavedPicturesAreAlways500Square) {
  const TTempDir l_Dir;
  const TQRCodeGenerator l_Generator;
  const struct {
    QString Text;
    const char* File;
    const char* Format;
  } l_Cases[] = {{QStringLiteral(",,"), "small.bmp", "BMP"},
                 {QString(400, QLatin1Char('7')) + QStringLiteral(",1,X"), "large.png", "PNG"}};
  for (const auto& l_Case : l_Cases) {
    SCOPED_TRACE(l_Case.File);
    const QImage l_Code = l_Generator.GenerateQRCode(l_Case.Text, TQRCodeGenerator::DefaultQuietZone);
    const QString l_Path = l_Dir.File(QString::fromLatin1(l_Case.File));
    ASSERT_TRUE(SaveQRPicture(l_Code, l_Path, QRFileFormat(l_Path)));
    QImage l_Saved;
    ASSERT_TRUE(l_Saved.load(l_Path, l_Case.Format));
    EXPECT_EQ(l_Saved.size(), QSize(500, 500));
    // The top left corner is quiet zone; the finder's corner module is dark.
    const int l_Module = 500 / l_Code.width();
    EXPECT_EQ(l_Saved.pixel(1, 1), qRgb(255, 255, 255));
    // The finder's corner module starts after the four quiet-zone modules; adding half a module
    // samples its centre rather than its edge.
    EXPECT_EQ(l_Saved.pixel(4 * 500 / l_Code.width() + l_Module / 2, 4 * 500 / l_Code.width() + l_Module / 2),
              qRgb(0, 0, 0));
  }
}
