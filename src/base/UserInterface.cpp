/*
 * Gives the core a replaceable user interface. UserInterface() returns whatever SetUserInterface
 * installed and falls back to a file-scope headless instance. The headless one answers each call
 * at once and records it under one mutex. A test sets the answers beforehand, runs code, then
 * reads the recorded messages, captions, proposals and counters. Clear returns it to its starting
 * state.
 */
#include "base/UserInterface.h"

#include <QCoreApplication>

// Base answer for front ends without dialogs: the empty text, as if the user cancelled.
QString TUserInterface::AskFileName(TFileDialogKind, const QString&, const QString&, const QString&, const QString&) {
  return {};
}

QString THeadlessUserInterface::AskFileName(TFileDialogKind, const QString& _Caption, const QString&, const QString&,
                                           const QString& _Proposed) {
  std::lock_guard l_Lock(m_Mutex);
  m_FileDialogCaptions << _Caption;
  m_FileDialogProposals << _Proposed;
  return m_FileNameAnswer;
}

void THeadlessUserInterface::SetFileNameAnswer(const QString& _Path) {
  std::lock_guard l_Lock(m_Mutex);
  m_FileNameAnswer = _Path;
}

QStringList THeadlessUserInterface::FileDialogProposals() const {
  std::lock_guard l_Lock(m_Mutex);
  return m_FileDialogProposals;
}

QStringList THeadlessUserInterface::FileDialogCaptions() const {
  std::lock_guard l_Lock(m_Mutex);
  return m_FileDialogCaptions;
}

TModalResult THeadlessUserInterface::ShowMessage(TMessageType _Type, const QString& _Text, bool) {
  std::lock_guard l_Lock(m_Mutex);
  m_Messages.push_back({_Type, _Text});
  // Only questions take the configured answer; every other message type is acknowledged with mrOk.
  return _Type == mtQuery ? m_QueryAnswer : mrOk;
}

bool THeadlessUserInterface::IsMessageBoxShown() const { return false; }

void THeadlessUserInterface::ProcessEvents() {
  // Without a QCoreApplication there is no event loop, so nothing is done.
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

void THeadlessUserInterface::AbortDialogs() {
  std::lock_guard l_Lock(m_Mutex);
  ++m_AbortDialogsCount;
}

void THeadlessUserInterface::ShowConnecting() {
  std::lock_guard l_Lock(m_Mutex);
  // Counts only changes from hidden to shown: two ShowConnecting calls with no HideConnecting
  // between them count once.
  if (!m_ConnectingShown) ++m_ConnectingShownCount;
  m_ConnectingShown = true;
}

void THeadlessUserInterface::HideConnecting() {
  std::lock_guard l_Lock(m_Mutex);
  m_ConnectingShown = false;
}

bool THeadlessUserInterface::IsConnectingShown() const {
  std::lock_guard l_Lock(m_Mutex);
  return m_ConnectingShown;
}

void THeadlessUserInterface::SetQueryAnswer(TModalResult _Answer) {
  std::lock_guard l_Lock(m_Mutex);
  m_QueryAnswer = _Answer;
}

std::vector<THeadlessUserInterface::TMessage> THeadlessUserInterface::Messages() const {
  std::lock_guard l_Lock(m_Mutex);
  return m_Messages;
}

int THeadlessUserInterface::AbortDialogsCount() const {
  std::lock_guard l_Lock(m_Mutex);
  return m_AbortDialogsCount;
}

int THeadlessUserInterface::ConnectingShownCount() const {
  std::lock_guard l_Lock(m_Mutex);
  return m_ConnectingShownCount;
}

void THeadlessUserInterface::Clear() {
  std::lock_guard l_Lock(m_Mutex);
  m_Messages.clear();
  m_AbortDialogsCount = 0;
  m_ConnectingShownCount = 0;
  m_ConnectingShown = false;
  // Matches the member's initial value, so a cleared instance answers like a new one.
  m_QueryAnswer = mrYes;
  m_FileNameAnswer.clear();
  m_FileDialogCaptions.clear();
  m_FileDialogProposals.clear();
}

namespace {
THeadlessUserInterface g_Headless;
TUserInterface* g_Current = &g_Headless;
}  // namespace

TUserInterface& UserInterface() { return *g_Current; }

// nullptr restores the headless instance, so UserInterface() always has an object to return.
void SetUserInterface(TUserInterface* _Ui) { g_Current = _Ui ? _Ui : &g_Headless; }
