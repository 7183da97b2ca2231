/*
 * Builds the customisation page's command buttons when constructed. The grid over the localisation
 * tables is made only in ConnectDataModule, once the data module is known, and is placed below the
 * buttons. Moving the grid's current entry locates the same key in the localisation table, so the
 * table's current row follows the selected text. Read is enabled only while ApplyConnection
 * reports the connection online.
 */
#include "ui/CustomizationPage.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/MainDM.h"
#include "ui/CommandButton.h"
#include "ui/Icons.h"
#include "ui/LocalizationGrid.h"
#include "ui/LocalizationGridModel.h"
#include "ui/MainPages.h"

TCustomizationPage::TCustomizationPage(QWidget* _Page) : TPageController(_Page) {
  m_Sheet = ScrolledSheet(_Page, QStringLiteral("pnlCustomization"));
  auto* l_Layout = new QVBoxLayout(m_Sheet);
  auto* l_Buttons = new QHBoxLayout();
  m_btnRead = CommandButton(m_Sheet, l_Buttons, biRead, "btnReadLocalization", "Olvasás",
                            "A személyre szabott szövegek olvasása a modulból");
  m_btnModify = CommandButton(m_Sheet, l_Buttons, biEdit, "btnModifyLocalization", "Módosítás",
                              "A kiválasztott szöveg módosítása");
  m_btnExport = CommandButton(m_Sheet, l_Buttons, biExport, "btnExportLocalization", "Exportálás",
                              "A szövegek mentése CSV fájlba");
  m_btnImport = CommandButton(m_Sheet, l_Buttons, biImport, "btnImportLocalization", "Importálás",
                              "A szövegek betöltése CSV fájlból és írása a modulba");
  m_btnPrint = CommandButton(m_Sheet, l_Buttons, biPrint, "btnPrintLocalization", "Nyomtatás",
                             "A szövegek nyomtatása");
  l_Buttons->addStretch(1);
  l_Layout->addLayout(l_Buttons);
  // Read starts disabled and stays so until ApplyConnection reports an online connection.
  m_btnRead->setEnabled(false);
}

TCustomizationPage::~TCustomizationPage() = default;

// Until this runs, m_Grid is null and Entered and Localize return without doing anything.
void TCustomizationPage::ConnectDataModule(TdmMain& _DataModule) {
  m_DataModule = &_DataModule;
  m_Model = std::make_unique<TLocalizationGridModel>(_DataModule.mdLocalization, _DataModule.Localization,
                                                     _DataModule.mdLocalizationGroups, _DataModule.LocalizationGroups);
  m_Grid = new TLocalizationGrid(*m_Model, m_Sheet);
  // The cast relies on the sheet's layout being the QVBoxLayout made in the constructor. A stretch
  // factor of 1 lets the grid take all the height below the buttons.
  static_cast<QVBoxLayout*>(m_Sheet->layout())->addWidget(m_Grid, 1);
  connect(m_Grid->View()->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this] { CurrentEntryChanged(); });
}

void TCustomizationPage::CurrentEntryChanged() {
  // An index whose KeyRole data is invalid leaves the table's current row unchanged.
  const QVariant l_Key = m_Grid->View()->currentIndex().data(TLocalizationGridModel::KeyRole);
  if (!l_Key.isValid() || m_DataModule == nullptr) return;
  m_DataModule->mdLocalization.Locate(m_DataModule->Localization.KEY.Name(), l_Key);
}

void TCustomizationPage::ApplyConnection(const TConnectionFacts& _Facts) { m_btnRead->setEnabled(_Facts.Online); }

// Does nothing before the grid exists; otherwise it focuses the grid and opens all its groups.
void TCustomizationPage::Entered() {
  if (m_Grid == nullptr) return;
  m_Grid->View()->setFocus();
  m_Grid->ExpandAll();
}

void TCustomizationPage::Localize() {
  if (m_Grid != nullptr) m_Grid->Localize();
}
