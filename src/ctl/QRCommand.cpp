#include "ctl/CtlCommand.h"
#include "files/QRCodeGenerator.h"

namespace {

// The connection page's QR code: the same text, symbol and 500×500 picture.
int RunQR(const QStringList& _Args) {
  if (_Args.size() != 4) return PrintError("usage: varnokctl qr SERVER PORT SIMID FILE.bmp|FILE.png");
  bool l_Number = false;
  const int l_Port = _Args[1].toInt(&l_Number);
  // An empty port is an empty piece, as with an empty port editor.
  if (!_Args[1].isEmpty() && (!l_Number || l_Port < 0)) return PrintError("PORT is not a whole number: " + _Args[1]);
  const QString l_Text = QRConnectionText(_Args[0], _Args[1].isEmpty() ? QString() : QString::number(l_Port), _Args[2]);
  const QImage l_Code = TQRCodeGenerator().GenerateQRCode(l_Text, TQRCodeGenerator::DefaultQuietZone);
  if (l_Code.isNull()) {
    PrintError("the text does not fit in a QR code");
    return ceRefused;
  }
  QString l_Error;
  if (!SaveQRPicture(l_Code, _Args[3], QRFileFormat(_Args[3]), &l_Error)) return PrintError(l_Error);
  PrintLine(l_Text);
  return ceSuccess;
}

}  // namespace

std::vector<TCtlCommand> QRCommands() {
  return {{"qr", "qr SERVER PORT SIMID FILE  the connection QR code as a 500x500 picture (PNG for .png, else BMP)",
           RunQR}};
}
