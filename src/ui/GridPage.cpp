/*
 * Builds the page at construction: a row of buttons, one per offered command, with the grid below
 * taking the spare height, followed by the grid's filter box and footer. The buttons are kept by
 * command index, so the connection facts and settings can later enable the read and import buttons
 * and allow the filter box.
 */
#include "ui/GridPage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/MainDM.h"
#include "ui/DataGrid.h"
#include "ui/CommandButton.h"
#include "ui/Icons.h"

namespace {

struct TCommandLook {
  const char* Name;
  const char* Caption;
  TButtonIcon Icon;
};

// Indexed by TGridCommand, so the entries must keep the enum's order.
constexpr std::array<TCommandLook, gcmCount> c_Commands{{
    {"btnRead", "Olvasás", biRead},
    {"btnNew", "Új", biNew},
    {"btnModify", "Módosítás", biEdit},
    {"btnDelete", "Törlés", biDelete},
    {"btnExport", "Exportálás", biExport},
    {"btnImport", "Importálás", biImport},
    {"btnPrint", "Nyomtatás", biPrint},
}};

}  // namespace

TGridPage::TGridPage(QWidget* _Page, const QString& _ViewName, const TGridPageTexts& _Texts)
    : TPageController(_Page) {
  auto* l_Layout = new QVBoxLayout(_Page);
  auto* l_Row = new QHBoxLayout();
  for (int l_Command = 0; l_Command < gcmCount; ++l_Command) {
    const char* l_Hint = _Texts.Hints[l_Command];
    // A null or empty hint leaves that command's button null.
    if (l_Hint == nullptr || *l_Hint == '\0') continue;
    const TCommandLook& l_Look = c_Commands[l_Command];
    const char* l_Caption =
        l_Command == gcmImport && _Texts.ImportCaption != nullptr ? _Texts.ImportCaption : l_Look.Caption;
    // The object name joins the command's name and the subject: a subject "User" gives
    // "btnReadUser" for the read command.
    m_Buttons[l_Command] = CommandButton(_Page, l_Row, l_Look.Icon,
                                         QString::fromLatin1(l_Look.Name) + QString::fromLatin1(_Texts.Subject),
                                         l_Caption, l_Hint);
  }
  l_Row->addStretch();
  l_Layout->addLayout(l_Row);
  m_Grid = new TDataGrid(_ViewName, _Page);
  // Stretch factor 1 hands all spare height to the grid.
  l_Layout->addWidget(m_Grid, 1);
  l_Layout->addWidget(m_Grid->FilterBox());
  l_Layout->addWidget(m_Grid->Footer());
  // Nothing is read before a link stands.
  if (m_Buttons[gcmRead] != nullptr) m_Buttons[gcmRead]->setEnabled(false);
}

void TGridPage::ApplyConnection(const TConnectionFacts& _Facts) {
  if (m_Buttons[gcmRead] != nullptr) m_Buttons[gcmRead]->setEnabled(_Facts.Online);
  // Import is touched only after SetImportNeedsUsb(true); otherwise its enabled state is left as
  // it is.
  if (m_ImportNeedsUsb && m_Buttons[gcmImport] != nullptr) m_Buttons[gcmImport]->setEnabled(_Facts.UsbSelected);
}

void TGridPage::ApplyDependencies() {
  const TdmMain* l_Model = dmMain();
  // Without a data module the filter box is not allowed.
  m_Grid->SetFilterBoxAllowed(l_Model != nullptr && l_Model->Settings.ADVANCED_GRID_FILTERS.AsBoolean());
}

void TGridPage::Entered() {
  // Re-read on each entry, so a settings change shows once the page is opened again.
  ApplyDependencies();
  m_Grid->setFocus(Qt::OtherFocusReason);
}

void TGridPage::Localize() { m_Grid->Localize(); }
