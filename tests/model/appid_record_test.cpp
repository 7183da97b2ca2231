/*
 * Checks how app ID rows are read from text, built into module records, listed per user and
 * filtered by the current user. The Appids fixture builds on RecordTest, whose Dm() data module,
 * m_Module and m_Transfer are shared by each test. AddUser posts a user both locally and into the
 * module, so that later APP records naming that user are accepted. Tests often call
 * SetFiltered(false) before counting, because mdAppids otherwise shows only the current user's
 * rows. With false as AppendAppid's last argument nothing reaches m_Transfer, while with true the
 * built APP records land in m_Written.
 */
#include <gtest/gtest.h>

#include "RecordFixture.h"
#include "model/records/AppidRecord.h"

namespace {

// The exact reply m_Module.Execute gives for an accepted command, compared byte for byte, CR LF
// included.
const QByteArray g_Ok = "\r\nOK\r\n";

class Appids : public RecordTest {
protected:
  // Field reads through A() always see the current row of mdAppids, so each read depends on where
  // the cursor was last moved.
  TAppidsFields& A() { return Dm().Appids; }

  // A user in the program and in the module.
  void AddUser(const QString& _Name) {
    ASSERT_TRUE(Dm().mdUser.Append());
    Dm().User.NAME.SetAsString(_Name);
    ASSERT_TRUE(Dm().mdUser.Post());
    // The user is sent as an insert record built by GetUserRecord; without this the module refuses
    // APP records naming the user, as the Cecil-free check in
    // WrittenAppidOfAnotherUserIsTheOneSent shows.
    ASSERT_EQ(m_Module.Execute("VN => " + Dm().GetUserRecord(StateInsert, false)), g_Ok);
  }

  // Returns false when no user row has that name. Moving the user cursor also changes which app
  // IDs the filtered mdAppids shows.
  bool CurrentUser(const QString& _Name) { return Dm().mdUser.Locate(Dm().User.NAME.Name(), _Name); }

