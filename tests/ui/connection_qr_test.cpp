/*
 * Checks the connection page's QR code: the text it encodes from server, port and device, when it
 * is first drawn, and the 500-pixel picture that copy and save produce. The fixture installs a
 * headless user interface after the main-window setup and removes it after teardown, so file names
 * and messages come from m_Ui. Expected pictures are built with TQRCodeGenerator at scale argument
 * 4, and the tests compare them image for image.
 */
#include <QAction>
#include <QClipboard>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include "MainWindowFixture.h"
#include "base/UserInterface.h"
#include "files/QRCodeGenerator.h"
#include "ui/ConnectionPage.h"
#include "ui/ConnectionQRCode.h"

namespace {

class ConnectionQRCode : public TMainWindowTest {
protected:
  void SetUp() override {
    TMainWindowTest::SetUp();
    m_Ui.Clear();
    SetUserInterface(&m_Ui);
  }
  void TearDown() override {
    TMainWindowTest::TearDown();
    SetUserInterface(nullptr);
  }
  TConnectionPage& Page() const { return *m_Main->ConnectionPage(); }
  TConnectionQRCode& Code() const { return *Page().QRCode(); }
  static QImage Expected(const QString& _Text) { return TQRCodeGenerator().GenerateQRCode(_Text, 4); }
  // Select-all followed by Delete empties each field through key events, so the page reacts as it
  // does to a user's edit.
  void ClearEditors() {
    Page().ServerEdit()->selectAll();
    QTest::keyClick(Page().ServerEdit(), Qt::Key_Delete);
    Page().PortEdit()->selectAll();
    QTest::keyClick(Page().PortEdit(), Qt::Key_Delete);
  }

  THeadlessUserInterface m_Ui;
};

}  // namespace

TEST_F(ConnectionQRCode, EveryKeystrokeRedrawsTheCodeBeforeTheValueIsStored) {
  Start();
  QTest::mouseClick(Page().InternetButton(), Qt::LeftButton);
  ASSERT_TRUE(m_Main->WriteSetting(&TSettingsFields::CONNECTION_DEVICE, QStringLiteral("ABC")));
  ClearEditors();
  const QString l_Stored = m_DataModule->Settings.CONNECTION_IP.AsString();
  Page().ServerEdit()->setFocus();
  QTest::keyClicks(Page().ServerEdit(), QStringLiteral("exampl"));
  // The text is server, port and device joined by commas. With no port typed yet, "exampl" gives
  // "exampl,,ABC".
  EXPECT_EQ(Code().Text(), QStringLiteral("exampl,,ABC"));
  QTest::keyClick(Page().ServerEdit(), Qt::Key_E);
  EXPECT_EQ(Code().Text(), QStringLiteral("example,,ABC"));
  // Keystrokes redraw the code at once, but the server value is not yet written to the settings.
  EXPECT_EQ(m_DataModule->Settings.CONNECTION_IP.AsString(), l_Stored) << "not stored while typing";
  QTest::keyClicks(Page().PortEdit(), QStringLiteral("2016"));
  EXPECT_EQ(Code().Text(), QStringLiteral("example,2016,ABC"));
  EXPECT_EQ(Code().Picture(), Expected(QStringLiteral("example,2016,ABC")));
  EXPECT_FALSE(Code().Image()->pixmap().isNull());
  // The on-page label is 120×120 pixels, unlike the 500×500 export.
  EXPECT_EQ(Code().Image()->size(), QSize(120, 120));

  ASSERT_TRUE(m_Main->WriteSetting(&TSettingsFields::CONNECTION_DEVICE, QString()));
  ClearEditors();
  // With every part empty, the code still encodes the two commas.
  EXPECT_EQ(Code().Text(), QStringLiteral(",,"));
  EXPECT_EQ(Code().Picture(), Expected(QStringLiteral(",,")));
}

TEST_F(ConnectionQRCode, NothingIsDrawnBeforeTheWindowIsShown) {
  // A window is built by hand without Start(), so the first-draw moment can be checked before
  // show.
  m_Main = std::make_unique<TfrmMain>();
  m_DataModule = std::make_unique<TdmMain>();
  m_Main->ConnectDataModule(*m_DataModule);
  m_DataModule->DataModuleCreate();
  m_Main->DoAfterCreated();
  Page().ServerEdit()->setText(QStringLiteral("example"));
  EXPECT_TRUE(Code().Picture().isNull());
  EXPECT_TRUE(Code().Image()->pixmap().isNull());
  m_Main->show();
  // The picture appears only after DoAfterShow, and it matches the page's current text.
  m_Main->DoAfterShow();
  EXPECT_EQ(Code().Text(), Page().QRCodeText());
  EXPECT_EQ(Code().Picture(), Expected(Page().QRCodeText()));
}

TEST_F(ConnectionQRCode, CopyAndSaveGive500SquarePictures) {
  Start();
  QTest::mouseClick(Page().InternetButton(), Qt::LeftButton);
  Page().ServerEdit()->setText(QStringLiteral("relay.example.com"));
  // This is the picture that copy and save must both produce, 500×500.
  const QImage l_Export = QRExportPicture(Code().Picture());
  ASSERT_EQ(l_Export.size(), QSize(500, 500));
  ASSERT_EQ(Code().Image()->actions().size(), 2);

  Code().CopyAction()->trigger();
  // Both images are converted to RGB32, so a difference in pixel format alone cannot fail the
  // comparison.
  EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), l_Export);

  // A name without extension gets ".bmp"; one with its own keeps it and is still a bitmap.
  const struct {
    const char* Answer;
    const char* Saved;
  } l_Cases[] = {{"qr", "qr.bmp"}, {"code.img", "code.img"}};
  for (const auto& l_Case : l_Cases) {
    SCOPED_TRACE(l_Case.Answer);
    m_Ui.SetFileNameAnswer(m_Home.File(QString::fromLatin1(l_Case.Answer)));
    Code().SaveAction()->trigger();
    QImage l_Saved;
    ASSERT_TRUE(l_Saved.load(m_Home.File(QString::fromLatin1(l_Case.Saved)), "BMP"));
    EXPECT_EQ(l_Saved.convertToFormat(QImage::Format_RGB32), l_Export);
  }
  // The file dialog's first proposal ends in .bmp and lies in a writable folder. No message was
  // shown during any save.
  ASSERT_FALSE(m_Ui.FileDialogProposals().isEmpty());
  EXPECT_TRUE(m_Ui.FileDialogProposals().front().endsWith(QStringLiteral(".bmp")));
  EXPECT_TRUE(QFileInfo(QFileInfo(m_Ui.FileDialogProposals().front()).absolutePath()).isWritable());
  EXPECT_TRUE(m_Ui.Messages().empty());
}
