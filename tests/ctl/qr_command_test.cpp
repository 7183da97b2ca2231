/*
 * Runs varnokctl's qr command with three connection values and an output path, then compares the
 * saved picture with one built in the test by the same generator and export calls.
 */
#include <QImage>
#include <gtest/gtest.h>

#include "files/QRCodeGenerator.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace {
TProgramRun RunQrCtl(const QStringList& _Args) { return RunProgram(VARNOKCTL_PATH, QStringList{"qr"} + _Args); }
}  // namespace

// The printed text is the three values joined by commas, so three empty values give ",,". The file
// type follows the extension, and both pictures are converted to RGB32 so that only their pixels
// are compared.
TEST(QRCommand, WritesTheConnectionPagesPictureInTheFormatOfTheName) {
  const TTempDir l_Dir;
  const struct {
    QStringList Args;
    const char* File;
    const char* Format;
    const char* Text;
  } l_Cases[] = {{{"example", "2016", "ABC"}, "code.png", "PNG", "example,2016,ABC"},
                 {{"", "", ""}, "empty.bmp", "BMP", ",,"}};
  for (const auto& l_Case : l_Cases) {
    SCOPED_TRACE(l_Case.File);
    const QString l_Path = l_Dir.File(QString::fromLatin1(l_Case.File));
    const TProgramRun l_Run = RunQrCtl(l_Case.Args + QStringList{l_Path});
    ASSERT_EQ(l_Run.ExitCode, 0) << l_Run.Err.toStdString();
    EXPECT_EQ(l_Run.OutLines(), QStringList{QString::fromLatin1(l_Case.Text)});
    QImage l_Saved;
    ASSERT_TRUE(l_Saved.load(l_Path, l_Case.Format));
    const QImage l_Expected =
        QRExportPicture(TQRCodeGenerator().GenerateQRCode(QString::fromLatin1(l_Case.Text), 4));
    EXPECT_EQ(l_Saved.convertToFormat(QImage::Format_RGB32), l_Expected.convertToFormat(QImage::Format_RGB32));
  }
}

// A port of "20x6" and a missing path must both exit 2 without a crash and leave x.bmp unwritten.
TEST(QRCommand, RefusesABadPortAndAMissingArgument) {
  const TTempDir l_Dir;
  const QString l_Path = l_Dir.File(QStringLiteral("x.bmp"));
  for (const QStringList& l_Args : {QStringList{"example", "20x6", "ABC", l_Path}, QStringList{"example", "2016", "ABC"}}) {
    SCOPED_TRACE(l_Args.join(' ').toStdString());
    const TProgramRun l_Run = RunQrCtl(l_Args);
    EXPECT_FALSE(l_Run.Crashed);
    EXPECT_EQ(l_Run.ExitCode, 2);
    EXPECT_FALSE(QFile::exists(l_Path));
  }
}
