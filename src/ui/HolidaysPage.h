#pragma once
#include "ui/MainTexts.h"
#include "ui/PageController.h"

class QDate;
class QPushButton;
class QWidget;
class THolidayCalendar;

// Page "Ünnepnapok": the holiday calendar over the data module's holiday store, with
// the commands read, write, export, import and print (the commands are the window's).
// Toggling a day goes through the data module's holiday bookkeeping.
class THolidaysPage : public TPageController {
public:
  // The installer setting's values for the first day of the week.
  static inline const QString MondayFirst = QStringLiteral("mon");
  static inline const QString SundayFirst = QStringLiteral("sun");

  explicit THolidaysPage(QWidget* _Page);

  void ConnectDataModule(TdmMain& _DataModule) override;
  void ApplyConnection(const TConnectionFacts& _Facts) override;
  void Entered() override;
  void Localize() override;

  // A free day (or one marked for removal) becomes a holiday; a holiday goes (a local
  // one at once, one of the module marked until the next write).
  void ToggleDay(const QDate& _Day);

  QPushButton* ReadButton() const { return m_btnRead; }
  QPushButton* WriteButton() const { return m_btnWrite; }
  QPushButton* ExportButton() const { return m_btnExport; }
  QPushButton* ImportButton() const { return m_btnImport; }
  QPushButton* PrintButton() const { return m_btnPrint; }
  THolidayCalendar* Calendar() const { return m_Calendar; }

private:
  TTextPanels m_Panels;
  TdmMain* m_DataModule = nullptr;
  QPushButton* m_btnRead = nullptr;
  QPushButton* m_btnWrite = nullptr;
  QPushButton* m_btnExport = nullptr;
  QPushButton* m_btnImport = nullptr;
  QPushButton* m_btnPrint = nullptr;
  THolidayCalendar* m_Calendar = nullptr;
};