  // The visible app IDs as "user/app ID".
  QStringList Visible() {
    QStringList l_Rows;
    // Walks only the rows the current filter lets through and leaves the cursor at Eof.
    for (Dm().mdAppids.First(); !Dm().mdAppids.Eof(); Dm().mdAppids.Next())
      l_Rows << A().USER_NAME.AsString() + "/" + A().APP_ID.AsString();
    return l_Rows;
  }
};

TEST_F(Appids, RecordAndCommaFormsFillTheRow) {
  struct TCase {
    const char* Text;
    const char* User;
    const char* AppId;
    const char* Name;
    bool Ring;
    bool Push;
  };
  // The bracketed form carries six parts (a leading number, then user, app ID, name, ring, push);
  // the comma form carries five. The leading number never reaches the row. A ring text of "igen"
  // reads as false, so only "1" turns the flag on in these cases.
  const TCase l_Cases[] = {
      {"<4><Kovács Anna><5F4DCC3B5AA765D61D8327DEB882CF99><Anna telefonja><1><0>", "Kovács Anna",
       "5F4DCC3B5AA765D61D8327DEB882CF99", "Anna telefonja", true, false},
      {"<0><U><X><><0><1>", "U", "X", "", false, true},
      {"U,X,T,1,0", "U", "X", "T", true, false},
      {"U,X,T,igen,1", "U", "X", "T", false, true},
  };
  for (const TCase& l_Case : l_Cases) {
    // Emptied per case so the count of 1 belongs to this case's row alone.
    Dm().mdAppids.EmptyTable();
    ASSERT_TRUE(Dm().AppendAppid(l_Case.Text, false)) << l_Case.Text;
    // A successful append ends back in browse state, so the row is posted, not left in insert.
    ASSERT_EQ(Dm().mdAppids.State(), tsBrowse);
    Dm().mdAppids.SetFiltered(false);
    ASSERT_EQ(Dm().mdAppids.RecordCount(), 1) << l_Case.Text;
    Dm().mdAppids.First();
    EXPECT_EQ(A().USER_NAME.AsString(), l_Case.User) << l_Case.Text;
    EXPECT_EQ(A().APP_ID.AsString(), l_Case.AppId) << l_Case.Text;
    EXPECT_EQ(A().NAME.AsString(), l_Case.Name) << l_Case.Text;
    EXPECT_EQ(A().RING.AsBoolean(), l_Case.Ring) << l_Case.Text;
    EXPECT_EQ(A().PUSH_ERROR.AsBoolean(), l_Case.Push) << l_Case.Text;
  }
  // Every append here passed false, so nothing went out through the transfer.
  EXPECT_TRUE(m_Transfer->m_Written.isEmpty());
}

TEST_F(Appids, RecordWithMissingPartsFailsAndLeavesNoRow) {
  // Each text has fewer parts than its form needs (four of six, four of five, none, one). A
  // refused text must leave neither a half-filled row nor an open insert.
  for (const char* l_Text : {"<1><U><X><T>", "U,X,T,1", "", "U"}) {
    EXPECT_FALSE(Dm().AppendAppid(l_Text, false)) << l_Text;
    EXPECT_EQ(Dm().mdAppids.State(), tsBrowse) << l_Text;
    Dm().mdAppids.SetFiltered(false);
    EXPECT_EQ(Dm().mdAppids.RecordCount(), 0) << l_Text;
  }
}

TEST_F(Appids, RecordsForTheModule) {
  ASSERT_TRUE(Dm().AppendAppid("Anna,X1,Telefon,1,0", false));
  Dm().mdAppids.SetFiltered(false);
  Dm().mdAppids.First();
  const QString l_Key = "<uname=Anna><appid=X1>";
  struct TCase {
    TEditState State;
    QString Record;
  };
  // An insert gives APP.ADD with the key and all fields; an edit gives APP.MOD with "*" between
  // the key and the fields.
  const TCase l_Cases[] = {{StateInsert, "APP.ADD:" + l_Key + "<hwname=Telefon><ring=1><pushe=0>"},
                           {StateEdit, "APP.MOD:" + l_Key + "*<hwname=Telefon><ring=1><pushe=0>"}};
  for (const TCase& l_Case : l_Cases) EXPECT_EQ(Dm().GetAppidsRecord(l_Case.State), l_Case.Record) << l_Case.State;
  // The delete record carries only the user and app ID key.
  EXPECT_EQ(BuildAppidDeleteRecord(A()).Text(), "APP.DEL:" + l_Key);

  Dm().mdAppids.Edit();
  A().NAME.SetAsString("a\nb");
  // A line break in NAME makes the record builder return an empty string and note the refusing
  // field, so nothing malformed can be sent.
  EXPECT_EQ(Dm().GetAppidsRecord(StateEdit), QString());
  EXPECT_TRUE(Dm().LastRecordRefusal().m_Field.contains("NAME"));
}

TEST_F(Appids, ListTextOfTheCurrentUser) {
  Dm().mdUser.Append();
  Dm().User.NAME.SetAsString("Anna");
  Dm().mdUser.Post();
  for (const char* l_Text : {"Anna,i1,T1,1,0", "Béla,j1,T9,1,1", "Anna,i2,T2,0,1"}) ASSERT_TRUE(Dm().AppendAppid(l_Text, false));
  // Only the current user's rows are joined, each as "appid,name,ring,push", separated by "|" in
  // the order they were added; the other user's j1 row is left out.
  EXPECT_EQ(Dm().GettAppiddForUser(), "i1,T1,1,0|i2,T2,0,1");

  Dm().mdUser.Append();
  Dm().User.NAME.SetAsString("Cecil");
  Dm().mdUser.Post();
  // The current user moves to a new user who owns no rows, which gives an empty string, not an
  // empty entry.
  EXPECT_EQ(Dm().GettAppiddForUser(), QString());
}

TEST(AppidList, EntryGivesTheRecordPartsOfItsUser) {
  struct TCase {
    const char* Entry;
    QStringList Parts;
  };
  // The parts open with an empty part, then the user name whole even though it holds a comma, then
  // the entry's parts. A name with a comma stays one part, as "Telefon, régi" shows, and an entry
  // with only two parts yields no ring or push parts.
  const TCase l_Cases[] = {
      {"i1,T1,1,0", {"", "Kovács, Anna", "i1", "T1", "1", "0"}},
      {"i1,Telefon, régi,0,1", {"", "Kovács, Anna", "i1", "Telefon, régi", "0", "1"}},
      {"i1,,1,0", {"", "Kovács, Anna", "i1", "", "1", "0"}},
      {"i1,T1", {"", "Kovács, Anna", "i1", "T1"}},
  };
  for (const TCase& l_Case : l_Cases) EXPECT_EQ(AppidListEntryParts("Kovács, Anna", l_Case.Entry), l_Case.Parts) << l_Case.Entry;
}

TEST_F(Appids, FilterFollowsTheCurrentUser) {
  AddUser("Anna");
  AddUser("Béla");
  for (const char* l_Text : {"Anna,a1,T,1,0", "Béla,b1,T,1,0", "Anna,a2,T,1,0"}) ASSERT_TRUE(Dm().AppendAppid(l_Text, false));
  ASSERT_TRUE(CurrentUser("Anna"));
  EXPECT_EQ(Visible(), QStringList({"Anna/a1", "Anna/a2"}));
  ASSERT_TRUE(CurrentUser("Béla"));
  // Switching the current user changes the visible rows without refiltering by hand.
  EXPECT_EQ(Visible(), QStringList({"Béla/b1"}));

  // A new app ID belongs to the current user.
  ASSERT_TRUE(Dm().mdAppids.Append());
  // Append fills USER_NAME from the current user before any field is set.
  EXPECT_EQ(A().USER_NAME.AsString(), "Béla");
  A().APP_ID.SetAsString("b2");
  ASSERT_TRUE(Dm().mdAppids.Post());
  EXPECT_EQ(Visible(), QStringList({"Béla/b1", "Béla/b2"}));
}

TEST_F(Appids, WrittenAppidOfAnotherUserIsTheOneSent) {
  AddUser("Anna");
  AddUser("Béla");
  ASSERT_TRUE(CurrentUser("Béla"));
  ASSERT_TRUE(Dm().AppendAppid("Béla,b1,Saját,0,0", true));
  ASSERT_TRUE(Dm().AppendAppid("Anna,a1,Telefon,1,0", true));
  // Both rows are sent as they are added, the second even though its user is not the current one.
  EXPECT_EQ(m_Transfer->m_Written, QStringList({"APP.ADD:<uname=Béla><appid=b1><hwname=Saját><ring=0><pushe=0>",
                                                "APP.ADD:<uname=Anna><appid=a1><hwname=Telefon><ring=1><pushe=0>"}));
  // The other user's row is stored and sent, yet the filter still shows only the current user's
  // row.
  EXPECT_EQ(Visible(), QStringList({"Béla/b1"}));
  EXPECT_EQ(m_Module.FindRecord("APPIDS", {{"uname", "Anna"}, {"appid", "a1"}}).value("hwname"), "Telefon");

  // The module refuses an app ID of a user it does not know.
  EXPECT_FALSE(Dm().AppendAppid("Cecil,c1,T,0,0", true));
}

TEST_F(Appids, ImportedRowIsWrittenAndDeleteFirstEmptiesTheModule) {
  AddUser("Anna");
  ASSERT_EQ(m_Module.Execute("VN => APP.ADD:<uname=Anna><appid=old><hwname=Régi><ring=0><pushe=0>"), g_Ok);
  const QStringList l_Header = {"USER_NAME", "NAME", "RING", "APP_ID", "PUSH_ERROR", "UNKNOWN"};
  // Values are matched to fields by header name, not by position, and the UNKNOWN column is
  // ignored.
  ASSERT_TRUE(Dm().AppendAppid(l_Header, {"Anna", "Tablet", "1", "new", "1", "x"}, true));
  // Writing an imported row first empties the module's APP table once, so the old row is gone and
  // only the new one remains.
  EXPECT_EQ(m_Transfer->m_Emptied, QStringList({"APP"}));
  EXPECT_EQ(m_Module.RecordLines("APPIDS"), QStringList({"<0><Anna><new><Tablet><1><1>"}));
  EXPECT_EQ(Dm().GettAppiddForUser(), "new,Tablet,1,1");
}

TEST_F(Appids, ExportReadsEveryAppidWhileConnected) {
  // More app IDs than one read window holds, a few per user as the module allows.
  constexpr int c_Users = 4;
  constexpr int c_AppidsInModule = 25;
  // The i % c_Users spread gives id0, id4, ... id24 (seven IDs) to User0 and six to each of the
  // other three users.
  for (int i = 0; i < c_Users; ++i) AddUser(QStringLiteral("User%1").arg(i));
  AddUser("Anna");
  for (int i = 0; i < c_AppidsInModule; ++i)
    ASSERT_EQ(m_Module.Execute(QStringLiteral("VN => APP.ADD:<uname=User%1><appid=id%2><hwname=T><ring=1><pushe=0>").arg(i % c_Users).arg(i)),
              g_Ok);
  ASSERT_TRUE(Dm().AppendAppid("Anna,local,T,0,0", false));

  SetSetting(Dm().Settings.CONNECTED, false);
  EXPECT_TRUE(Dm().GettAppiddForExport());
  EXPECT_TRUE(m_Transfer->m_Read.isEmpty());
  Dm().mdAppids.SetFiltered(false);
  // While disconnected the export reads nothing, and the one local row stays.
  EXPECT_EQ(Dm().mdAppids.RecordCount(), 1);

  SetSetting(Dm().Settings.CONNECTED, true);
  EXPECT_TRUE(Dm().GettAppiddForExport());
  // A single read command is recorded for all 25 IDs.
  EXPECT_EQ(m_Transfer->m_Read, QStringList({"APPIDS ${uname}&C$''"}));
  Dm().mdAppids.SetFiltered(false);
  // The count is exactly the module's 25, so the local row added earlier is no longer in the table
  // after a connected export.
  EXPECT_EQ(Dm().mdAppids.RecordCount(), c_AppidsInModule);

  Dm().ResetAppids();
  EXPECT_EQ(Dm().mdAppids.RecordCount(), 0);
}

TEST_F(Appids, RoundTripThroughTheModule) {
  AddUser("Kovács Anna");
  ASSERT_TRUE(Dm().AppendAppid("Kovács Anna,5F4DCC3B,Anna telefonja,1,0", false));
  ASSERT_EQ(m_Module.Execute("VN => " + Dm().GetAppidsRecord(StateInsert)), g_Ok);
  Dm().mdAppids.Edit();
  A().NAME.SetAsString("Anna új telefonja");
  A().PUSH_ERROR.SetAsBoolean(true);
  ASSERT_EQ(m_Module.Execute("VN => " + Dm().GetAppidsRecord(StateEdit)), g_Ok);

  const QStringList l_Lines = m_Module.RecordLines("APPIDS");
  ASSERT_EQ(l_Lines.size(), 1);
  // Captured before ResetAppids empties the table, after which A() would have no row to read.
  const QString l_Sent = AppidListEntry(A()) + "@" + A().USER_NAME.AsString();
  Dm().ResetAppids();
  ASSERT_TRUE(Dm().AppendAppid(l_Lines.first(), false));
  // The module's stored line, read back through the bracketed form, must give the same entry and
  // user that were sent.
  EXPECT_EQ(AppidListEntry(A()) + "@" + A().USER_NAME.AsString(), l_Sent);

  ASSERT_EQ(m_Module.Execute("VN => " + BuildAppidDeleteRecord(A()).Text()), g_Ok);
  EXPECT_EQ(m_Module.RecordCount("APPIDS"), 0);
}

}  // namespace
