/*
 * Checks the shared helpers: the text validators for names, messages, phone numbers and e-mail
 * addresses, the password hash built on HashMD5, the version lookup, and a Delay that waits on
 * TClock. Cases are UTF-8 C strings that Text turns into QString. HashPasswordTest restores the
 * security defaults after each test, because one case changes the password extension kept in
 * TSecuritySettings and that change would otherwise reach later tests.
 */
#include <gtest/gtest.h>

#include <future>

#include "base/Clock.h"
#include "base/SecuritySettings.h"
#include "base/Version.h"
#include "model/CommonMethods.h"

namespace {
struct TCase {
  const char* Text;  // UTF-8
  bool Valid;
};

QString Text(const TCase& _Case) { return QString::fromUtf8(_Case.Text); }

// Both validators refuse the same characters: $ & < = > ^ | ~. An empty text passes.
TEST(ValidationTest, Names) {
  const TCase l_Cases[] = {
      {"", true},
      {"Kovács Árpád", true},
      {"O'Brien-Smith (porta) #2, 1.em.", true},
      {"a<b", false},
      {"$", false},
      {"&", false},
      {"=", false},
      {">", false},
      {"^", false},
      {"|", false},
      {"end~", false},
  };
  for (const TCase& l_Case : l_Cases) {
    EXPECT_EQ(IsValidName(Text(l_Case)), l_Case.Valid) << l_Case.Text;
    EXPECT_EQ(IsValidMessage(Text(l_Case)), l_Case.Valid) << l_Case.Text;
  }
}

TEST(ValidationTest, NamesAndMessagesStopAt255Characters) {
  // The limit counts characters, not bytes: 255 copies of "é" pass even though they take 510 bytes
  // in UTF-8.
  EXPECT_TRUE(IsValidName(QString(255, u'é')));
  EXPECT_FALSE(IsValidName(QString(256, 'a')));
  EXPECT_TRUE(IsValidMessage(QString(255, 'a')));
  EXPECT_FALSE(IsValidMessage(QString(256, 'a')));
}

TEST(ValidationTest, PhoneNumbers) {
  const TCase l_Cases[] = {
      {"", true},
      {"+", true},
      {"+36301234567", true},
      {"06301234567", true},
      {"112", true},
      {"06-30-1234567", false},
      {"36+301234567", false},
      {"++36", false},
      {"+36 30 1234567", false},
      {"(06)301234567", false},
      {" 0630", false},
      {"0630a", false},
      {"٣٠", false},  // digits of another script
  };
  // An optional leading "+" followed only by ASCII digits is accepted; "+" alone and the empty
  // text also pass.
  for (const TCase& l_Case : l_Cases) EXPECT_EQ(IsValidPhoneNumber(Text(l_Case)), l_Case.Valid) << l_Case.Text;
  // A "+" and 254 digits make 255 characters and pass; 256 digits fail.
  EXPECT_TRUE(IsValidPhoneNumber("+" + QString(254, '1')));
  EXPECT_FALSE(IsValidPhoneNumber(QString(256, '1')));
}

TEST(ValidationTest, EmailAddresses) {
  const TCase l_Cases[] = {
      {"john.smith@example.com", true},
      {"a@b.c", true},
      {"info@mail.varnok.hu", true},
      {"a@x-y.hu", true},
      {"a@x--y.hu", true},
      {"a@x1.y2", true},
      {"\"john smith\"@example.com", true},
      {"\"a\\\"b\"@x.hu", true},  // escaped quote inside a quoted local part
      {"\"a\".b@x.hu", true},
      {"!#$%&'*+-/=?^_`{|}~@x.hu", false},  // "/" is no atom character
      {"!#$%&'*+-=?^_`{|}~@x.hu", true},
      {"é@x.hu", true},   // code 233: an atom character
      {"ő@x.hu", false},  // code 337: above 255
      {"", false},
      {"john@localhost", false},
      {"john@1example.com", false},
      {"john@example.1com", false},
      {"john@example-.com", false},
      {"john@example.com-", false},
      {"john..smith@example.com", false},
      {".john@example.com", false},
      {"john.@example.com", false},
      {"a@x.hu.", false},
      {"a@@x.hu", false},
      {"a b@x.hu", false},
      {"a@x_y.hu", false},
      {"a@-x.hu", false},
      {"\"ab\"c@x.hu", false},
      {"\"a\rb\"@x.hu", false},
      {"\"ő\"@x.hu", false},
      {"\"open@x.hu", false},
      {"@x.hu", false},
      {"john", false},
      {"john@", false},
  };
  // Domain labels may not start with a digit or start or end with "-", the domain needs a dot, and
  // dots in an unquoted local part may not lead, trail or double.
  for (const TCase& l_Case : l_Cases) EXPECT_EQ(IsValidEmailAddress(Text(l_Case)), l_Case.Valid) << l_Case.Text;
}

class HashPasswordTest : public ::testing::Test {
protected:
  void TearDown() override { TSecuritySettings::ResetToDefaults(); }
};

TEST_F(HashPasswordTest, ExpandUsesTheFirst16CharactersUpperCased) {
  // With the second argument true, only the first 16 characters count, so a 20-character password
  // hashes like its 16-character start.
  EXPECT_EQ(HashPassword("abcdefghijklmnopqrst", true), HashMD5("ABCDEFGHIJKLMNOP"));
  EXPECT_EQ(HashPassword("abcdefghijklmnop", true), HashMD5("ABCDEFGHIJKLMNOP"));
}

TEST_F(HashPasswordTest, ShortPasswordsArePaddedWithTheExtension) {
  const QString l_Extension = TSecuritySettings::DefaultPasswordExtension;
  // "admin:secret" has 12 characters, so 4 characters of the extension pad it to 16; an empty
  // password takes 16 of them.
  EXPECT_EQ(HashPassword("admin:secret", true), HashMD5("ADMIN:SECRET" + l_Extension.left(4)));
  EXPECT_EQ(HashPassword("", true), HashMD5(l_Extension.left(16)));
  ASSERT_TRUE(TSecuritySettings::SetPasswordExtension("ABCDEFGHIJKLMNOPQRSTUVW"));
  // After the extension is replaced, "x" becomes "X" plus the first 15 characters of the new
  // extension.
  EXPECT_EQ(HashPassword("x", true), HashMD5("XABCDEFGHIJKLMNO"));
}

TEST_F(HashPasswordTest, OnlyLettersAToZAreUpperCased) {
  EXPECT_EQ(HashPassword("abc", false), "90DBFE164D55E29B9E512C99135EDC16");  // MD5 of "ABC"
  // With false there is no cutting or padding, and accented letters such as á and í stay lower
  // case.
  EXPECT_EQ(HashPassword(QString::fromUtf8("árvíz-1"), false), HashMD5(QString::fromUtf8("áRVíZ-1")));
  // The 16-character cut counts characters, and ű, ő, ü, ö stay lower case while the ASCII letters
  // are raised.
  EXPECT_EQ(HashPassword(QString::fromUtf8("árvíztűrő tükörfúrógép"), true),
            HashMD5(QString::fromUtf8("áRVíZTűRő TüKöRF")));
}

TEST(CommonHelpersTest, VersionOfTheProgramOnly) {
  EXPECT_EQ(GetVersion(), VARNOK_VERSION);
  EXPECT_FALSE(GetVersion().isEmpty());
  // Asking for the version of another executable gives an empty string.
  EXPECT_EQ(GetVersion("/bin/sh"), "");
}

TEST(CommonHelpersTest, DelayFollowsTheClock) {
  TClock::SetManual(QDateTime(QDate(2024, 3, 15), QTime(12, 0)));
  // The worker waits one hour of TClock time; the loop below advances the manual clock an hour at
  // a time, every 50 ms, for up to 600 rounds, until the worker is done.
  auto l_Done = std::async(std::launch::async, [] { Delay(60 * 60 * 1000); });
  // The worker may start its wait after any given advance, so keep advancing.
  for (int i = 0; i < 600 && l_Done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready; ++i)
    TClock::Advance(60 * 60 * 1000);
  EXPECT_EQ(l_Done.wait_for(std::chrono::seconds(0)), std::future_status::ready);
  // The automatic clock comes back before the final wait, and the wait keeps the worker from
  // outliving the test body.
  TClock::SetAutomatic();
  l_Done.wait();
}
}  // namespace
