#pragma once
// What every screenshot needs: waiting for the windows and the link, and the saving of
// the main window with the dialogs standing over it.
#include <QPixmap>
#include <QString>
#include <functional>
#include <initializer_list>

class QWidget;
class TfrmMain;

constexpr int c_ShotWaitMs = 60000;

// Lets the windows and the link work until _Done holds; false when it never did.
bool WaitUntil(const std::function<bool()>& _Done, int _TimeoutMs = c_ShotWaitMs);
void Settle();

class TShooter {
public:
  explicit TShooter(const QString& _Output) : m_Output(_Output) {}

  void Save(const QPixmap& _Picture, const char* _File);
  // The main window with its visible dialogs drawn where they stand on it.
  void Window(TfrmMain& _Main, const char* _File, std::initializer_list<QWidget*> _Dialogs = {});
  void Fail(const char* _What);
  int Failures() const { return m_Failures; }

private:
  QString m_Output;
  int m_Failures = 0;
};

// The window's own controls, as a user switches them.
void SelectLanguage(TfrmMain& _Main, int _LocaleId);
// As a click on the page's caption: the page with its help.
void SelectPage(TfrmMain& _Main, int _Page);
void SelectTheme(TfrmMain& _Main, const char* _Theme);
