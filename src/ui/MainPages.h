#pragma once
#include <QString>
#include <QTabBar>
#include <QTabWidget>

// The ten pages of the main window, in tab order.
enum TMainPage {
  mpConnection, mpDeviceStatus, mpEventLog, mpDeviceSettings, mpCustomization, mpAdminFunctions,
  mpTimers, mpShemas, mpUsers, mpHolidays, mpPageCount
};

struct TMainPageInfo {
  const char* ControlName;  // the page's objectName, its key in the translation files
  const char* Caption;      // built-in caption
  const char* Hint;         // built-in tooltip of the page's tab
  int IconSlot;             // page picture slot (TTabIcon)
  const char* HelpId;       // help loaded by a click on the caption; empty: none
};

// The page table; the connection page's help depends on the connection mode
// (ConnectionHelpId).
const TMainPageInfo& MainPageInfo(int _Page);
QString ConnectionHelpId(bool _InternetMode);

// Fills _Page with a scroll area and returns the sheet inside it, named _SheetName: a
// page keeps the size its controls need and scrolls in a small window.
QWidget* ScrolledSheet(QWidget* _Page, const QString& _SheetName);

// Tabs on the left whose captions read horizontally, icon above caption.
class TMainTabBar : public QTabBar {
public:
  explicit TMainTabBar(QWidget* _Parent = nullptr);

protected:
  QSize tabSizeHint(int _Index) const override;
  void paintEvent(QPaintEvent* _Event) override;
};

// The page stack with its tab bar on the left.
class TMainPages : public QTabWidget {
public:
  explicit TMainPages(QWidget* _Parent = nullptr);
  QTabBar* Bar() const { return tabBar(); }
};
