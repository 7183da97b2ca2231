/*
 * Shows the settings table's extended-help field as HTML in a separate resizable window.
 * ShowWithCustomSettings registers the window as a table listener, renders the field, restores the
 * stored geometry and shows the window. Table changes re-render only when the bytes differ.
 * Closing saves the geometry and unregisters, and a destroyed table is dropped so no later call
 * touches it.
 */
#include "ui/MoreHelpDlg.h"

#include <QCloseEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "model/MemTable.h"
#include "ui/DialogParts.h"
#include "ui/FormPosition.h"
#include "ui/RtfToHtml.h"

TfrmMoreHelpDlg::TfrmMoreHelpDlg(QWidget* _Parent, TMemField _MoreHelp)
    : QWidget(_Parent, Qt::Window), m_MoreHelp(_MoreHelp), m_Settings(_MoreHelp.Table()) {
  setObjectName(SectionName);
  setWindowTitle(QStringLiteral("További részletek"));
  m_memMoreHelp = new QTextBrowser(this);
  m_memMoreHelp->setObjectName(QStringLiteral("memMoreHelp"));
  m_memMoreHelp->setOpenExternalLinks(true);
  m_btnClose = DialogButton(this, "btnClose", QStringLiteral("Bezárás"), bdDefault);
  connect(m_btnClose, &QPushButton::clicked, this, &QWidget::close);
  auto* l_Layout = new QVBoxLayout(this);
  l_Layout->addWidget(m_memMoreHelp, 1);
  l_Layout->addLayout(RightButtonRow({m_btnClose}));
  resize(DefaultWidth, DefaultHeight);
}

TfrmMoreHelpDlg::~TfrmMoreHelpDlg() { Unbind(); }

void TfrmMoreHelpDlg::ShowWithCustomSettings() {
  Bind();
  // m_Loaded is false while the stored place is applied and the window shown, and it is passed to
  // every SaveFormPosition call.
  m_Loaded = false;
  CentreForm(this);
  LoadFormPosition(this, GeometrySection);
  show();
  raise();
  activateWindow();
  m_Loaded = true;
}

void TfrmMoreHelpDlg::Bind() {
  // m_Bound keeps a repeated ShowWithCustomSettings from adding the listener twice.
  if (!m_Bound && m_Settings != nullptr) {
    m_Settings->AddListener(this);
    m_Bound = true;
  }
  // Each show forces a render, even when the bytes match m_Shown.
  ShowMoreHelp(true);
}

void TfrmMoreHelpDlg::Unbind() {
  if (m_Bound && m_Settings != nullptr) m_Settings->RemoveListener(this);
  m_Bound = false;
}

void TfrmMoreHelpDlg::TableChanged(const TMemTableChange& _Change) {
  if (_Change.m_Kind == ckDestroyed) {
    m_Bound = false;
    m_Settings = nullptr;
    return;
  }
  ShowMoreHelp(false);
}

void TfrmMoreHelpDlg::ShowMoreHelp(bool _Always) {
  // A closed or empty table shows nothing, and the field is not read.
  const bool l_HasRow = m_Settings != nullptr && m_Settings->Active() && !m_Settings->IsEmpty();
  const QByteArray l_Help = l_HasRow ? m_MoreHelp.AsBytes() : QByteArray();
  // Table notifications re-render only when the help bytes changed.
  if (!_Always && l_Help == m_Shown) return;
  m_Shown = l_Help;
  m_memMoreHelp->setHtml(l_Help.isEmpty() ? QString() : RtfToHtml(l_Help, palette().color(QPalette::Base)));
}

void TfrmMoreHelpDlg::closeEvent(QCloseEvent* _Event) {
  SaveFormPosition(this, GeometrySection, m_Loaded);
  // Unbinding on close stops re-rendering while hidden; the next show binds again.
  Unbind();
  QWidget::closeEvent(_Event);
}

void TfrmMoreHelpDlg::resizeEvent(QResizeEvent* _Event) {
  QWidget::resizeEvent(_Event);
  // Only visible resizes are saved, so the resize in the constructor is not.
  if (isVisible()) SaveFormPosition(this, GeometrySection, m_Loaded);
}

// A theme switch changes the view's background: the colours are made readable again.
void TfrmMoreHelpDlg::changeEvent(QEvent* _Event) {
  QWidget::changeEvent(_Event);
  if (_Event->type() == QEvent::PaletteChange && isVisible()) ShowMoreHelp(true);
}

void TfrmMoreHelpDlg::keyPressEvent(QKeyEvent* _Event) {
  // Return and Enter reaching the window click Close.
  if (_Event->key() == Qt::Key_Return || _Event->key() == Qt::Key_Enter) {
    m_btnClose->click();
    return;
  }
  QWidget::keyPressEvent(_Event);
}
