#pragma once
#include <QImage>
#include <QString>

// Turns a text into a black-and-white QR code picture (libqrencode): level L, the encoder
// choosing the modes from the text, one pixel per module, the quiet zone white around it.
class TQRCodeGenerator {
public:
  static constexpr int DefaultQuietZone = 4;
  // Side of the copied and saved picture, whatever the symbol's size.
  static constexpr int ExportSide = 500;

  // Fills _Picture; false, with a null picture, when the text cannot be encoded (empty,
  // or longer than the largest symbol holds).
  bool GenerateQRCode(const QString& _Text, QImage& _Picture) const;
  bool GenerateQRCode(const QString& _Text, QImage& _Picture, int _QuietZone) const;
  // A new picture; null when the text cannot be encoded.
  QImage GenerateQRCode(const QString& _Text, int _QuietZone) const;
};

// The text a phone application takes the relay connection from: server, port and SIM
// identifier, comma-separated, the two commas always present.
QString QRConnectionText(const QString& _Server, const QString& _Port, const QString& _SimIdentifier);

// _Picture stretched to ExportSide × ExportSide, modules kept sharp.
QImage QRExportPicture(const QImage& _Picture);

// "PNG" for a name ending in ".png", else "BMP".
const char* QRFileFormat(const QString& _FileName);

// Saves the export picture of _Picture in _Format ("BMP" or "PNG"); false with the reason
// in _Error.
bool SaveQRPicture(const QImage& _Picture, const QString& _FileName, const char* _Format, QString* _Error = nullptr);
