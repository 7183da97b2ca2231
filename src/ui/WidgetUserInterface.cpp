/*
 * Answers the core's user-interface requests with real Qt windows once Install has made it the
 * program's interface. Messages and file dialogs open above the modal or active window, and
 * otherwise above the main window. AbortDialogs first aborts the message box, then runs each
 * registered handler whose owner still exists, and drops the handlers of destroyed owners. Windows
 * are held through QPointer, so a window that has been destroyed turns a call into a no-op or a
 * fallback.
 */
#include "ui/WidgetUserInterface.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>

#include "link/TCPConnectionManager.h"
#include "ui/ConnectingDlg.h"
#include "ui/MessageDlg.h"

TWidgetUserInterface::TWidgetUserInterface(QWidget* _MainWindow) : m_MainWindow(_MainWindow) {}

TWidgetUserInterface::~TWidgetUserInterface() {
  if (!m_Installed) return;
  // Uninstalls only if no other interface has replaced this one since Install.
  if (&UserInterface() == this) SetUserInterface(nullptr);
}

void TWidgetUserInterface::Install() {
  SetUserInterface(this);
  m_Installed = true;
}

void TWidgetUserInterface::SetConnectingDialog(TfrmTCPConnectingDlg* _Dialog) { m_ConnectingDlg = _Dialog; }

void TWidgetUserInterface::AddAbortHandler(QObject* _Owner, std::function<void()> _Close) {
  // A handler with no owner or no callable is not kept.
  if (_Owner && _Close) m_AbortHandlers.push_back({_Owner, std::move(_Close)});
}

void TWidgetUserInterface::AddAbortableDialog(QDialog* _Dialog) {
  // Captured as a guarded pointer, so the closure never touches a dialog that has been deleted.
  QPointer<QDialog> l_Dialog(_Dialog);
  AddAbortHandler(_Dialog, [l_Dialog] {
    if (l_Dialog && l_Dialog->isVisible()) l_Dialog->reject();
  });
}

QWidget* TWidgetUserInterface::PopupParent() const {
  if (QWidget* l_Modal = QApplication::activeModalWidget()) return l_Modal;
  if (QWidget* l_Active = QApplication::activeWindow()) return l_Active;
  return m_MainWindow.data();
}

TModalResult TWidgetUserInterface::ShowMessage(TMessageType _Type, const QString& _Text, bool _Wait) {
  QWidget* const l_Parent = PopupParent();
  switch (_Type) {
    case mtQuery: return ShowQuery(l_Parent, _Text);
    case mtError: return ShowError(l_Parent, _Text, _Wait);
    case mtWarning: return ShowWarning(l_Parent, _Text);
    // mtInfo, and any value the switch does not list, falls through to the information box.
    case mtInfo: break;
  }
  return ShowInfo(l_Parent, _Text);
}

bool TWidgetUserInterface::IsMessageBoxShown() const { return IsMessageBoxVisible(); }

void TWidgetUserInterface::ProcessEvents() { QApplication::processEvents(); }

void TWidgetUserInterface::AbortDialogs() {
  if (TfrmMessageDlg* l_Box = MessageDlg()) l_Box->Abort();
  // A handler may process events, and so add or drop handlers meanwhile.
  const std::vector<THandler> l_Handlers = m_AbortHandlers;
  for (const THandler& l_Handler : l_Handlers)
    if (l_Handler.Owner) l_Handler.Close();
  std::erase_if(m_AbortHandlers, [](const THandler& _Handler) { return _Handler.Owner.isNull(); });
}

void TWidgetUserInterface::ShowConnecting() {
  if (!m_ConnectingDlg || m_ConnectingDlg->isVisible()) return;
  // With no connection manager, the text is chosen as for a manual open.
  m_ConnectingDlg->SetText(g_TCPConnectionManager ? g_TCPConnectionManager->GetManualOpen() : true);
  m_ConnectingDlg->adjustSize();
  // Centres on the main window only while it is shown; otherwise the dialog keeps its own
  // position.
  if (m_MainWindow && m_MainWindow->isVisible())
    m_ConnectingDlg->move(m_MainWindow->frameGeometry().center() -
                          QPoint(m_ConnectingDlg->width() / 2, m_ConnectingDlg->height() / 2));
  m_ConnectingDlg->show();
  m_ConnectingDlg->raise();
}

void TWidgetUserInterface::HideConnecting() {
  if (m_ConnectingDlg && m_ConnectingDlg->isVisible()) m_ConnectingDlg->hide();
}

bool TWidgetUserInterface::IsConnectingShown() const { return m_ConnectingDlg && m_ConnectingDlg->isVisible(); }

QString TWidgetUserInterface::AskFileName(TFileDialogKind _Kind, const QString& _Caption, const QString& _Filter,
                                          const QString& _DefaultSuffix, const QString& _Proposed) {
  QFileDialog l_Dialog(PopupParent(), _Caption, _Proposed.isEmpty() ? QDir::currentPath() : _Proposed, _Filter);
  l_Dialog.setObjectName(QStringLiteral("FileDialog"));
  l_Dialog.setAcceptMode(_Kind == fdSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  l_Dialog.setFileMode(_Kind == fdSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  l_Dialog.setDefaultSuffix(_DefaultSuffix);
  // Cancelling, or accepting with nothing selected, yields an empty string.
  if (l_Dialog.exec() != QDialog::Accepted || l_Dialog.selectedFiles().isEmpty()) return {};
  return l_Dialog.selectedFiles().first();
}
