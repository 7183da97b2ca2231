/*
 * Sets up a data model connected over the USB link to an emulated module, runs whole-module
 * backups and restores through it, and lets tests read what those runs did. The readouts are the
 * archive's member kinds, the module's stored records, the requests the emulator saw, the messages
 * shown and whether the temporary folder emptied. TBackupBar registers itself as the transfer
 * views for its lifetime and answers both progress views with itself, so a test can hook each
 * progress change. TStages records the stage texts of a whole run. SetUp must finish connected
 * before any run, and TearDown clears the record transfer before destroying the model.
 */
#pragma once
// The data model over the USB link to one emulated module, with the views a backup and a
// restore report to, for the tests of whole-module backups.
#include <QDir>
#include <QFileInfo>
#include <functional>
#include <memory>

#include "ZipFixture.h"
#include "files/BackupArchive.h"
#include "files/BackupOperation.h"
#include "files/RestoreOperation.h"
#include "files/Zip.h"
#include "link/USBLinkFixture.h"
#include "model/MainDM.h"
#include "model/TextBuffer.h"
#include "sim/ModuleContent.h"
#include "transfer/ModuleRecordTransfer.h"
#include "transfer/Operation.h"
#include "transfer/OperationRunner.h"
#include "transfer/RecordTables.h"
#include "transfer/TransferViews.h"

namespace BackupFixture {
// Looks up a text entry by its Latin-1 key through a fresh TextBuffer and returns it as a UTF-8
// std::string, ready for EXPECT_EQ against stage texts and messages.
inline std::string Text(const char* _Entry) { return TextBuffer().Text(QString::fromLatin1(_Entry)).toStdString(); }

// The backup bar as a test sees it, with a hook run at each change of a part's progress.
class TBackupBar : public TTransferViews, public TProgressSink {
public:
  // Registering in the constructor and clearing in the destructor ties the transfer views to this
  // object's lifetime, so no registration points at a destroyed bar.
  TBackupBar() { SetTransferViews(this); }
  ~TBackupBar() override { SetTransferViews(nullptr); }
  // Both views return this same object, so a progress change reported through either one reaches
  // OnProgress.
  TProgressSink& TransferDialog() override { return *this; }
  TProgressSink& BackupProgress() override { return *this; }
  void OperationStarted(const TOperation&) override {}
  void ProgressChanged(const TOperation& _Operation) override {
    // With no hook set, a progress change does nothing.
    if (OnProgress) OnProgress(_Operation);
  }
  void OperationFinished(const TOperation&, const TOperationResult&) override {}
  std::function<void(const TOperation&)> OnProgress;
};

// The whole-process view: the stage texts in the order they were shown, and the last position.
class TStages : public TProgressSink {
public:
  void OperationStarted(const TOperation&) override {}
  void ProgressChanged(const TOperation& _Operation) override {
    const std::string l_Text = _Operation.Description().toStdString();
    // Consecutive changes with the same text collapse into one entry, so Texts lists a stage once
    // per stretch of changes rather than once per position step; a stage shown again after a
    // different one is listed twice.
    if (Texts.empty() || Texts.back() != l_Text) Texts.push_back(l_Text);
    Position = _Operation.Position();
    Maximum = _Operation.Maximum();
  }
  void OperationFinished(const TOperation&, const TOperationResult&) override {}
  std::vector<std::string> Texts;
  // Stays -1 until the first progress change, so a test can tell "no progress seen" from position
  // 0.
  int Position = -1;
  int Maximum = 0;
};

}  // namespace BackupFixture
using namespace BackupFixture;

