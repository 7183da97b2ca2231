// The module's customisable texts: the 42 entries of mdLocalization.
#include "base/Logger.h"
#include "model/MainDM.h"
#include "model/RecordTransfer.h"
#include "model/TextBuffer.h"
#include "model/records/LocalizationRecord.h"

namespace {

// One row of the customisable-text table. Together with its device key, each row carries a group
// and a length limit that are copied into the row.
struct TLocalizationEntry {
  int m_Key;  // also selects the caption, entry "pnlLocalization<key>"
  const char* m_DeviceKey;
  int m_Group;
  int m_Length;  // characters the module accepts
};

// In the order they are appended; the first four are the event types.
const TLocalizationEntry c_Entries[] = {
    {0, "ltType_gcall", 0, 49},         {41, "ltType_gden", 0, 49},          {1, "ltType_sms", 0, 49},
    {2, "ltType_alarm", 0, 49},         {3, "ltAlarm_IN1 alarm", 1, 125},    {4, "ltAlarm_IN2 alarm", 1, 125},
    {5, "ltAlarm_IN3 alarm", 1, 125},   {6, "ltAlarm_IN4 alarm", 1, 125},    {7, "ltCallLeft_N", 2, 125},
    {8, "ltCallLeft_S", 2, 125},        {9, "ltCallLeft_R", 2, 125},         {10, "ltCallRight_allow", 2, 125},
    {11, "ltCallRight__none_", 2, 125}, {12, "ltCallRight___none_", 2, 125}, {13, "ltCallRight_Unknown", 2, 125},
    {14, "ltCallLeft_P", 2, 125},       {15, "ltCallRight_deny", 2, 125},    {16, "gent_CallHn", 2, 125},
    {17, "gent_CallUn", 3, 125},        {18, "gent_OpenFail", 3, 125},       {19, "gent_SetChg", 3, 125},
    {20, "gent_ReportMailSub", 3, 84},  {21, "gent_TMtxt", 4, 125},          {22, "gent_TMsub", 4, 125},
    {23, "gent_OpenFailUH", 3, 125},    {24, "ltCallRight_allowc", 2, 125},  {25, "gent_Open", 3, 125},
    {26, "gent_Close", 3, 125},         {27, "gent_TStxt", 4, 69},           {28, "gent_UsrAdd", 3, 125},
    {29, "gent_UsrMod", 3, 125},        {30, "gent_UsrDel", 3, 125},         {31, "gent_SchAdd", 3, 125},
    {32, "gent_SchMod", 3, 125},        {33, "gent_SchDel", 3, 125},         {34, "gent_HolAdd", 3, 125},
    {35, "gent_HolMod", 3, 125},        {36, "gent_HolDel", 3, 125},         {37, "gent_FscAdd", 3, 125},
    {38, "gent_FscMod", 3, 125},        {39, "gent_FscDel", 3, 125},         {40, "gent_TrtMod", 3, 125},
};

// Builds the entry name from the key. For example, key 41 reads "pnlLocalization41" from the
// message-text buffer.
QString Caption(int _Key) { return TextBuffer().Text(QStringLiteral("pnlLocalization") + QString::number(_Key)); }

}  // namespace

