#pragma once
#include <QImage>
#include <QObject>
#include <QString>

#include "files/QRCodeGenerator.h"

class QAction;
class QGroupBox;
class QLabel;
class QWidget;

// The connection page's group "QR kód": the relay connection data as a QR code shown in
// a 120×120 image, with "Másolás vágólapra" and "Mentés fájlba" in its context menu.
class TConnectionQRCode : public QObject {
public:
  static constexpr int ImageSide = 120;

  explicit TConnectionQRCode(QWidget* _Parent);

  // Draws the code of _Text anew (an empty image when it cannot be encoded).
  void Show(const QString& _Text);
  // The program's name with ".bmp", in its own folder, or in the documents folder when
  // the program's folder cannot be written (an installed program).
  static QString ProposedFileName();

  void actCopyClick();
  void actSaveClick();

  QGroupBox* Group() const { return m_grpQRCode; }
  QLabel* Image() const { return m_imgQRCode; }
  QAction* CopyAction() const { return m_actCopy; }
  QAction* SaveAction() const { return m_actSave; }
  const QImage& Picture() const { return m_Picture; }
  const QString& Text() const { return m_Text; }

private:
  TQRCodeGenerator m_Generator;
  QImage m_Picture;
  QString m_Text;
  QGroupBox* m_grpQRCode = nullptr;
  QLabel* m_imgQRCode = nullptr;
  QAction* m_actCopy = nullptr;
  QAction* m_actSave = nullptr;
};
