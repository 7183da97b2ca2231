/*
 * Moves values between the main window's controls and the data module's settings table. The Fill
 * functions load the language and theme selectors. ShowSettings copies the settings into the
 * controls under the m_Syncing guard, and the change handlers write back through WriteSetting,
 * which posts each change and reopens the row for editing. ShowHelp, ShowLogo and ShowVersion
 * refresh the help text, logo and version label.
 */
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTextBrowser>
#include <QToolButton>
#include <algorithm>

#include "model/CommonMethods.h"
#include "model/MainDM.h"
#include "model/TextBuffer.h"
#include "ui/ConnectionPage.h"
#include "ui/Icons.h"
#include "ui/Main.h"
#include "ui/MainSettingsWatcher.h"
#include "ui/RtfToHtml.h"
#include "ui/Theme.h"

void TfrmMain::FillLanguageSelector() {
  // Signals are blocked while the list is rebuilt, so clearing and refilling it never reaches
  // cmbLanguageChange and writes a language.
  const QSignalBlocker l_Block(m_cmbLanguage);
  m_cmbLanguage->clear();
  // With no data module or a closed languages table, the selector stays empty.
  if (m_DataModule == nullptr || !m_DataModule->mdLanguages.Active()) return;
  TMemTable& l_Languages = m_DataModule->mdLanguages;
  const int l_Name = m_DataModule->Languages.NAME.Index();
  const int l_Id = m_DataModule->Languages.LOCALE_ID.Index();
  std::vector<std::pair<QString, int>> l_Rows;
  for (int l_Row = 0; l_Row < l_Languages.RecordCount(); ++l_Row)
    l_Rows.emplace_back(l_Languages.ValueAt(l_Row, l_Name).toString(), l_Languages.ValueAt(l_Row, l_Id).toInt());
  // Names are sorted with the locale's collation, and stable_sort keeps table order for equal
  // names. Each item carries its LOCALE_ID, which ShowSettings finds with findData.
  std::stable_sort(l_Rows.begin(), l_Rows.end(),
                   [](const auto& _A, const auto& _B) { return QString::localeAwareCompare(_A.first, _B.first) < 0; });
  for (const auto& [l_Text, l_LocaleId] : l_Rows) m_cmbLanguage->addItem(l_Text, l_LocaleId);
}

bool TfrmMain::WriteSetting(TMemField TSettingsFields::*_Field, const QVariant& _Value) {
  if (m_DataModule == nullptr || !m_DataModule->mdSettings.Active()) return false;
  TMemTable& l_Settings = m_DataModule->mdSettings;
  // The table is put into edit state when needed; if Edit fails, the write returns false.
  if (!l_Settings.IsEditing() && !l_Settings.Edit()) return false;
  TMemField l_Field = m_DataModule->Settings.*_Field;
  // An unchanged value returns true without a Post, so setting a control back to the stored value
  // changes nothing in the table.
  if (l_Field.AsVariant() == _Value) return true;
  if (!l_Field.SetAsVariant(_Value)) return false;
  // The settings row stays in edit state between changes, as the data module keeps it.
  const bool l_Posted = l_Settings.Post();
  // Edit is called again whatever Post returned; the result reports only the Post.
  l_Settings.Edit();
  return l_Posted;
}

// The selector shows each theme's name in the interface language and stands for the
// theme's own name, which is what the settings keep.
void TfrmMain::FillThemeSelector() {
  // Registers the dark theme's shown name as a hidden, translatable panel. ShowThemeNames looks
  // panels up as "lblTheme" followed by the theme's name.
  m_Panels.Add(QStringLiteral("lblThemeDark"), QStringLiteral("Sötét"));
  const QSignalBlocker l_Block(m_cmbSkin);
  for (const QString& l_Name : TTheme::ThemeNames()) m_cmbSkin->addItem(l_Name, l_Name);
  ShowThemeNames();
}

void TfrmMain::ShowThemeNames() {
  for (int l_Index = 0; l_Index < m_cmbSkin->count(); ++l_Index) {
    const QString l_Name = m_cmbSkin->itemData(l_Index).toString();
    const QString l_Shown = m_Panels.Text(QStringLiteral("lblTheme") + l_Name);
    // A theme with no panel, or with an empty one, shows its own name.
    m_cmbSkin->setItemText(l_Index, l_Shown.isEmpty() ? l_Name : l_Shown);
  }
}

