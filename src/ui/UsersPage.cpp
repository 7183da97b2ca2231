/*
 * Shows the user table in a grid page and keeps it in step with the device settings row.
 * ConnectDataModule binds the columns, installs RowStyle and registers the page as a settings
 * listener; after that TableChanged, Entered and ApplyDependencies all run FollowSettings.
 * FollowSettings offers or withdraws the two output columns by control mode and restyles the rows
 * when the global rule flag changes, and RowStyle colours each row from its rule type, its role
 * and that flag.
 */
#include "ui/UsersPage.h"

#include "model/MainDM.h"
#include "ui/DataGrid.h"

namespace {

const TGridPageTexts c_Texts{
    "Users",
    {"A felhasználók beolvasása a modulból", "Új felhasználó", "A kijelölt felhasználó módosítása",
     "A kijelölt felhasználó törlése", "A felhasználók exportálása fájlba", "Felhasználók importálása fájlból",
     "A felhasználók nyomtatása"},
    "Import"};

// A role code compared with USER_ROLE, while the two rule codes below are compared with OVR_TYPE,
// so the equal texts never meet.
const QString c_SuperAdministrator = QStringLiteral("A");
const QString c_AccessRule = QStringLiteral("A");
const QString c_DenyRule = QStringLiteral("D");

}  // namespace

TUsersPage::TUsersPage(QWidget* _Page) : TGridPage(_Page, QStringLiteral("gtvUser"), c_Texts) {
  SetImportNeedsUsb(true);
  Grid()->Proxy()->SetCaseSensitivity(Qt::CaseInsensitive);
}

TUsersPage::~TUsersPage() {
  // Only a module still alive is told; TableChanged clears the pointer when the settings table is
  // destroyed.
  if (m_DataModule != nullptr) m_DataModule->mdDeviceSettings.RemoveListener(this);
}

void TUsersPage::ConnectDataModule(TdmMain& _DataModule) {
  m_DataModule = &_DataModule;
  const TUserFields& l_User = _DataModule.User;
  // Sorted by name ascending; the two lookup columns show the name matching the stored code.
  Grid()->Bind(_DataModule.mdUser,
               {{l_User.NAME},
                {l_User.OVR_TYPE, gcLookup, _DataModule.OVRTypes.CODE, _DataModule.OVRTypes.NAME},
                {l_User.PHONE_NUMBER},
                {l_User.RECORDER_PHONENUMBER},
                {l_User.USER_ROLE, gcLookup, _DataModule.UserRole.CODE, _DataModule.UserRole.NAME},
                {l_User.CALLBACK, gcCheck},
                {l_User.CONTROL_SMS_REPLY, gcCheck},
                {l_User.OUT1, gcCheck},
                {l_User.OUT2, gcCheck},
                {l_User.RING, gcCheck},
                {l_User.PUSH_ERROR, gcCheck},
                {l_User.CAM1, gcCheck},
                {l_User.CAM2, gcCheck},
                {l_User.SHEMA_CAPTION}},
               l_User.NAME, Qt::AscendingOrder);
  Grid()->SetFooterShown(true);
  Grid()->Proxy()->SetRowStyle([this](int _Row) { return RowStyle(_Row); });
  _DataModule.mdDeviceSettings.AddListener(this);
  // Applied once on connecting, so columns and row styles match the settings before any change
  // arrives.
  FollowSettings();
}

TGridRowStyle TUsersPage::RowStyle(int _Row) const {
  if (m_DataModule == nullptr) return {};
  TMemTable& l_Users = m_DataModule->mdUser;
  const TUserFields& l_User = m_DataModule->User;
  const QString l_Rule = l_Users.ValueAt(_Row, l_User.OVR_TYPE.Index()).toString();
  // A user's own rule wins: access or deny colours the row whatever the global rule says.
  if (l_Rule == c_AccessRule) return {AccessColour, StyledTextColour};
  if (l_Rule == c_DenyRule) return {DenyColour, StyledTextColour};
  // The global rule as last seen: every change of the settings row is followed at once.
  if (m_HadGlobalRule &&
      l_Users.ValueAt(_Row, l_User.USER_ROLE.Index()).toString() != c_SuperAdministrator)
    return {BlockedColour, BlockedTextColour};
  return {};
}

void TUsersPage::ApplyDependencies() {
  TGridPage::ApplyDependencies();
  FollowSettings();
}

void TUsersPage::Entered() {
  // A stored layout may have brought the output columns back; the control mode decides.
  FollowSettings();
  TGridPage::Entered();
}

void TUsersPage::TableChanged(const TMemTableChange& _Change) {
  // Once the table is gone the page forgets the module, so FollowSettings and RowStyle return
  // early from then on.
  if (_Change.m_Kind == ckDestroyed) {
    m_DataModule = nullptr;
    return;
  }
  // Cursor moves leave the settings' values as they were, so only other changes are followed.
  if (_Change.m_Kind != ckCursor) FollowSettings();
}

void TUsersPage::FollowSettings() {
  if (m_DataModule == nullptr) return;
  const TDeviceSettingsFields& l_Settings = m_DataModule->DeviceSettings;
  const bool l_Outputs = l_Settings.CONTROL_MODE.AsInteger() == OutputsControlMode;
  TDataGrid* l_Grid = Grid();
  const bool l_OutputsHidden = l_Grid->isColumnHidden(l_Grid->ColumnOf(m_DataModule->User.OUT1)) &&
                               l_Grid->isColumnHidden(l_Grid->ColumnOf(m_DataModule->User.OUT2));
  // Columns are re-offered when the mode changed, or when outputs are off but a column shows
  // again; with the mode unchanged and off, a visible OUT1 still withdraws both.
  if (l_Outputs != m_OutputsShown || (!l_Outputs && !l_OutputsHidden)) {
    m_OutputsShown = l_Outputs;
    l_Grid->SetColumnOffered(m_DataModule->User.OUT1, l_Outputs);
    l_Grid->SetColumnOffered(m_DataModule->User.OUT2, l_Outputs);
  }
  const bool l_GlobalRule = l_Settings.HAS_OVR.AsBoolean();
  // Rows are restyled only when the flag flips, since RowStyle reads m_HadGlobalRule.
  if (l_GlobalRule != m_HadGlobalRule) {
    m_HadGlobalRule = l_GlobalRule;
    l_Grid->Proxy()->Restyle();
  }
}