void TdmMain::InitLocalization() {
  // A pending edit is posted before the table is walked or appended to.
  if (mdLocalization.IsEditing()) mdLocalization.Post();
  mdLocalization.DisableControls();
  if (!mdLocalization.IsEmpty()) {
    // After a language change: the customised texts stay, the captions follow the language.
    const TMemBookmark l_Position = mdLocalization.GetBookmark();
    for (mdLocalization.First(); !mdLocalization.Eof(); mdLocalization.Next()) {
      mdLocalization.Edit();
      Localization.CAPTION.SetAsString(Caption(Localization.KEY.AsInteger()));
      mdLocalization.Post();
    }
    mdLocalization.GotoBookmark(l_Position);
  } else {
    if (!mdLocalization.Active()) mdLocalization.Open();
    // Rows start with an empty customised text. The caption, key, group and length come from
    // c_Entries, in its order.
    for (const TLocalizationEntry& l_Entry : c_Entries) {
      mdLocalization.Append();
      Localization.DEVICE_KEY.SetAsString(QString::fromLatin1(l_Entry.m_DeviceKey));
      Localization.LOCALIZATION.Clear();
      Localization.CAPTION.SetAsString(Caption(l_Entry.m_Key));
      Localization.KEY.SetAsInteger(l_Entry.m_Key);
      Localization.GROUP_ORDER.SetAsInteger(l_Entry.m_Group);
      Localization.LENGTH.SetAsInteger(l_Entry.m_Length);
      mdLocalization.Post();
    }
    mdLocalization.First();
  }
  mdLocalization.EnableControls();
  // The event-type list reads the customised texts of four of these rows, so it is rebuilt after
  // they change.
  InitEventType();
}

// Sets a length of 125 on the current row. InitLocalization then overwrites it with each entry's
// own length.
void TdmMain::mdLocalizationNewRecord(TMemTable&) { Localization.LENGTH.SetAsInteger(125); }

bool TdmMain::SetLocalization(const QString& _Definition) {
  TLocalizationText l_Text;
  QString l_Error;
  if (!ParseLocalizationRecord(_Definition, &l_Text, &l_Error)) {
    Log(ltError, QStringLiteral("SetLocalization # Failed"), l_Error);
    return false;
  }
  // A device key that no row has is passed over and still counts as success.
  if (!mdLocalization.Locate(Localization.DEVICE_KEY.Name(), l_Text.m_DeviceKey)) return true;
  mdLocalization.Edit();
  Localization.LOCALIZATION.SetAsString(l_Text.m_Text);
  // If the post fails, the edit is cancelled and the whole definition is logged.
  if (mdLocalization.Post()) return true;
  mdLocalization.Cancel();
  Log(ltError, QStringLiteral("SetLocalization # Failed"), QStringLiteral("The text could not be stored: ") + _Definition);
  return false;
}

QString TdmMain::GetLocalizationRecord() {
  // The builder's refusal is kept, so a caller can report which field and character left the
  // record empty.
  const TRecordBuilder l_Record = LocalizationModifyRecord(Localization);
  m_LastRecordRefusal = l_Record.Refusal();
  return l_Record.Text();
}

bool TdmMain::ModifyLocalization(const QString& _DeviceKey, const QString& _Localization) {
  if (!mdLocalization.Locate(Localization.DEVICE_KEY.Name(), _DeviceKey)) return false;
  // The old text is kept so the row can be restored if the module does not take the new one.
  const QString l_Previous = Localization.LOCALIZATION.AsString();
  mdLocalization.Edit();
  Localization.LOCALIZATION.SetAsString(_Localization);
  // A text the module may not receive never reaches the table either.
  if (GetLocalizationRecord().isEmpty()) {
    mdLocalization.Cancel();
    Log(ltError, QStringLiteral("ModifyLocalization # Failed"),
        QStringLiteral("%1 holds %2, which the module cannot take")
            .arg(m_LastRecordRefusal.m_Field, UnsafeCharacterName(m_LastRecordRefusal.m_Character)));
    return false;
  }
  // A post that fails leaves nothing changed in the table, and nothing is sent.
  if (!mdLocalization.Post()) {
    mdLocalization.Cancel();
    return false;
  }
  // After a successful post the row is sent to the module. If that fails, the row is found again
  // by key and the old text is written back.
  if (RecordTransfer().AppendOrChangeRecord(QStringLiteral("TRANSL"), StateEdit, false, true, false)) return true;
  // The table shows what the module holds.
  if (!mdLocalization.Locate(Localization.DEVICE_KEY.Name(), _DeviceKey)) return false;
  mdLocalization.Edit();
  Localization.LOCALIZATION.SetAsString(l_Previous);
  mdLocalization.Post();
  return false;
}
