/*
 * Builds the holidays page: a row of command buttons above a stretching calendar inside a scrolled
 * sheet. The calendar's toggle requests go to the data module's holiday calls. The first day of
 * the week comes from the device settings when the page is entered, and the calendar's locale
 * comes from a text panel on each Localize.
 */
#include "ui/HolidaysPage.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/MainDM.h"
#include "ui/HolidayCalendar.h"
#include "ui/CommandButton.h"
#include "ui/Icons.h"
#include "ui/MainPages.h"

namespace {

const QString c_LocalePanel = QStringLiteral("lblCalendarLocale");

}  // namespace

THolidaysPage::THolidaysPage(QWidget* _Page) : TPageController(_Page), m_Panels(_Page) {
  QWidget* const l_Sheet = ScrolledSheet(_Page, QStringLiteral("pnlHolidays"));
  auto* l_Layout = new QVBoxLayout(l_Sheet);
  auto* l_Buttons = new QHBoxLayout();
  m_btnRead = CommandButton(l_Sheet, l_Buttons, biRead, "btnReadHolidays", "Olvasás", "Az ünnepnapok olvasása a modulból");
  m_btnWrite = CommandButton(l_Sheet, l_Buttons, biWrite, "btnWriteHolidays", "Írás",
                             "Az ünnepnapok változásainak írása a modulba");
  m_btnExport = CommandButton(l_Sheet, l_Buttons, biExport, "btnExportHolidays", "Exportálás",
                              "Az ünnepnapok mentése CSV fájlba");
  m_btnImport = CommandButton(l_Sheet, l_Buttons, biImport, "btnImportHolidays", "Importálás",
                              "Ünnepnapok betöltése CSV fájlból");
  m_btnPrint = CommandButton(l_Sheet, l_Buttons, biPrint, "btnPrintHolidays", "Nyomtatás", "Az ünnepnapok nyomtatása");
  l_Buttons->addStretch(1);
  l_Layout->addLayout(l_Buttons);
  // Read stays disabled until ApplyConnection reports an online connection.
  m_btnRead->setEnabled(false);
  m_Calendar = new THolidayCalendar(l_Sheet);
  l_Layout->addWidget(m_Calendar, 1);
  connect(m_Calendar, &THolidayCalendar::DayToggleRequested, this, [this](const QDate& _Day) { ToggleDay(_Day); });
  // Localize reads this panel's text as the calendar's locale name.
  m_Panels.Add(c_LocalePanel, QStringLiteral("hu_HU"));
  // This sets the initial month and day names.
  Localize();
}

void THolidaysPage::ConnectDataModule(TdmMain& _DataModule) {
  m_DataModule = &_DataModule;
  // From here on the calendar watches the module's holiday store.
  m_Calendar->SetStore(&_DataModule.Holidays());
}

void THolidaysPage::ApplyConnection(const TConnectionFacts& _Facts) { m_btnRead->setEnabled(_Facts.Online); }

void THolidaysPage::Entered() {
  // Focus lets the arrow keys and Space work at once.
  m_Calendar->setFocus();
  // Without an active device-settings dataset, the current first day of the week stays.
  if (m_DataModule == nullptr || !m_DataModule->mdDeviceSettings.Active()) return;
  const QString l_First = m_DataModule->DeviceSettings.FIRST_WEEKDAY.AsString();
  // Any other setting value also leaves the first day unchanged.
  if (l_First == MondayFirst) m_Calendar->SetFirstDayOfWeek(Qt::Monday);
  else if (l_First == SundayFirst) m_Calendar->SetFirstDayOfWeek(Qt::Sunday);
}

void THolidaysPage::Localize() { m_Calendar->SetCalendarLocale(QLocale(m_Panels.Text(c_LocalePanel))); }

void THolidaysPage::ToggleDay(const QDate& _Day) {
  if (m_DataModule == nullptr || !_Day.isValid()) return;
  // A day that IsFreeDay reports as free becomes a holiday; any other day is deleted.
  if (m_DataModule->IsFreeDay(_Day, nullptr)) m_DataModule->CreateHoliday(_Day, false);
  else m_DataModule->DeleteHoliday(_Day);
}
