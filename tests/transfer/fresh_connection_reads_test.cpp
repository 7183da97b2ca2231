/*
 * Tests TFreshConnectionReads, which OperationRunner runs as one operation. It first reads the
 * required settings and then its steps in order, by default the table reads through the record
 * transfer layer. TRecordingTransfer registers itself as that layer for its lifetime, logs each
 * ReadRecords call and fails the tables named in Failing. Progress goes to a sink, and a cancel
 * inside a nested operation ends the outer one.
 */
#include <gtest/gtest.h>

#include "SettingsTransferFixture.h"
#include "model/RecordTransfer.h"
#include "model/records/DeviceSettingsLists.h"
#include "transfer/DeviceParameters.h"
#include "transfer/FreshConnectionReads.h"

namespace {

using TFreshReads = TSettingsTransferTest;

// Records the table reads asked of the transfer layer and answers each as told.
class TRecordingTransfer : public TRecordTransfer {
public:
  TRecordingTransfer() { SetRecordTransfer(this); }
  ~TRecordingTransfer() override { SetRecordTransfer(nullptr); }
  bool AppendOrChangeRecord(const QString&, TEditState, bool, bool, bool) override { return false; }
  bool EmptyTable(const QString&, bool) override { return false; }
  // Logs the table, the filter in brackets and the mode number, and fails only the tables listed
  // in Failing.
  bool ReadRecords(const QString& _Table, const QString& _Filter, TTransferMode _Mode) override {
    Reads << QStringLiteral("%1 [%2] %3").arg(_Table, _Filter).arg(_Mode);
    return !Failing.contains(_Table);
  }
  QStringList Reads;
  QStringList Failing;
};

QStringList RequiredSettingRequests() {
  QStringList l_Requests;
  for (const TDeviceSettingsKey& l_Entry : g_RequiredSettings)
    l_Requests << QStringLiteral("PROP => %1?").arg(QString::fromLatin1(l_Entry.m_Key));
  return l_Requests;
}

// The settings first, then the localisation texts and the access schemas, each with
// the progress dialog; a table read that fails does not stop the next one.
TEST_P(TFreshReads, SettingsThenTheTablesInOrder) {
  // The read must copy this level into LEVEL.
  m_Module->SetLevel(20);
  // The languages differ beforehand, so their equality afterwards proves the read.
  ASSERT_NE(m_Model->DeviceSettings.PUSH_LANGUAGES.AsString(), m_Module->Setting(QStringLiteral("LANG:CONF.LANGS")));
  TRecordingTransfer l_Transfer;
  l_Transfer.Failing << QStringLiteral("TRANSL");
  TFreshConnectionReads l_Reads(*m_Model, FreshConnectionTableReads());
  TRecordingSink l_Sink;
  const TOperationResult l_Result = OperationRunner().Run(l_Reads, l_Sink);

  // The failed TRANSL read makes the result osBadInput, yet SCHEMAS is still read after it.
  EXPECT_EQ(l_Result.Status, TOperationStatus::osBadInput) << l_Result.Text().toStdString();
  EXPECT_EQ(ModuleRequests(), RequiredSettingRequests());
  EXPECT_EQ(m_Model->DeviceSettings.LEVEL.AsInteger(), 20);
  const QString l_Languages = m_Module->Setting(QStringLiteral("LANG:CONF.LANGS"));
  EXPECT_EQ(m_Model->DeviceSettings.PUSH_LANGUAGES.AsString(), l_Languages);
  EXPECT_EQ(l_Transfer.Reads, QStringList({QStringLiteral("TRANSL [${key}&c$''] %1").arg(tmNormal),
                                           QStringLiteral("SCHEMAS [] %1").arg(tmNormal)}));
  // Three steps give 0/3 before the first step and then one position for each step finished,
  // failed or not.
  EXPECT_EQ(l_Sink.Events, QStringList({"started Reading the new connection", "0/3", "1/3", "2/3", "3/3",
                                        "finished " + l_Result.Text()}));
  EXPECT_FALSE(OperationRunner().IsBusy());
}

// A step runs whole operations of its own; the cancel button during one ends the reads.
TEST_P(TFreshReads, ACancelInAStepEndsTheReads) {
  constexpr int c_CancelAfter = 2;
  int l_Later = 0;
  TRecordingSink l_StepSink;
  // The nested settings-page read cancels at position 2, after its second key.
  l_StepSink.OnPosition = [](int _Position) {
    if (_Position == c_CancelAfter) OperationRunner().CancelCurrent();
  };
  // The first step runs a nested settings-page read with its own sink. The second step only counts
  // calls, which proves it never runs after the cancel.
  std::vector<TFreshConnectionReads::TStep> l_Steps{
      {QStringLiteral("settings page"),
       [this, &l_StepSink] {
         TDeviceParametersOperation l_Read(*m_Model, TTRead, tmDeviceParams);
         return OperationRunner().Run(l_Read, l_StepSink);
       }},
      {QStringLiteral("later"),
       [&l_Later] {
         ++l_Later;
         return TOperationResult::Success();
       }},
  };
  TFreshConnectionReads l_Reads(*m_Model, std::move(l_Steps));
  TSilentProgress l_Silent;
  // The outer run reports cancelled status because the nested operation was cancelled.
  EXPECT_EQ(OperationRunner().Run(l_Reads, l_Silent).Status, TOperationStatus::osCancelled);
  EXPECT_EQ(l_StepSink.Events.last(), "finished cancelled");
  EXPECT_EQ(l_Later, 0);
  // The required settings are read even with a custom step list, before the first step runs.
  QStringList l_Expected = RequiredSettingRequests();
  for (int l_Index = 0; l_Index < c_CancelAfter; ++l_Index)
    l_Expected << QStringLiteral("PROP => %1?").arg(QString::fromLatin1(g_DeviceSettings[l_Index].m_Key));
  EXPECT_EQ(ModuleRequests(), l_Expected);
  // The runner is free again after both the nested and the outer run.
  EXPECT_FALSE(OperationRunner().IsBusy());
}

INSTANTIATE_TEST_SUITE_P(BothLinks, TFreshReads, ::testing::Values(lkUSB, lkRelay));

}  // namespace
