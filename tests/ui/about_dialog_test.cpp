/*
 * Opens the about dialog from the main window's settings box after storing three passwords in the
 * data model and a login name in the settings. The copy button must put a report on the clipboard
 * that holds the program, Qt, library and platform versions and the debug-log folder. The report
 * must contain none of the secrets. SetSecret writes one field and posts it, so each secret is in
 * the model before the report is made.
 */
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <hidapi/hidapi.h>
#include <openssl/crypto.h>
#include <zip.h>

#include "MainWindowFixture.h"
#include "base/Version.h"
#include "ui/AboutDlg.h"

namespace {

class AboutDialog : public TMainWindowTest {
protected:
  // Appends a row only when the table is empty and otherwise edits the current row, so repeated
  // calls on one table write into the same record.
  void SetSecret(TMemTable& _Table, TMemField _Field, const QString& _Value) {
    if (_Table.RecordCount() == 0) _Table.Append(); else _Table.Edit();
    _Field.SetAsString(_Value);
    _Table.Post();
  }
};

}  // namespace

TEST_F(AboutDialog, OpensFromTheSettingsBoxAndCopiesTheVersionsButNoSecret) {
  const QString l_Login = QStringLiteral("relay-login-nev");
  WriteSettings({{QStringLiteral("Connection/UserName"), l_Login}});
  Start();
  auto* l_About = new TfrmAboutDlg(m_Main.get());
  m_Main->SetAboutWindow(l_About);
  TdmMain& l_Model = *m_DataModule;
  const QStringList l_Secrets = {QStringLiteral("Smtp-Titok-4711"), QStringLiteral("Apn-Titok-0815"),
                                 QStringLiteral("Relay-Titok-2016"), l_Login};
  SetSecret(l_Model.mdDeviceSettings, l_Model.DeviceSettings.SMTP_PASSWORD, l_Secrets[0]);
  SetSecret(l_Model.mdDeviceSettings, l_Model.DeviceSettings.APN_PASSWORD, l_Secrets[1]);
  SetSecret(l_Model.mdAttachParameters, l_Model.AttachParameters.PASSWORD, l_Secrets[2]);
  // Clearing first means any text read afterwards can only have come from the copy button.
  QGuiApplication::clipboard()->clear();

  ASSERT_TRUE(m_Main->SettingsBox()->isAncestorOf(m_Main->AboutButton()));
  // The about button shows the dialog in its own loop and the click returns only after it closes,
  // so WhenReady must be armed before the click; it records the main window's mode while the
  // dialog is up.
  bool l_Shown = false, l_MainDisabled = false;
  WhenReady([l_About] { return l_About->isVisible(); },
            [&, l_About] {
              l_Shown = true;
              l_MainDisabled = m_Main->ActMode() == mDisabled;
              QTest::mouseClick(l_About->CopyButton(), Qt::LeftButton);
              QTest::mouseClick(l_About->CloseButton(), Qt::LeftButton);
            },
            [l_About] { l_About->reject(); });
  QTest::mouseClick(m_Main->AboutButton(), Qt::LeftButton);
  EXPECT_TRUE(l_Shown);
  EXPECT_TRUE(l_MainDisabled) << "the command's bracket";
  // Once the dialog is closed, the mode must be back to full access.
  EXPECT_EQ(m_Main->ActMode(), mFullAccess);

  EXPECT_EQ(l_About->Value(QStringLiteral("lblProgram"))->text(), QStringLiteral("Varnok Pro"));
  EXPECT_EQ(l_About->Value(QStringLiteral("lblVersion"))->text(), QStringLiteral(VARNOK_VERSION));
  // The build label must begin with the commit text followed by a comma and a space.
  EXPECT_TRUE(l_About->Value(QStringLiteral("lblBuild"))->text().startsWith(QStringLiteral(VARNOK_COMMIT ", ")));
  EXPECT_FALSE(l_About->LicenceLabel()->text().isEmpty());

  const QString l_Copied = QGuiApplication::clipboard()->text();
  // Each of these texts must appear somewhere in the copied report, including the licence label's
  // text and the log folder with native separators.
  const QString l_Expected[] = {QStringLiteral("Varnok Pro"), QStringLiteral(VARNOK_VERSION),
                                QString::fromLatin1(qVersion()), QString::fromLatin1(hid_version_str()),
                                QString::fromLatin1(OpenSSL_version(OPENSSL_VERSION)),
                                QString::fromLatin1(zip_libzip_version()), QStringLiteral("libqrencode"),
                                QGuiApplication::platformName(), l_About->LicenceLabel()->text(),
                                QDir::toNativeSeparators(TProgramPaths::DebugLogsFolder())};
  for (const QString& l_Text : l_Expected) EXPECT_TRUE(l_Copied.contains(l_Text)) << l_Text.toStdString();
  // The login name is in l_Secrets too, so the connection user name must not leak into the report
  // either.
  for (const QString& l_Secret : l_Secrets) EXPECT_FALSE(l_Copied.contains(l_Secret)) << l_Secret.toStdString();
  // The secrets were in place while the text was made.
  EXPECT_EQ(l_Model.DeviceSettings.SMTP_PASSWORD.AsString(), l_Secrets[0]);
  // Shows the login is still stored, so its absence from the report is not because the setting was
  // empty.
  EXPECT_EQ(l_Model.LoadSettingValue(QStringLiteral("Connection"), QStringLiteral("UserName"), QString()), l_Login);
}
