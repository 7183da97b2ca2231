#pragma once
#include "ui/GridPage.h"

// Page "Eseménynapló": read, export and print the module's event log; the grid shows
// the newest event first, the event type by its caption, and counts the rows.
class TEventLogPage : public TGridPage {
public:
  explicit TEventLogPage(QWidget* _Page);

  void ConnectDataModule(TdmMain& _DataModule) override;
};
