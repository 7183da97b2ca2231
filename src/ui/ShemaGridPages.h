#pragma once
#include "ui/GridPage.h"

// Pages "Időzített vezérlés" and "Belépési sémák": the seven commands over a grid of
// weekly schemas (name, one text per weekday and the holiday text), by name, counted.
class TTimersPage : public TGridPage {
public:
  explicit TTimersPage(QWidget* _Page);
  void ConnectDataModule(TdmMain& _DataModule) override;
};

class TShemasPage : public TGridPage {
public:
  explicit TShemasPage(QWidget* _Page);
  void ConnectDataModule(TdmMain& _DataModule) override;
};
