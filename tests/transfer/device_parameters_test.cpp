/*
 * Tests TranferDeviceParameters over both links in its three modes: settings page, user-admin rule
 * and all settings. Reads and writes go to the fixture's fake module, and the tests compare the
 * PROP requests in order. The CanWrite flag ties the calls together: a successful settings-page
 * read sets it, a settings-page write is refused without it, and the rule and all-settings reads
 * leave it as it was. A write is refused before anything is sent if any value could end its
 * command. A read reports progress to the dialog or the backup bar and stops at a failing key or a
 * cancel.
 */
#include <gtest/gtest.h>

#include "SettingsTransferFixture.h"
#include "model/TextBuffer.h"
#include "model/records/DeviceSettingsLists.h"
#include "transfer/DeviceParameters.h"

namespace {

using TDeviceParameters = TSettingsTransferTest;

QString Text(const char* _Name) { return TextBuffer().Text(QString::fromLatin1(_Name)); }
// A read request is the key followed by a question mark.
QString Prop(const TDeviceSettingsKey& _Entry) { return QStringLiteral("PROP => %1?").arg(QString::fromLatin1(_Entry.m_Key)); }

// Key 40 of the settings page fails: the keys after it are never asked for, the 39
// before it keep what the module sent, and the write-after-read flag stays as it was.
TEST_P(TDeviceParameters, ReadStopsAtTheFailingKeyAndKeepsWhatArrived) {
  constexpr int c_Failing = 39;  // 0-based: the 40th key
  const TDeviceSettingsKey& l_FailingEntry = g_DeviceSettings[c_Failing];
  // These values should be copied by the read, so the checks below need these keys to come before
  // the failing one.
  ASSERT_EQ(m_Module->SetSetting(QStringLiteral("GATE:EREP.SU"), QStringLiteral("Kapu Nyugat")), seNone);
  ASSERT_EQ(m_Module->SetSetting(QStringLiteral("GATE:CMOD.MOD"), QStringLiteral("3")), seNone);
  ASSERT_EQ(m_Module->SetSetting(QStringLiteral("GSM:CONF.SLM"), QStringLiteral("40")), seNone);
  m_Module->SetKeyError(QString::fromLatin1(l_FailingEntry.m_Key), seBadValue);
  // Values the program holds before: the failing key's and the next one's must survive.
  m_Model->mdDeviceSettings.Edit();
  // The failing key's field and the next field get values that the failed read must leave alone.
  const TMemField l_FailingField = m_Model->DeviceSettings.*(l_FailingEntry.m_Field);
  const TMemField l_NextField = m_Model->DeviceSettings.*(g_DeviceSettings[c_Failing + 1].m_Field);
  ASSERT_TRUE(m_Model->SetFieldValue(l_FailingField, QStringLiteral("77")));
  ASSERT_TRUE(m_Model->SetFieldValue(l_NextField, QStringLiteral("sun")));
  m_Model->mdDeviceSettings.Post();
  // Cleared first so that the check below shows a failed read does not set it.
  SetCanWrite(false);

  EXPECT_FALSE(TranferDeviceParameters(TTRead, tmDeviceParams));

  QStringList l_Expected;
  // Keys 0 to 39 make 40 requests, and the repeat of key 39 makes 41 in all.
  for (int l_Index = 0; l_Index <= c_Failing; ++l_Index) l_Expected << Prop(g_DeviceSettings[l_Index]);
  l_Expected << Prop(l_FailingEntry);  // the link's one repetition of a failed request
  EXPECT_EQ(ModuleRequests(), l_Expected) << ModuleRequests().join(" | ").toStdString();
  // Only the 39 keys before the failure are compared with the module.
  for (int l_Index = 0; l_Index < c_Failing; ++l_Index) {
    const TDeviceSettingsKey& l_Entry = g_DeviceSettings[l_Index];
    EXPECT_EQ(TdmMain::GetFieldValue(m_Model->DeviceSettings.*(l_Entry.m_Field)), m_Module->Setting(l_Entry.m_Key))
        << l_Entry.m_Key;
  }
  EXPECT_EQ(m_Model->DeviceSettings.REPORT_SUBJECT.AsString(), "Kapu Nyugat");
  EXPECT_EQ(m_Model->DeviceSettings.SMS_LIMIT.AsInteger(), 40);
  EXPECT_EQ(TdmMain::GetFieldValue(l_FailingField), "77");
  EXPECT_EQ(TdmMain::GetFieldValue(l_NextField), "sun");
  // The row is posted even though the read failed.
  EXPECT_EQ(m_Model->mdDeviceSettings.State(), tsBrowse) << "the row is posted";
  EXPECT_FALSE(CanWrite());
  // The error text is built from the error code and the pnlErrorOnRead caption.
  EXPECT_EQ(Messages(mtError), QStringList({TextBuffer().GetErrorMessage(seBadValue, Text("pnlErrorOnRead"))}));
  const QString l_Log = LogText();
  EXPECT_TRUE(l_Log.contains(QStringLiteral("TranferDeviceParameters # Read"))) << l_Log.toStdString();
  EXPECT_TRUE(l_Log.contains(QStringLiteral("error=%1").arg(int(seBadValue)))) << l_Log.toStdString();
}

TEST_P(TDeviceParameters, ASuccessfulReadOfTheSettingsPageAllowsWritingItBack) {
  // Without a prior read, a settings-page write sends nothing and warns.
  SetCanWrite(false);
  EXPECT_FALSE(TranferDeviceParameters(TTWrite, tmDeviceParams));
  EXPECT_TRUE(ModuleRequests().isEmpty());
  EXPECT_EQ(Messages(mtWarning), QStringList({Text("pnlCanNotWriteDeviceSettings")}));

  ASSERT_EQ(m_Module->SetSetting(QStringLiteral("GATE:IN2.SMS"), QStringLiteral("Kapu nyitva")), seNone);
  // The successful read sets the flag, so the write below may go out.
  EXPECT_TRUE(TranferDeviceParameters(TTRead, tmDeviceParams));
  EXPECT_TRUE(CanWrite());
  EXPECT_EQ(m_Model->DeviceSettings.IN2_MESSAGE.AsString(), "Kapu nyitva");

  m_Model->mdDeviceSettings.Edit();
  m_Model->DeviceSettings.IN2_MESSAGE.SetAsString(QStringLiteral("Kapu zárva"));
  m_Model->mdDeviceSettings.Post();
  EXPECT_TRUE(TranferDeviceParameters(TTWrite, tmDeviceParams));
  EXPECT_EQ(m_Module->Setting(QStringLiteral("GATE:IN2.SMS")), QString::fromUtf8("Kapu zárva"));
  EXPECT_EQ(Messages(mtError), QStringList());
}

// One value that could end its command refuses the whole write before anything is
// sent, naming the field; the value (it may be a secret) is in no log line.
TEST_P(TDeviceParameters, AnUnsafeValueRefusesTheWholeWrite) {
  struct TCase {
    TDeviceParametersTransferMode Mode;
    TMemField TDeviceSettingsFields::*Field;
    const char* Value;
    const char* Character;
  };
  // Each value holds one character that could end a command: <, >, CR or LF. The warning must name
  // that character, as given in Character, and the field. Two cases use tmAll, so the check also
  // covers that mode.
  const TCase l_Cases[] = {
      {tmDeviceParams, &TDeviceSettingsFields::IN1_MESSAGE, "Nyitva<VN => USR.RESET>", "<"},
      {tmDeviceParams, &TDeviceSettingsFields::REPORT_EMAIL_ADDRESSES, "a@b.hu>", ">"},
      {tmAll, &TDeviceSettingsFields::SMTP_USER, "titok\r\nVN => USR.RESET", "CR"},
      {tmAll, &TDeviceSettingsFields::APN_ADDRESS, "net\nx", "LF"},
  };
  // Set so that a refusal can only come from the value check.
  SetCanWrite(true);
  for (const TCase& l_Case : l_Cases) {
    SCOPED_TRACE(l_Case.Value);
    m_Ui.Clear();
    TMemField l_Field = m_Model->DeviceSettings.*(l_Case.Field);
    m_Model->mdDeviceSettings.Edit();
    l_Field.SetAsString(QString::fromLatin1(l_Case.Value));
    m_Model->mdDeviceSettings.Post();

    EXPECT_FALSE(TranferDeviceParameters(TTWrite, l_Case.Mode));
    EXPECT_TRUE(ModuleRequests().isEmpty());
    const QStringList l_Warnings = Messages(mtWarning);
    ASSERT_EQ(l_Warnings.size(), 1);
    EXPECT_TRUE(l_Warnings[0].contains(l_Field.Name())) << l_Warnings[0].toStdString();
    EXPECT_TRUE(l_Warnings[0].contains(QString::fromLatin1(l_Case.Character))) << l_Warnings[0].toStdString();
    // Even the first four characters of the value must be absent from the log.
    EXPECT_FALSE(LogText().contains(QString::fromLatin1(l_Case.Value).left(4)));

    // Cleared so that the next case has only its own unsafe field.
    m_Model->mdDeviceSettings.Edit();
    l_Field.SetAsString(QString());
    m_Model->mdDeviceSettings.Post();
  }
}

TEST_P(TDeviceParameters, TheGlobalRuleMakesTheRoundTrip) {
  const QDateTime l_Begin(QDate(2026, 5, 1), QTime(8, 0));
  const QDateTime l_End(QDate(2026, 5, 31), QTime(18, 30, 15));
  TDeviceSettingsFields& l_Fields = m_Model->DeviceSettings;
  m_Model->mdDeviceSettings.Edit();
  l_Fields.OVR_TYPE.SetAsString(QStringLiteral("C"));
  l_Fields.OVR_BEGIN.SetAsQDateTime(l_Begin);
  l_Fields.OVR_END.SetAsQDateTime(l_End);
  m_Model->mdDeviceSettings.Post();
  SetCanWrite(false);  // the rule needs no read first

  // The rule goes out as three assignments, with the dates in the module's format.
  ASSERT_TRUE(TranferDeviceParameters(TTWrite, tmUserAdmin));
  EXPECT_EQ(m_Module->Setting(QStringLiteral("GATE:GPRM.TYPE")), "C");
  EXPECT_EQ(m_Module->Setting(QStringLiteral("GATE:GPRM.ON")), "2026.05.01. 08:00:00");
  EXPECT_EQ(m_Module->Setting(QStringLiteral("GATE:GPRM.OFF")), "2026.05.31. 18:30:15");

  // Clearing the model lets the read below prove the values came back from the module.
  m_Model->mdDeviceSettings.Edit();
  l_Fields.OVR_TYPE.SetAsString(QString());
  l_Fields.OVR_BEGIN.Clear();
  l_Fields.OVR_END.Clear();
  m_Model->mdDeviceSettings.Post();
  ASSERT_TRUE(TranferDeviceParameters(TTRead, tmUserAdmin));
  EXPECT_EQ(l_Fields.OVR_TYPE.AsString(), "C");
  EXPECT_EQ(l_Fields.OVR_BEGIN.AsQDateTime(), l_Begin);
  EXPECT_EQ(l_Fields.OVR_END.AsQDateTime(), l_End);
  EXPECT_FALSE(CanWrite()) << "only the settings page's read allows its write";
  // The three writes come first, then one read request for each user-manager key.
  QStringList l_Expected{"PROP => GATE:GPRM.TYPE=C", "PROP => GATE:GPRM.ON=2026.05.01. 08:00:00",
                         "PROP => GATE:GPRM.OFF=2026.05.31. 18:30:15"};
  for (const TDeviceSettingsKey& l_Entry : g_UserManagerSettings) l_Expected << Prop(l_Entry);
  EXPECT_EQ(ModuleRequests(), l_Expected);
}

// A backup's read reports to the backup dialog's bar, key by key, and leaves the write
// flag to the backup.
TEST_P(TDeviceParameters, ReadingEverySettingReportsToTheBackupBar) {
  // TRecordingViews records both the progress dialog and the backup bar. A tmAll read reports only
  // to the bar.
  TRecordingViews l_Views;
  SetCanWrite(false);
  ASSERT_TRUE(TranferDeviceParameters(TTRead, tmAll));
  EXPECT_TRUE(l_Views.Dialog.Events.isEmpty());
  const QStringList& l_Events = l_Views.Backup.Events;
  ASSERT_FALSE(l_Events.isEmpty());
  EXPECT_EQ(l_Events.first(), "started " + Text("pnlReadDeviceParameters"));
  EXPECT_EQ(l_Events.last(), "finished success");
  // With N keys in g_AllSettings, every position from 1/N to N/N must be reported.
  for (int l_Key = 1; l_Key <= int(g_AllSettings.size()); ++l_Key)
    EXPECT_TRUE(l_Events.contains(QStringLiteral("%1/%2").arg(l_Key).arg(g_AllSettings.size()))) << l_Key;
  // LEVEL is taken from the module by this read.
  EXPECT_EQ(m_Model->DeviceSettings.LEVEL.AsInteger(), m_Module->Level());
  EXPECT_FALSE(CanWrite());
}

// The cancel button stops the read before the next key, without a message.
TEST_P(TDeviceParameters, CancelStopsBeforeTheNextKey) {
  constexpr int c_CancelAfter = 5;
  TRecordingViews l_Views;
  // Position 5 is reported after the fifth key, so the cancel lands before the sixth request: keys
  // 0 to 4 are sent.
  l_Views.Dialog.OnPosition = [](int _Position) {
    if (_Position == c_CancelAfter) OperationRunner().CancelCurrent();
  };
  EXPECT_FALSE(TranferDeviceParameters(TTRead, tmDeviceParams));
  QStringList l_Expected;
  for (int l_Index = 0; l_Index < c_CancelAfter; ++l_Index) l_Expected << Prop(g_DeviceSettings[l_Index]);
  EXPECT_EQ(ModuleRequests(), l_Expected);
  // A cancel ends with a cancelled finish and no message box.
  EXPECT_EQ(l_Views.Dialog.Events.last(), "finished cancelled");
  EXPECT_TRUE(m_Ui.Messages().empty());
  EXPECT_FALSE(CanWrite());
}

TEST_P(TDeviceParameters, NotConnectedSendsNothingAndSucceeds) {
  // CanWrite is set so that a write would not be refused by the flag. Every type and mode must
  // return true without sending anything.
  SetConnected(false);
  SetCanWrite(true);
  for (TTransferType l_Type : {TTRead, TTWrite})
    for (TDeviceParametersTransferMode l_Mode : {tmDeviceParams, tmUserAdmin, tmAll})
      EXPECT_TRUE(TranferDeviceParameters(l_Type, l_Mode)) << l_Type << l_Mode;
  EXPECT_TRUE(ModuleRequests().isEmpty());
  EXPECT_TRUE(m_Ui.Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(BothLinks, TDeviceParameters, ::testing::Values(lkUSB, lkRelay));

}  // namespace
