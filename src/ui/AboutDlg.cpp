/*
 * Builds the About box from a list of caption and value pairs: the program's version and build,
 * and each library's run-time version beside the header version it was compiled against. The
 * dialog keeps each caption label paired with its value label. Value finds a row by the caption's
 * object name, and DebugInfoText rebuilds the copied text from what the labels show. The copy adds
 * the operating system, the Qt platform plugin, the program's settings and log folders, and the
 * licence line.
 */
#include "ui/AboutDlg.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSysInfo>
#include <QVBoxLayout>
#include <QtGlobal>
#include <hidapi/hidapi.h>
#include <openssl/crypto.h>
#include <qrencode.h>
#include <zip.h>

#include "base/ProgramPaths.h"
#include "base/Version.h"
#include "ui/DialogParts.h"

namespace {

// Each version source returns a C string. Latin-1 decoding turns every byte into one character.
QString Latin(const char* _Text) { return QString::fromLatin1(_Text); }

// The library's own run-time version, and the headers built against where they differ.
QString Versions(const QString& _RunTime, const QString& _Built) {
  // Equal strings give the run-time version alone. Otherwise the result reads "<run-time> (built
  // with <headers>)".
  return _RunTime == _Built ? _RunTime : _RunTime + QStringLiteral(" (built with ") + _Built + QLatin1Char(')');
}


}  // namespace

std::vector<TAboutFact> AboutFacts() {
  // The libqrencode row carries only its run-time API string, so it never gets a built-with part.
  // Name becomes the caption label's object name, and Caption is the text shown beside the value.
  return {
      {QStringLiteral("lblProgram"), QStringLiteral("Program"), QStringLiteral("Varnok Pro")},
      {QStringLiteral("lblVersion"), QStringLiteral("Verzió"), Latin(VARNOK_VERSION)},
      {QStringLiteral("lblBuild"), QStringLiteral("Összeállítás"),
       Latin(VARNOK_COMMIT) + QStringLiteral(", ") + Latin(VARNOK_COMMIT_DATE)},
      {QStringLiteral("lblQt"), QStringLiteral("Qt"), Versions(Latin(qVersion()), Latin(QT_VERSION_STR))},
      {QStringLiteral("lblHidapi"), QStringLiteral("hidapi"), Versions(Latin(hid_version_str()), Latin(HID_API_VERSION_STR))},
      {QStringLiteral("lblOpenSSL"), QStringLiteral("OpenSSL"),
       Versions(Latin(OpenSSL_version(OPENSSL_VERSION)), Latin(OPENSSL_VERSION_TEXT))},
      {QStringLiteral("lblLibzip"), QStringLiteral("libzip"), Versions(Latin(zip_libzip_version()), Latin(LIBZIP_VERSION))},
      {QStringLiteral("lblQrencode"), QStringLiteral("libqrencode"), Latin(QRcode_APIVersionString())},
  };
}

TfrmAboutDlg::TfrmAboutDlg(QWidget* _Parent)
    : QDialog(_Parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(SectionName);
  setWindowTitle(QStringLiteral("Névjegy"));
  auto* l_Form = new QFormLayout;
  for (const TAboutFact& l_Fact : AboutFacts()) {
    auto* l_Caption = new QLabel(l_Fact.Caption, this);
    l_Caption->setObjectName(l_Fact.Name);
    auto* l_Value = new QLabel(l_Fact.Value, this);
    l_Value->setObjectName(l_Fact.Name + QStringLiteral("Value"));
    // Values can be selected, so one version can be copied by hand as well as through the copy
    // button.
    l_Value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l_Form->addRow(l_Caption, l_Value);
    // Rows are kept in list order. Value and DebugInfoText walk this vector, not the form layout.
    m_Rows.push_back({l_Caption, l_Value});
  }
  m_lblLicence = new QLabel(QStringLiteral("© 2026 Varnok. Minden jog fenntartva."), this);
  m_lblLicence->setObjectName(QStringLiteral("lblLicence"));
  m_btnCopy = new QPushButton(QStringLiteral("Másolás"), this);
  m_btnCopy->setObjectName(QStringLiteral("btnCopy"));
  m_btnCopy->setToolTip(QStringLiteral("A hibabejelentéshez szükséges adatok másolása a vágólapra"));
  m_btnClose = DialogButton(this, "btnClose", QStringLiteral("Bezárás"), bdDefault);
  auto* l_Buttons = new QHBoxLayout;
  l_Buttons->addWidget(m_btnCopy);
  l_Buttons->addStretch(1);
  l_Buttons->addWidget(m_btnClose);
  auto* l_Layout = new QVBoxLayout(this);
  l_Layout->addLayout(l_Form);
  l_Layout->addSpacing(8);
  l_Layout->addWidget(m_lblLicence);
  l_Layout->addLayout(l_Buttons);
  // With a fixed-size constraint, the dialog takes its layout's size and cannot be resized.
  l_Layout->setSizeConstraint(QLayout::SetFixedSize);
  // A click and a direct call of btnCopyClick copy the same text.
  connect(m_btnCopy, &QPushButton::clicked, this, [this] { btnCopyClick(); });
  connect(m_btnClose, &QPushButton::clicked, this, &QDialog::accept);
}

QLabel* TfrmAboutDlg::Value(const QString& _Name) const {
  // This matches the caption's object name, such as "lblQt", and returns the value label beside
  // it. An unknown name gives null.
  for (const TRow& l_Row : m_Rows)
    if (l_Row.Caption->objectName() == _Name) return l_Row.Value;
  return nullptr;
}

QString TfrmAboutDlg::DebugInfoText() const {
  QStringList l_Lines;
  // Captions and values are read back from the labels, so the copy reflects whatever the labels
  // show at the time of copying.
  for (const TRow& l_Row : m_Rows) l_Lines << l_Row.Caption->text() + QStringLiteral(": ") + l_Row.Value->text();
  l_Lines << QStringLiteral("OS: ") + QSysInfo::prettyProductName() + QStringLiteral(" (") + QSysInfo::kernelType() +
                 QLatin1Char(' ') + QSysInfo::kernelVersion() + QStringLiteral(", ") +
                 QSysInfo::currentCpuArchitecture() + QLatin1Char(')');
  l_Lines << QStringLiteral("Qt platform: ") + QGuiApplication::platformName();
  // Folders only: their files may hold the relay login and the module's secrets.
  l_Lines << QStringLiteral("Settings folder: ") +
                 QDir::toNativeSeparators(QFileInfo(TProgramPaths::SettingsFile()).absolutePath());
  // Each folder goes through QDir::toNativeSeparators, so the copied paths use the platform's
  // separator.
  l_Lines << QStringLiteral("Log folder: ") + QDir::toNativeSeparators(TProgramPaths::LogsFolder());
  l_Lines << QStringLiteral("Program log folder: ") + QDir::toNativeSeparators(TProgramPaths::DebugLogsFolder());
  l_Lines << m_lblLicence->text();
  // The lines are joined with newlines, and one more is added at the end, so the last line is
  // terminated when pasted.
  return l_Lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void TfrmAboutDlg::btnCopyClick() { QGuiApplication::clipboard()->setText(DebugInfoText()); }
