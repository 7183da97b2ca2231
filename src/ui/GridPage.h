#pragma once
#include <QString>
#include <array>

#include "ui/PageController.h"

class QPushButton;
class QVBoxLayout;
class QWidget;
class TDataGrid;

// The commands a grid page may offer, in the order of its button row.
enum TGridCommand { gcmRead, gcmNew, gcmModify, gcmDelete, gcmExport, gcmImport, gcmPrint, gcmCount };

// The texts of one page's buttons: its subject (the buttons are named "btn" + command +
// subject) and the tooltip of each command it offers; an empty tooltip: not offered.
struct TGridPageTexts {
  const char* Subject;
  std::array<const char*, gcmCount> Hints;
  // The import button's caption where it differs from the usual one.
  const char* ImportCaption = nullptr;
};

// A page made of a row of command buttons over one grid with its footer. The read
// command needs a link to the module; import, where the page says so, needs USB chosen
// (whether a module is attached or not). The commands' work is wired by the window.
class TGridPage : public TPageController {
public:
  TGridPage(QWidget* _Page, const QString& _ViewName, const TGridPageTexts& _Texts);

  TDataGrid* Grid() const { return m_Grid; }
  // Null for a command the page does not offer.
  QPushButton* Button(TGridCommand _Command) const { return m_Buttons[_Command]; }

  void ApplyConnection(const TConnectionFacts& _Facts) override;
  // The filter box follows the advanced-filter setting.
  void ApplyDependencies() override;
  void Entered() override;
  void Localize() override;

protected:
  // Import follows the USB choice on this page.
  void SetImportNeedsUsb(bool _Needs) { m_ImportNeedsUsb = _Needs; }

private:
  TDataGrid* m_Grid = nullptr;
  std::array<QPushButton*, gcmCount> m_Buttons{};
  bool m_ImportNeedsUsb = false;
};