// Shows the settings row in the bound controls. The theme follows the selector's value.
void TfrmMain::ShowSettings() {
  // m_Syncing blocks re-entry and tells the change handlers not to write back while the controls
  // are being set.
  if (m_DataModule == nullptr || !m_DataModule->mdSettings.Active() || m_Syncing) return;
  m_Syncing = true;
  const TSettingsFields& l_Settings = m_DataModule->Settings;
  {
    const QSignalBlocker l_Block(m_cmbLanguage);
    // An unknown LOCALE_ID makes findData return -1, which clears the selection.
    m_cmbLanguage->setCurrentIndex(m_cmbLanguage->findData(l_Settings.LOCALE_ID.AsInteger()));
  }
  const QString l_Skin = l_Settings.SKIN.AsString();
  {
    const QSignalBlocker l_Block(m_cmbSkin);
    // An unknown or empty SKIN selects TTheme::DefaultTheme.
    m_cmbSkin->setCurrentIndex(m_cmbSkin->findData(TTheme::IsKnown(l_Skin) ? l_Skin : QString::fromLatin1(TTheme::DefaultTheme)));
  }
  // The selector's signal was blocked, so the theme is applied here rather than by cmbSkinChange.
  TTheme::Apply(m_cmbSkin->currentData().toString());
  m_btnHelpHandle->setVisible(l_Settings.CAN_HIDE_HELP.AsBoolean());
  ShowHelp();
  m_ConnectionPage->ShowSettings();
  m_Syncing = false;
}

void TfrmMain::ShowHelp() {
  if (m_DataModule == nullptr || !m_DataModule->mdSettings.Active()) return;
  const QByteArray l_Help = m_DataModule->Settings.HELP.AsBytes();
  // Rendering is skipped when the bytes match those last shown and the view is not empty.
  if (l_Help == m_ShownHelp && !m_memHelp->document()->isEmpty()) return;
  m_ShownHelp = l_Help;
  m_memHelp->setHtml(l_Help.isEmpty() ? QString() : RtfToHtml(l_Help, palette().color(QPalette::Base)));
}

// The window's own palette: on a theme switch the window hears of it before its children.
// A narrow left panel shows the whole logo, smaller.
void TfrmMain::ShowLogo() {
  QPixmap l_Logo = Icons().Logo(palette().color(QPalette::Window));
  const int l_Room = m_pnlLeft->contentsRect().width();
  // The logo is scaled down only when the panel has a width and the logo is wider. For example, a
  // 300-wide logo at ratio 2 in a 200-wide panel is scaled to 400 device pixels and keeps ratio 2,
  // so it shows 200 wide.
  if (l_Room > 0 && l_Logo.deviceIndependentSize().width() > l_Room) {
    const qreal l_Ratio = l_Logo.devicePixelRatio();
    l_Logo = l_Logo.scaledToWidth(qRound(l_Room * l_Ratio), Qt::SmoothTransformation);
    // The ratio is set again so the scaled pixmap is drawn at the panel's logical width.
    l_Logo.setDevicePixelRatio(l_Ratio);
  }
  m_imgLogo->setPixmap(l_Logo);
}

void TfrmMain::ShowVersion() {
  const QString l_Version = GetVersion();
  m_lblVersion->setText(l_Version.isEmpty() ? QString()
                                            : TextBuffer().Text(QStringLiteral("pnlProgramVersion")) + QStringLiteral(": ") + l_Version);
}

void TfrmMain::cmbLanguageChange(int _Index) {
  // A cleared selector (index -1) and changes made by ShowSettings write nothing.
  if (_Index < 0 || m_Syncing) return;
  WriteSetting(&TSettingsFields::LOCALE_ID, m_cmbLanguage->itemData(_Index).toInt());
  // The language is stored in any case, but applied only once m_CanLocalize is set.
  if (m_CanLocalize) Localize();
}

void TfrmMain::cmbSkinChange(int _Index) {
  if (_Index < 0) return;
  const QString l_Theme = m_cmbSkin->itemData(_Index).toString();
  // The theme is applied even while syncing, but only a change made outside ShowSettings is
  // written to SKIN.
  TTheme::Apply(l_Theme);
  if (!m_Syncing) WriteSetting(&TSettingsFields::SKIN, l_Theme);
}

void TfrmMain::btnHelpHandleClick() {
  // The current visibility decides the new state: a visible panel is hidden and HIDE_HELP becomes
  // true.
  const bool l_Hide = m_pnlLeft->isVisible();
  m_pnlLeft->setVisible(!l_Hide);
  WriteSetting(&TSettingsFields::HIDE_HELP, l_Hide);
  m_edtFocusSink->setFocus();
  PlaceSettingsBox();
}
