/*
 * Encodes a text as a QR symbol with libqrencode and paints it one pixel per module onto a white
 * RGB32 picture with a quiet zone around it. The picture is then stretched to a fixed export side
 * and saved. The two-argument overload and the picture-returning overload both go through the
 * three-argument one. So an empty text, a negative quiet zone or an encoder failure gives a null
 * picture on every path. SaveQRPicture encodes the scaled picture into memory first and only then
 * hands the bytes to an atomic file write, so a failed encoding leaves the target file untouched.
 */
#include "files/QRCodeGenerator.h"

#include <QBuffer>
#include <QFileInfo>
#include <memory>
#include <qrencode.h>

#include "base/SaveFile.h"

namespace {

constexpr QRgb c_Dark = qRgb(0, 0, 0);
constexpr QRgb c_Light = qRgb(255, 255, 255);
// The encoder's module byte: bit 0 is set for a dark module.
constexpr unsigned char c_DarkBit = 0x01;
// Version 0: the encoder picks the smallest symbol the text fits.
constexpr int c_AnyVersion = 0;

// Deleter for the unique_ptr, so the encoder's symbol is released on every return path.
struct TQRcodeFree {
  void operator()(QRcode* _Code) const { QRcode_free(_Code); }
};

}  // namespace

bool TQRCodeGenerator::GenerateQRCode(const QString& _Text, QImage& _Picture) const {
  return GenerateQRCode(_Text, _Picture, DefaultQuietZone);
}

bool TQRCodeGenerator::GenerateQRCode(const QString& _Text, QImage& _Picture, int _QuietZone) const {
  // Cleared first so that every false return leaves a null picture.
  _Picture = QImage();
  const QByteArray l_Bytes = _Text.toUtf8();
  if (l_Bytes.isEmpty() || _QuietZone < 0) return false;
  // Case-sensitive 8-bit hint: the encoder still splits the text into numeric,
  // alphanumeric and byte runs as suits it.
  const std::unique_ptr<QRcode, TQRcodeFree> l_Code(
      QRcode_encodeString(l_Bytes.constData(), c_AnyVersion, QR_ECLEVEL_L, QR_MODE_8, 1));
  if (!l_Code) return false;
  const int l_Modules = l_Code->width;
  // Example: a 21-module symbol with the default quiet zone 4 gives a side of 21 + 2 × 4 = 29
  // pixels.
  const int l_Side = l_Modules + 2 * _QuietZone;
  QImage l_Picture(l_Side, l_Side, QImage::Format_RGB32);
  // Everything starts light, so only dark modules need painting and the quiet zone stays white
  // without further work.
  l_Picture.fill(c_Light);
  for (int y = 0; y < l_Modules; ++y) {
    auto* l_Line = reinterpret_cast<QRgb*>(l_Picture.scanLine(y + _QuietZone));
    // The encoder's data is width × width bytes, row after row; the ptrdiff_t cast keeps the
    // offset arithmetic wide.
    const unsigned char* l_Row = l_Code->data + static_cast<ptrdiff_t>(y) * l_Modules;
    for (int x = 0; x < l_Modules; ++x)
      if (l_Row[x] & c_DarkBit) l_Line[x + _QuietZone] = c_Dark;
  }
  _Picture = l_Picture;
  return true;
}

QImage TQRCodeGenerator::GenerateQRCode(const QString& _Text, int _QuietZone) const {
  QImage l_Picture;
  // The result is ignored because the three-argument overload already leaves a null picture on
  // failure.
  GenerateQRCode(_Text, l_Picture, _QuietZone);
  return l_Picture;
}

QString QRConnectionText(const QString& _Server, const QString& _Port, const QString& _SimIdentifier) {
  return _Server + QLatin1Char(',') + _Port + QLatin1Char(',') + _SimIdentifier;
}

QImage QRExportPicture(const QImage& _Picture) {
  if (_Picture.isNull()) return {};
  // FastTransformation does no smoothing, so each module becomes a hard-edged block; for a square
  // symbol, ignoring the aspect ratio changes nothing.
  return _Picture.scaled(TQRCodeGenerator::ExportSide, TQRCodeGenerator::ExportSide, Qt::IgnoreAspectRatio,
                         Qt::FastTransformation);
}

const char* QRFileFormat(const QString& _FileName) {
  // Only the suffix counts, in any case: "code.PNG" gives PNG, while "code" and "code.jpg" both
  // give BMP.
  return QFileInfo(_FileName).suffix().compare(QLatin1String("png"), Qt::CaseInsensitive) == 0 ? "PNG" : "BMP";
}

bool SaveQRPicture(const QImage& _Picture, const QString& _FileName, const char* _Format, QString* _Error) {
  const QImage l_Picture = QRExportPicture(_Picture);
  if (l_Picture.isNull()) {
    if (_Error) *_Error = QStringLiteral("no QR code to save");
    return false;
  }
  QByteArray l_Data;
  QBuffer l_Buffer(&l_Data);
  l_Buffer.open(QIODevice::WriteOnly);
  if (!l_Picture.save(&l_Buffer, _Format)) {
    if (_Error) *_Error = QStringLiteral("the picture could not be encoded");
    return false;
  }
  return SaveFileAtomically(_FileName, l_Data, _Error);
}
