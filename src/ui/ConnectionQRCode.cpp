/*
 * Holds the connection page's QR code group. Show encodes a text into m_Picture with
 * TQRCodeGenerator and stretches it into a fixed square label, keeping the text so callers can
 * tell whether a redraw is needed. The label's two context-menu actions work on the stored
 * picture: copy places an export version of it on the clipboard, and save writes it as a bitmap to
 * a file the user chooses.
 */
#include "ui/ConnectionQRCode.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "base/Logger.h"
#include "base/UserInterface.h"

TConnectionQRCode::TConnectionQRCode(QWidget* _Parent) : QObject(_Parent) {
  m_grpQRCode = new QGroupBox(QStringLiteral("QR kód"), _Parent);
  m_grpQRCode->setObjectName(QStringLiteral("grpQRCode"));
  m_imgQRCode = new QLabel(m_grpQRCode);
  m_imgQRCode->setObjectName(QStringLiteral("imgQRCode"));
  // The generator's image is scaled to fill the 120×120 label whatever its own pixel size.
  m_imgQRCode->setFixedSize(ImageSide, ImageSide);
  m_imgQRCode->setScaledContents(true);
  // Right-clicking the image lists the actions added to the label below.
  m_imgQRCode->setContextMenuPolicy(Qt::ActionsContextMenu);
  m_actCopy = new QAction(QStringLiteral("Másolás vágólapra"), m_imgQRCode);
  m_actCopy->setObjectName(QStringLiteral("actCopyQRCode"));
  m_actSave = new QAction(QStringLiteral("Mentés fájlba"), m_imgQRCode);
  m_actSave->setObjectName(QStringLiteral("actSaveQRCode"));
  m_imgQRCode->addAction(m_actCopy);
  m_imgQRCode->addAction(m_actSave);
  auto* l_Layout = new QVBoxLayout(m_grpQRCode);
  l_Layout->addWidget(m_imgQRCode, 0, Qt::AlignLeft | Qt::AlignTop);
  connect(m_actCopy, &QAction::triggered, this, [this] { actCopyClick(); });
  connect(m_actSave, &QAction::triggered, this, [this] { actSaveClick(); });
}

void TConnectionQRCode::Show(const QString& _Text) {
  // Cleared first, so a text that yields a null image leaves the label empty instead of showing
  // the previous code; m_Text is updated in either case.
  m_imgQRCode->clear();
  m_Text = _Text;
  m_Generator.GenerateQRCode(_Text, m_Picture);
  if (!m_Picture.isNull()) m_imgQRCode->setPixmap(QPixmap::fromImage(m_Picture));
}

void TConnectionQRCode::actCopyClick() {
  // The clipboard gets the export picture derived from m_Picture; a null result leaves the
  // clipboard unchanged.
  const QImage l_Picture = QRExportPicture(m_Picture);
  if (!l_Picture.isNull()) QGuiApplication::clipboard()->setImage(l_Picture);
}

// completeBaseName drops only the last suffix: a program named "tool.exe" gives "tool.bmp".
QString TConnectionQRCode::ProposedFileName() {
  const QFileInfo l_Program(QCoreApplication::applicationFilePath());
  QString l_Folder = l_Program.absolutePath();
  if (!QFileInfo(l_Folder).isWritable()) l_Folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return QDir(l_Folder).filePath(l_Program.completeBaseName() + QStringLiteral(".bmp"));
}

void TConnectionQRCode::actSaveClick() {
  if (m_Picture.isNull()) return;
  QString l_FileName = UserInterface().AskFileName(fdSave, m_actSave->text().remove(QLatin1Char('&')),
                                                   QStringLiteral("Bitmap (*.bmp)"), QStringLiteral("bmp"),
                                                   ProposedFileName());
  if (l_FileName.isEmpty()) return;
  // A name without a suffix gets ".bmp": "code" becomes "code.bmp".
  if (QFileInfo(l_FileName).suffix().isEmpty()) l_FileName += QStringLiteral(".bmp");
  QString l_Error;
  // Always a bitmap here, whatever the name ends in.
  if (!SaveQRPicture(m_Picture, l_FileName, "BMP", &l_Error)) {
    // A failure is both logged and shown; a successful save gives no message.
    Log(ltError, QStringLiteral("SaveQRCode # Failed"), l_Error);
    UserInterface().ShowMessage(mtError, l_Error);
  }
}
