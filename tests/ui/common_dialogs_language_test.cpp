// The schema, SIM identifier, customised-text and test e-mail dialogs as the program
// creates them, following the interface language.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "MainWindowFixture.h"
#include "link/QtPrinters.h"
#include "model/Translation.h"
#include "ui/DataGrid.h"
#include "ui/Dialogs.h"
#include "ui/LocalizationEditDlg.h"
#include "ui/ShemaOperationDlg.h"
#include "ui/SimIdentifiersDlg.h"
#include "ui/TestEmailDlg.h"
#include "ui/WidgetUserInterface.h"

namespace {

// TearDown resets m_Ui only after the base teardown has run.
class TCommonDialogsLanguageTest : public TMainWindowTest {
protected:
  void TearDown() override {
    TMainWindowTest::TearDown();
    m_Ui.reset();
  }
  std::unique_ptr<TWidgetUserInterface> m_Ui;
};

// What names the entry in failure output; Text reads the live widget on each call, so one entry
// can be checked before and after the language change.
struct TShownText {
  const char* What;
  std::function<QString()> Text;
  QString Hungarian;
  QString English;
};

TEST_F(TCommonDialogsLanguageTest, CaptionsButtonsAndTheListPromptFollowTheLanguage) {
  // Multi-language mode is on and the default language is chosen, so the program starts with the
  // texts the first loop expects in Hungarian.
  WriteSettings({{"UI/MultiLanguage", 1}, {"UI/Language", TTranslation::DefaultLanguage}});
  Start();
  m_Ui = std::make_unique<TWidgetUserInterface>(m_Main.get());
  const TDialogs l_Dialogs = CreateDialogs(*m_Main, *m_Ui);
  ASSERT_NE(l_Dialogs.SimIdentifiers, nullptr);
  // Localize runs after the dialogs exist, so their texts are set from the current language.
  m_Main->Localize();
  // The Hungarian filter prompt is read from the text buffer under its key rather than written
  // out.
  const TShownText l_Texts[] = {
      {"schema write", [&] { return l_Dialogs.ShemaOperation->WriteButton()->text(); }, "Írás", "Write"},
      {"SIM list caption", [&] { return l_Dialogs.SimIdentifiers->windowTitle(); }, "SIM azonosítók", "SIM identifiers"},
      {"SIM list menu", [&] { return l_Dialogs.SimIdentifiers->AutoWidthAction()->text(); },
       "Automatikus oszlopszélesség", "Automatic column widths"},
      {"SIM list prompt", [&] { return l_Dialogs.SimIdentifiers->Grid()->FilterHeader()->Prompt()->text(); },
       TextBuffer().Text(QStringLiteral("pnlMessage2")), "Click here to set a filter!"},
      {"customised text caption", [&] { return l_Dialogs.LocalizationEdit->windowTitle(); }, "Személyre szabás",
       "Customisation"},
      {"test e-mail send", [&] { return l_Dialogs.TestEmail->SendButton()->text(); }, "Küldés", "Send"}};
  for (const TShownText& l_Text : l_Texts) EXPECT_EQ(l_Text.Text(), l_Text.Hungarian) << l_Text.What;
  // findData picks the English item by its data, and choosing it must relocalize the dialogs
  // already created, as the second loop checks.
  m_Main->LanguageSelector()->setCurrentIndex(m_Main->LanguageSelector()->findData(TTranslation::EnglishLanguage));
  for (const TShownText& l_Text : l_Texts) EXPECT_EQ(l_Text.Text(), l_Text.English) << l_Text.What;
}

}  // namespace
