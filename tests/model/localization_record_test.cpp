/*
 * Tests localization texts: parsing module records into a key and a text, storing them under the
 * matching mdLocalization entry, building the modify record for the current entry, and writing a
 * changed text through the record transfer layer. The fixture installs TRecordingTransfer with
 * SetRecordTransfer, so every write the model makes is kept with its arguments and with the record
 * GetLocalizationRecord builds at that moment. With a simulated module attached, the transfer also
 * sends that record and returns the module's answer. The tests rely on 42 entries after
 * DataModuleCreate and on a failed modify leaving the entry and the table state unchanged.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/MainDM.h"
#include "model/RecordTransfer.h"
#include "model/records/LocalizationRecord.h"
#include "module-sim/ModuleSim.h"
#include "support/TempDir.h"

namespace {

// Stands for the transfer layer: records each write and, given a module, sends it the
// record the data model builds for the current row.
class TRecordingTransfer : public TRecordTransfer {
public:
  // One AppendOrChangeRecord call: its arguments and the record built at the time of the call.
  struct TWrite {
    QString Table;
    TEditState EditState;
    bool ShowProgress, ShowErrors, FastMethod;
    QString Record;
  };

  explicit TRecordingTransfer(TdmMain& _Model) : m_Model(_Model) {}

  std::vector<TWrite> Writes;
  TModuleSim* Module = nullptr;
  bool Accept = true;  // the answer without a module

  // The record comes from the model's current row at the time of the call, so it shows what
  // ModifyLocalization put there before writing. Without a module, Accept is the answer; with one,
  // success means the reply ends in an OK line.
  bool AppendOrChangeRecord(const QString& _Table, TEditState _EditState, bool _ShowProgress, bool _ShowErrors,
                            bool _FastMethod) override {
    const QString l_Record = m_Model.GetLocalizationRecord();
    Writes.push_back({_Table, _EditState, _ShowProgress, _ShowErrors, _FastMethod, l_Record});
    if (!Module) return Accept;
    return Module->Execute(QStringLiteral("VN => ") + l_Record).endsWith("\r\nOK\r\n");
  }
  // These tests make no use of emptying or reading, and both return false.
  bool EmptyTable(const QString&, bool) override { return false; }
  bool ReadRecords(const QString&, const QString&, TTransferMode) override { return false; }

private:
  TdmMain& m_Model;
};

// The second bracketed field is the key and the third the text, with spaces and parentheses kept.
// A missing or empty third field gives empty text. A record without a key field, or an empty line,
// fails with an error and leaves both empty.
TEST(LocalizationRecord, RecordsGiveTheirKeyAndText) {
  struct TCase {
    const char* Definition;
    bool Read;
    const char* Key;
    const char* Text;
  };
  const TCase l_Cases[] = {
      {"<27><gent_TStxt><Teszt üzenet>", true, "gent_TStxt", "Teszt üzenet"},
      {"<27><gent_TStxt><>", true, "gent_TStxt", ""},
      {"<3><ltAlarm_IN1 alarm><IN1 riasztás (ajtó)>", true, "ltAlarm_IN1 alarm", "IN1 riasztás (ajtó)"},
      {"<27><gent_TStxt>", true, "gent_TStxt", ""},
      {"<27>", false, "", ""},
      {"", false, "", ""},
  };
  for (const TCase& l_Case : l_Cases) {
    TLocalizationText l_Text;
    QString l_Error;
    EXPECT_EQ(ParseLocalizationRecord(QString::fromUtf8(l_Case.Definition), &l_Text, &l_Error), l_Case.Read)
        << l_Case.Definition;
    EXPECT_EQ(l_Error.isEmpty(), l_Case.Read) << l_Case.Definition;
    EXPECT_EQ(l_Text.m_DeviceKey, QString::fromUtf8(l_Case.Key)) << l_Case.Definition;
    EXPECT_EQ(l_Text.m_Text, QString::fromUtf8(l_Case.Text)) << l_Case.Definition;
  }
}

// A created data module (42 empty entries) with the recording transfer installed.
class Localization : public ::testing::Test {
protected:
  // The home variable is set before the model is created, so the model sees the temporary folder
  // as its home; the transfer needs the created model to build records.
  void SetUp() override {
    qputenv("VARNOK_HOME", m_Home.Path().toUtf8());
    m_Model = std::make_unique<TdmMain>();
    m_Model->DataModuleCreate();
    m_Transfer = std::make_unique<TRecordingTransfer>(*m_Model);
    SetRecordTransfer(m_Transfer.get());
  }

  void TearDown() override {
    // The transfer is removed first, so no write can reach it while the model is destroyed.
    SetRecordTransfer(nullptr);
    m_Model.reset();
    qunsetenv("VARNOK_HOME");
  }

  // Every entry's key and text, in table order.
  QStringList Entries() {
    QStringList l_Entries;
    TMemTable& l_Table = m_Model->mdLocalization;
    for (l_Table.First(); !l_Table.Eof(); l_Table.Next())
      l_Entries << m_Model->Localization.DEVICE_KEY.AsString() + "=" + m_Model->Localization.LOCALIZATION.AsString();
    return l_Entries;
  }

  // If Locate fails, the failure is recorded and the text of whatever row is current is returned.
  QString Text(const QString& _Key) {
    EXPECT_TRUE(m_Model->mdLocalization.Locate(QStringLiteral("DEVICE_KEY"), _Key)) << _Key.toStdString();
    return m_Model->Localization.LOCALIZATION.AsString();
  }

  TTempDir m_Home;
  std::unique_ptr<TdmMain> m_Model;
  std::unique_ptr<TRecordingTransfer> m_Transfer;
};

// The table is back in browse state afterwards, so SetLocalization posts its own edit.
TEST_F(Localization, TextOfTheModuleIsStoredUnderItsKey) {
  ASSERT_TRUE(m_Model->SetLocalization(QString::fromUtf8("<27><gent_TStxt><Teszt üzenet>")));
  EXPECT_EQ(Text("gent_TStxt"), QString::fromUtf8("Teszt üzenet"));
  EXPECT_EQ(m_Model->mdLocalization.State(), tsBrowse);
}

// Records with unknown keys return true but change nothing, and key matching is case-sensitive;
// only the unparsable record returns false.
TEST_F(Localization, UnknownKeyOrUnreadableRecordChangesNothing) {
  const QStringList l_Before = Entries();
  ASSERT_EQ(l_Before.size(), 42);
  EXPECT_TRUE(m_Model->SetLocalization(QStringLiteral("<50><gent_Unknown><Teszt>")));
  EXPECT_TRUE(m_Model->SetLocalization(QStringLiteral("<50><GENT_TSTXT><Teszt>"))) << "keys are exact";
  EXPECT_FALSE(m_Model->SetLocalization(QStringLiteral("<50>")));
  EXPECT_EQ(Entries(), l_Before);
  EXPECT_EQ(m_Model->mdLocalization.State(), tsBrowse);
}

// Text is placed in the record as it stands, including '=', ';', parentheses and '*'. A text with
// an angle bracket or a line break gives an empty record, and the refusal then names the
// LOCALIZATION field.
TEST_F(Localization, ModifyRecordOfTheCurrentEntry) {
  struct TCase {
    const char* Text;
    const char* Record;  // empty: refused
  };
  const TCase l_Cases[] = {
      {"Teszt", "CUS.MOD:<key=gent_TStxt>*<val=Teszt>"},
      {"", "CUS.MOD:<key=gent_TStxt>*<val=>"},
      {"Nyitás = OK; (1) *", "CUS.MOD:<key=gent_TStxt>*<val=Nyitás = OK; (1) *>"},
      {"a<b", ""},
      {"a>b", ""},
      {"két\r\nsor", ""},
  };
  for (const TCase& l_Case : l_Cases) {
    ASSERT_TRUE(m_Model->mdLocalization.Locate(QStringLiteral("DEVICE_KEY"), QStringLiteral("gent_TStxt")));
    m_Model->mdLocalization.Edit();
    m_Model->Localization.LOCALIZATION.SetAsString(QString::fromUtf8(l_Case.Text));
    m_Model->mdLocalization.Post();
    const QString l_Record = m_Model->GetLocalizationRecord();
    EXPECT_EQ(l_Record, QString::fromUtf8(l_Case.Record)) << l_Case.Text;
    EXPECT_EQ(m_Model->LastRecordRefusal().IsRefused(), l_Record.isEmpty()) << l_Case.Text;
    if (l_Record.isEmpty()) {
      EXPECT_TRUE(m_Model->LastRecordRefusal().m_Field.contains("LOCALIZATION"));
    }
  }
}

// A successful modify makes exactly one write: an edit to TRANSL with errors shown, no progress
// and no fast method. The stored text changes too.
TEST_F(Localization, ModifyWritesTheEntryAtOnce) {
  ASSERT_TRUE(m_Model->ModifyLocalization(QStringLiteral("gent_TStxt"), QStringLiteral("Teszt")));
  ASSERT_EQ(m_Transfer->Writes.size(), 1u);
  const TRecordingTransfer::TWrite& l_Write = m_Transfer->Writes[0];
  EXPECT_EQ(l_Write.Table, "TRANSL");
  EXPECT_EQ(l_Write.EditState, StateEdit);
  EXPECT_FALSE(l_Write.ShowProgress);
  EXPECT_TRUE(l_Write.ShowErrors);
  EXPECT_FALSE(l_Write.FastMethod);
  EXPECT_EQ(l_Write.Record, "CUS.MOD:<key=gent_TStxt>*<val=Teszt>");
  EXPECT_EQ(Text("gent_TStxt"), "Teszt");
}

// An unknown key and a text with '<' fail before any write, while a transfer refusal fails after
// one write. In each case the entries match the snapshot and the table ends in browse state.
TEST_F(Localization, ModifyThatCannotBeWrittenKeepsTheEntry) {
  ASSERT_TRUE(m_Model->SetLocalization(QStringLiteral("<27><gent_TStxt><Régi>")));
  const QStringList l_Before = Entries();
  struct TCase {
    const char* Key;
    const char* Text;
    bool Accept;
    size_t Writes;
  };
  const TCase l_Cases[] = {
      {"gent_Unknown", "Új", true, 0},  // no such entry
      {"gent_TStxt", "Új<", true, 0},   // may not be sent
      {"gent_TStxt", "Új", false, 1},   // the module refused it
  };
  for (const TCase& l_Case : l_Cases) {
    m_Transfer->Writes.clear();
    m_Transfer->Accept = l_Case.Accept;
    EXPECT_FALSE(m_Model->ModifyLocalization(QString::fromUtf8(l_Case.Key), QString::fromUtf8(l_Case.Text)))
        << l_Case.Key << " " << l_Case.Text;
    EXPECT_EQ(m_Transfer->Writes.size(), l_Case.Writes) << l_Case.Key << " " << l_Case.Text;
    EXPECT_EQ(Entries(), l_Before) << l_Case.Key << " " << l_Case.Text;
    EXPECT_EQ(m_Model->mdLocalization.State(), tsBrowse);
  }
}

// Each of the simulated module's 42 TRANSL lines is loaded, then every entry's text is compared
// with the module's stored value for its key.
TEST_F(Localization, TextsOfTheModuleReadBackAsStored) {
  TModuleSim l_Module;
  const QStringList l_Lines = l_Module.RecordLines(QStringLiteral("TRANSL"));
  ASSERT_EQ(l_Lines.size(), 42);
  for (const QString& l_Line : l_Lines) ASSERT_TRUE(m_Model->SetLocalization(l_Line)) << l_Line.toStdString();
  TMemTable& l_Table = m_Model->mdLocalization;
  for (l_Table.First(); !l_Table.Eof(); l_Table.Next()) {
    const QString l_Key = m_Model->Localization.DEVICE_KEY.AsString();
    const TSimRecord l_Stored = l_Module.FindRecord(QStringLiteral("TRANSL"), TSimRecord{{"key", l_Key}});
    ASSERT_FALSE(l_Stored.isEmpty()) << l_Key.toStdString();
    EXPECT_EQ(m_Model->Localization.LOCALIZATION.AsString(), l_Stored.value("val")) << l_Key.toStdString();
  }
}

// With the module attached, the text reaches it unchanged, accented capitals included.
TEST_F(Localization, ModuleTakesTheModifyRecord) {
  TModuleSim l_Module;
  m_Transfer->Module = &l_Module;
  const QString l_Text = QString::fromUtf8("Kapu nyitva: ÁRVÍZTŰRŐ (1) = OK");
  ASSERT_TRUE(m_Model->ModifyLocalization(QStringLiteral("gent_Open"), l_Text));
  EXPECT_EQ(l_Module.FindRecord(QStringLiteral("TRANSL"), TSimRecord{{"key", "gent_Open"}}).value("val"), l_Text);
  // Longer than the module takes for an event type: refused, and the entry keeps its text.
  ASSERT_TRUE(m_Model->SetLocalization(QStringLiteral("<0><ltType_gcall><Vezérlés>")));
  EXPECT_FALSE(m_Model->ModifyLocalization(QStringLiteral("ltType_gcall"), QString(60, 'x')));
  EXPECT_EQ(Text("ltType_gcall"), QString::fromUtf8("Vezérlés"));
}

}  // namespace