// The data model over the USB link to one emulated module, connected.
class Backup : public TUSBLinkTest {
protected:
  void SetUp() override {
    qputenv("VARNOK_HOME", m_Home.Path().toUtf8());
    TUSBLinkTest::SetUp();
    m_Model = std::make_unique<TdmMain>();
    m_Model->DataModuleCreate();
    InstallRecordTransfer();
    // The connection mode is posted as USB before Connect, and CONNECTED is marked only after
    // Connect succeeds; a failed ASSERT_TRUE returns from SetUp, leaving CONNECTED unset and the
    // tmp folder uncreated.
    m_Model->mdSettings.Edit();
    m_Model->Settings.CONNECTION_MODE.SetAsInteger(cmUSB);
    m_Model->mdSettings.Post();
    ASSERT_TRUE(TUSBLinkTest::Connect());
    m_Model->mdSettings.Edit();
    m_Model->Settings.CONNECTED.SetAsBoolean(true);
    m_Model->mdSettings.Post();
    // Both runs get this folder as their temporary parent, and TemporaryFilesGone inspects it.
    QDir().mkpath(TemporaryParent());
  }
  void TearDown() override {
    // The installed record transfer is cleared first, then the model is destroyed, and only then
    // does the link's TearDown run.
    SetRecordTransfer(nullptr);
    m_Model.reset();
    TUSBLinkTest::TearDown();
    qunsetenv("VARNOK_HOME");
  }
  QString TemporaryParent() const { return m_Home.File(QStringLiteral("tmp")); }
  // The default name's stem, 20240315_142530_0A1B2C3D, is the prefix of every member, and an error
  // reason quoted in a test starts with it.
  QString Archive(const QString& _Name = QStringLiteral("out/20240315_142530_0A1B2C3D.zip")) const {
    return m_Home.File(_Name);
  }
  // Stages of both runs go to m_Stages and not to the bar, and m_Stages keeps its texts across
  // runs unless a test resets it.
  TOperationResult RunBackupTo(const QString& _Archive) { return RunBackup(*m_Model, _Archive, m_Stages, TemporaryParent()); }
  TOperationResult RunRestoreFrom(const QString& _Archive) {
    return RunRestore(*m_Model, _Archive, m_Stages, TemporaryParent());
  }
  std::string Messages() const {
    QStringList l_Texts;
    // An empty string when no message was shown; otherwise one message per line.
    for (const auto& l_Message : m_Ui.Messages()) l_Texts << l_Message.Text;
    return l_Texts.join(QLatin1Char('\n')).toStdString();
  }
  // Of the requests after the first _Since (at most the emulator's last 64).
  int RequestsWith(const QString& _Text, uint64_t _Since = 0) const {
    const QStringList l_Last = m_Module->LastRequests();
    // The new requests are RequestCount minus _Since, capped at the number retained. For example,
    // with 100 requests so far, _Since 90 and 64 retained, only the last 10 are searched.
    const qsizetype l_New = static_cast<qsizetype>(std::min<uint64_t>(m_Module->RequestCount() - _Since, l_Last.size()));
    int l_Count = 0;
    // Each request counts once, however often it holds the text.
    for (const QString& l_Request : l_Last.mid(l_Last.size() - l_New)) l_Count += l_Request.contains(_Text) ? 1 : 0;
    return l_Count;
  }
  // A completed backup leaves this flag true, so clearing it lets a test see whether a later run
  // sets it again.
  void ForgetSettingsRead() {
    m_Model->mdSettings.Edit();
    m_Model->Settings.CAN_WRITE_DEVICE_SETTINGS.SetAsBoolean(false);
    m_Model->mdSettings.Post();
  }
  std::string MemberNames(const QString& _Archive) const {
    QStringList l_Kinds;
    // section with index 3 keeps everything after the third underscore, so
    // 20240315_142530_0A1B2C3D_users.csv gives users.csv; kinds are joined with spaces in archive
    // order.
    for (const QString& l_Name : ZipFixture::EntryNames(_Archive)) l_Kinds << l_Name.section(QLatin1Char('_'), 3);
    return l_Kinds.join(QLatin1Char(' ')).toStdString();
  }
  // Every stored record of the tables a backup carries, with the settings.
  std::string ModuleContent() const {
    QStringList l_Content;
    // The tables come in the order of c_BackedUpTables, each with the lines RecordLines returns,
    // so two snapshots are equal only when records match in content and order.
    for (const char* l_Table : ModuleContent::c_BackedUpTables) l_Content << m_Module->RecordLines(QString::fromLatin1(l_Table));
    return l_Content.join(QLatin1Char('\n')).toStdString();
  }
  // User i gets a name like User0001, a phone of +3620 followed by i padded to seven digits, and
  // Schema(1 + i mod _Schemas). With _Schemas 2, user 1 gets Schema2 and user 2 gets Schema1.
  // _Schemas is a divisor, so it must be at least 1 whenever _Users is positive.
  void Seed(int _Users, int _Schemas) {
    m_Module->AddSchemas(_Schemas);
    for (int i = 1; i <= _Users; ++i)
      ASSERT_EQ(m_Module->AddRecord(QStringLiteral("USER"),
                                    TSimRecord{{"name", QStringLiteral("User%1").arg(i, 4, 10, QLatin1Char('0'))},
                                               {"phnr", QStringLiteral("+3620%1").arg(i, 7, 10, QLatin1Char('0'))},
                                               {"schem", QStringLiteral(";Schema%1;").arg(1 + i % _Schemas)},
                                               {"out1", "1"}}),
                seNone);
  }
  // An absent or empty folder both count as gone; hidden entries are not looked at, since the
  // filter lacks QDir::Hidden.
  bool TemporaryFilesGone() const { return QDir(TemporaryParent()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot); }

  TTempDir m_Home;
  std::unique_ptr<TdmMain> m_Model;
  TBackupBar m_Bar;
  TStages m_Stages;
};
