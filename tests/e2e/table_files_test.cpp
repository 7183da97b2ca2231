// The program driven end to end, on each link: every table out to its file and, after the
// module lost it, back from the file into the module.
#include <QCheckBox>

#include "EndToEndFixture.h"
#include "ui/ExportImportDlg.h"

namespace {

// A table's records as the module holds them, without their storage indexes.
QStringList Records(const TModuleSim& _Module, const char* _Table) {
  QStringList l_Records;
  for (const QString& l_Line : _Module.RecordLines(QString::fromLatin1(_Table)))
    l_Records << l_Line.mid(l_Line.indexOf(QLatin1Char('>')) + 1);
  l_Records.sort();
  return l_Records;
}

}  // namespace

// Each table is read, saved to a file, lost in the module (emptied or changed there) and
// read again; the file brings it back, through the page's own import (and write, where
// the page writes separately): the module holds what it held before. Users and schemas
// come back over USB only.
TEST_P(TEndToEndTest, EveryTableGoesOutToAFileAndComesBack) {
  auto* l_Settings = Page<TDeviceSettingsPage>(mpDeviceSettings);
  auto* l_Texts = Page<TCustomizationPage>(mpCustomization);
  auto* l_Holidays = Page<THolidaysPage>(mpHolidays);
  TfrmExportImportDlg* l_UserImport = m_Dialogs.ExportImport;
  const auto l_Reset = [this](std::initializer_list<const char*> _Codes) {
    for (const char* l_Code : _Codes)
      ASSERT_TRUE(m_Module->Execute(QStringLiteral("VN => %1.RESET").arg(QString::fromLatin1(l_Code))).contains("OK"));
  };
  const QString l_Mail = QStringLiteral("GATE:SMAIL.VAL");
  struct TCase {
    TMainPage Page;
    QAbstractButton* Export;
    QAbstractButton* Import;
    QAbstractButton* Write;  // null: the import writes itself
    bool UsbOnly;            // the import is offered over USB only
    std::function<void()> Lose;
    std::function<QStringList()> Held;
  };
  const TCase l_Cases[] = {
      {mpTimers, GridButton(mpTimers, gcmExport), GridButton(mpTimers, gcmImport), nullptr,
       false, [&] { l_Reset({"TCN"}); }, [this] { return Records(*m_Module, "FSCH"); }},
      {mpUsers, GridButton(mpUsers, gcmExport), GridButton(mpUsers, gcmImport), nullptr,
       true, [&] { l_Reset({"APP", "USR"}); }, [this] { return Records(*m_Module, "USER"); }},
      // Schemas come back only into a module without users.
      {mpShemas, GridButton(mpShemas, gcmExport), GridButton(mpShemas, gcmImport), nullptr,
       true, [&] { l_Reset({"APP", "USR", "SCH"}); }, [this] { return Records(*m_Module, "SCHEMAS"); }},
      {mpCustomization, l_Texts->ExportButton(), l_Texts->ImportButton(), nullptr, false,
       [this] {
         const QString l_Key = Records(*m_Module, "TRANSL").first().section(QLatin1Char('>'), 0, 0).mid(1);
         ASSERT_TRUE(m_Module->Execute(QStringLiteral("VN => CUS.MOD:<key=%1>*<val=Más szöveg>").arg(l_Key)).contains("OK"));
       },
       [this] { return Records(*m_Module, "TRANSL"); }},
      {mpHolidays, l_Holidays->ExportButton(), l_Holidays->ImportButton(), l_Holidays->WriteButton(), false,
       [&] { l_Reset({"THL"}); }, [this] { return Records(*m_Module, "HOL"); }},
      {mpDeviceSettings, l_Settings->Button(TDeviceSettingsPage::dbSaveToFile),
       l_Settings->Button(TDeviceSettingsPage::dbLoadFromFile), l_Settings->Button(TDeviceSettingsPage::dbWrite), false,
       [&] { ASSERT_EQ(m_Module->SetSetting(l_Mail, QStringLiteral("masik@varnok.hu")), seNone); },
       [&] {
         QStringList l_Values;
         for (const char* l_Key : {"GATE:SMAIL.VAL", "GATE:EREP.MA", "GATE:CMOD.MOD", "REM:IPR1.PORT"})
           l_Values << m_Module->Setting(QString::fromLatin1(l_Key));
         return l_Values;
       }},
  };
  for (const TCase& l_Case : l_Cases) {
    const char* l_Name = MainPageInfo(l_Case.Page).ControlName;
    SCOPED_TRACE(l_Name);
    ASSERT_TRUE(ReadPage(l_Case.Page));
    const QStringList l_Before = l_Case.Held();
    ASSERT_FALSE(l_Before.isEmpty());
    const QString l_File = m_Home.File(QString::fromLatin1(l_Name) + QStringLiteral(".csv"));
    m_Ui.SetFileNameAnswer(l_File);
    ASSERT_TRUE(Click(l_Case.Page, l_Case.Export));
    ASSERT_TRUE(QFile::exists(l_File)) << Messages().join('\n').toStdString();
    if (l_Case.UsbOnly && GetParam() == lkRelay) {
      EXPECT_FALSE(l_Case.Import->isEnabled());
      continue;
    }

    ASSERT_NO_FATAL_FAILURE(l_Case.Lose());
    ASSERT_NE(l_Case.Held(), l_Before);
    ASSERT_TRUE(ReadPage(l_Case.Page));
    if (l_Case.Page == mpUsers) {
      WhenShown(l_UserImport, [l_UserImport, l_File] {
        l_UserImport->FileNameEdit()->setText(l_File);
        QTest::mouseClick(l_UserImport->ImportButton(), Qt::LeftButton);
      });
    }
    ASSERT_TRUE(Click(l_Case.Page, l_Case.Import)) << Messages().join('\n').toStdString();
    if (l_Case.Write != nullptr) {
      ASSERT_TRUE(Click(l_Case.Page, l_Case.Write)) << Messages().join('\n').toStdString();
    }
    EXPECT_EQ(l_Case.Held(), l_Before) << Messages().join('\n').toStdString();
  }
}
