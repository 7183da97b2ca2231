/*
 * Checks the text helpers of the link: EncryptString and DecryptString as AES-128 over the
 * single-byte Windows-1250 form of a text, written as upper-case hex with the last block filled by
 * zero characters, then ToAnsi and FromAnsi, HashMD5, and the Base64 pair with its length limit
 * and its handling of blanks and bad input. The cipher tests share a fixture that restores the
 * default key afterwards; the other tests need no setup.
 */
#include <gtest/gtest.h>

#include "base/SecuritySettings.h"
#include "link/AES.h"
#include "link/AnsiText.h"
#include "link/Base64.h"
#include "link/MD5.h"

namespace {
class CipherTest : public ::testing::Test {
protected:
  // Runs after every cipher test, passed or failed, because the key set through the static
  // TSecuritySettings outlives the test; without it a test's own key would change the output of
  // the tests after it.
  void TearDown() override { TSecuritySettings::ResetToDefaults(); }
};

// FIPS-197 appendix C.1: proves the cipher is plain AES-128 with the configured key.
TEST_F(CipherTest, KnownAnswerOfAes128) {
  ASSERT_TRUE(TSecuritySettings::SetCipherKeyHex("000102030405060708090a0b0c0d0e0f"));
  // FromAnsi turns each of the 16 bytes into one character, so the text is exactly one block whose
  // single-byte form is the published plain text.
  const QString l_Plain = FromAnsi(QByteArray::fromHex("00112233445566778899aabbccddeeff"));
  EXPECT_EQ(EncryptString(l_Plain), "69C4E0D86A7B0430D8CDB78070B4C55A");
  // Lower-case hex is read as well as the upper-case hex the encryption writes.
  EXPECT_EQ(DecryptString("69c4e0d86a7b0430d8cdb78070b4c55a"), l_Plain);
}

TEST_F(CipherTest, LengthOfTheCodedText) {
  // Each block is 16 bytes and each byte two hex digits, so one block is 32 digits: an empty text
  // gives 0, 1 to 16 characters give 32, and 17 give 64.
  const struct {
    QString Text;
    qsizetype HexDigits;
  } l_Cases[] = {
      {"", 0},
      {"a", 32},
      {"0123456789abcde", 32},
      {"0123456789abcdef", 32},
      {"0123456789abcdefg", 64},
      // Windows-1250 holds every Hungarian letter in one byte: 16 letters, one block.
      {QString::fromUtf8("ÁÉÍÓÖŐÚÜŰáéíóöőú"), 32},
  };
  for (const auto& l_Case : l_Cases) {
    QString l_Coded;
    // The two-argument form reports success and writes the hex into its second argument.
    ASSERT_TRUE(EncryptString(l_Case.Text, l_Coded)) << l_Case.Text.toStdString();
    EXPECT_EQ(l_Coded.size(), l_Case.HexDigits) << l_Case.Text.toStdString();
    EXPECT_EQ(l_Coded, l_Coded.toUpper());
  }
}

TEST_F(CipherTest, RoundTripEndsInZeroCharactersUpToTheBlock) {
  for (const QString& l_Text : {QString::fromUtf8("Árvíztűrő"), QString("1234"), QString("0123456789abcdef"),
                                QString("0123456789abcdefXYZ")}) {
    const QString l_Back = DecryptString(EncryptString(l_Text));
    // Rounds up to a whole block: 4 characters give 16, 16 stay 16, 19 give 32; the 9 accented
    // letters give 16 only because each is one byte. The gap comes back as QChar(0) characters.
    const qsizetype l_Padded = (l_Text.size() + 15) / 16 * 16;
    EXPECT_EQ(l_Back, l_Text + QString(l_Padded - l_Text.size(), QChar(0))) << l_Text.toStdString();
  }
}

TEST_F(CipherTest, ShortHexIsFilledWithZeroDigits) {
  const QString l_Coded = EncryptString("secret");
  // 30 digits are 15 bytes; the missing two digits count as zeros, so both calls give the same
  // full block of 16 characters.
  const QString l_Thirty = l_Coded.left(30);
  QString l_Short, l_Filled;
  ASSERT_TRUE(DecryptString(l_Thirty, l_Short));
  ASSERT_TRUE(DecryptString(l_Thirty + "00", l_Filled));
  EXPECT_EQ(l_Short, l_Filled);
  EXPECT_EQ(l_Short.size(), 16);
}

TEST_F(CipherTest, HexOfEitherCaseIsAccepted) {
  const QString l_Coded = EncryptString("PIN1234");
  EXPECT_EQ(DecryptString(l_Coded.toLower()), DecryptString(l_Coded.toUpper()));
  EXPECT_TRUE(DecryptString(l_Coded.toLower()).startsWith("PIN1234"));
}

TEST_F(CipherTest, NonHexIsRefused) {
  for (const QString& l_Bad : {QString("0G"), QString("12 4"), QString("zz"), QString::fromUtf8("ÁB"),
                               EncryptString("x").replace(31, 1, '-')}) {
    // Starts as "stale" to show that a refusal also clears the output.
    QString l_Result = "stale";
    EXPECT_FALSE(DecryptString(l_Bad, l_Result)) << l_Bad.toStdString();
    EXPECT_TRUE(l_Result.isEmpty());
  }
  QString l_Empty = "stale";
  // Empty hex is no error and gives an empty text.
  EXPECT_TRUE(DecryptString("", l_Empty));
  EXPECT_TRUE(l_Empty.isEmpty());
}

TEST_F(CipherTest, ChangedKeyChangesTheOutput) {
  const QString l_Default = EncryptString("1234");
  ASSERT_TRUE(TSecuritySettings::SetCipherKeyHex("00112233445566778899AABBCCDDEEFF"));
  const QString l_Other = EncryptString("1234");
  EXPECT_NE(l_Default, l_Other);
  EXPECT_NE(DecryptString(l_Default).left(4), "1234");
  TSecuritySettings::ResetToDefaults();
  // Back on the default key the output is the same as before, so encryption with a given key is
  // repeatable.
  EXPECT_EQ(EncryptString("1234"), l_Default);
}

TEST(AnsiTextTest, WindowsCodePage1250) {
  EXPECT_EQ(ToAnsi(QString::fromUtf8("Árvíztűrő")), QByteArray::fromHex("c172 76ed 7a74 fb72 f5"));
  EXPECT_EQ(FromAnsi(QByteArray::fromHex("8a9e")), QString::fromUtf8("Šž"));
  // Not in the code page: one "?" per character, also outside the BMP.
  EXPECT_EQ(ToAnsi(QString::fromUtf8("a€ä✓😀b")), QByteArray("a\x80\xe4??b"));
  QByteArray l_AllBytes;
  for (int i = 0; i < 256; ++i) l_AllBytes.append(char(i));
  // Every one of the 256 bytes survives the trip to a character and back.
  EXPECT_EQ(ToAnsi(FromAnsi(l_AllBytes)), l_AllBytes);
}

TEST(DigestTest, Md5IsUpperCaseHex) {
  EXPECT_EQ(HashMD5("abc"), "900150983CD24FB0D6963F7D28E17F72");
  EXPECT_EQ(HashMD5(""), "D41D8CD98F00B204E9800998ECF8427E");
  // Over the single-byte form: "é" is the one byte 0xE9.
  EXPECT_EQ(HashMD5(QString::fromUtf8("é")), HashMD5(FromAnsi(QByteArray("\xe9"))));
  EXPECT_NE(HashMD5(QString::fromUtf8("é")), HashMD5(QString::fromLatin1("\xc3\xa9")));
}

// Coding works on the UTF-8 bytes, as the accented case shows.
TEST(Base64Test, EncodesTheUtf8Bytes) {
  const struct {
    QString Text;
    QString Coded;
  } l_Cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"rtsp://10.0.0.5:554/live", "cnRzcDovLzEwLjAuMC41OjU1NC9saXZl"},
      // Two bytes per accented letter: 12 bytes, 16 characters.
      {QString::fromUtf8("ÁÉÍÓÖŐ"), "w4HDicONw5PDlsWQ"},
  };
  for (const auto& l_Case : l_Cases) {
    QString l_Coded, l_Back;
    ASSERT_TRUE(Base64EncodeAnsi(l_Case.Text, l_Coded));
    EXPECT_EQ(l_Coded, l_Case.Coded);
    ASSERT_TRUE(Base64DecodeAnsi(l_Coded, l_Back));
    EXPECT_EQ(l_Back, l_Case.Text);
  }
}

TEST(Base64Test, LengthLimit) {
  QString l_Result;
  // 65535 bytes make 21845 groups of three, each written as 4 characters: 87380.
  EXPECT_TRUE(Base64EncodeAnsi(QString(65535, 'a'), l_Result));
  EXPECT_EQ(l_Result.size(), 87380);
  EXPECT_FALSE(Base64EncodeAnsi(QString(65536, 'a'), l_Result));
  // A refusal leaves the output empty rather than holding the previous result.
  EXPECT_TRUE(l_Result.isEmpty());
  EXPECT_TRUE(Base64DecodeAnsi(QString(65532, 'A'), l_Result));
  EXPECT_FALSE(Base64DecodeAnsi(QString(65536, 'A'), l_Result));
}

// Spaces, tabs and line breaks are dropped before decoding, even between padding signs.
TEST(Base64Test, BlanksAndLineBreaksAreIgnored) {
  const struct {
    QString Coded;
    QString Text;
  } l_Cases[] = {
      {"YW I=", "ab"},
      {"Zm 9v", "foo"},
      {"Zm9v\n", "foo"},
      {"\tZm9v\r\nYmFy\r\n", "foobar"},
      {"Zg= =", "f"},
      {"cnRzcDovLzEwLjAuMC41\r\nOjU1NC9saXZl", "rtsp://10.0.0.5:554/live"},
      {" \r\n", ""},
  };
  for (const auto& l_Case : l_Cases) {
    QString l_Text;
    EXPECT_TRUE(Base64DecodeAnsi(l_Case.Coded, l_Text)) << l_Case.Coded.toStdString();
    EXPECT_EQ(l_Text, l_Case.Text) << l_Case.Coded.toStdString();
  }
}

TEST(Base64Test, MalformedInputIsRefused) {
  // Refused: characters outside the alphabet (including a no-break space and an accented letter),
  // a padding sign before the end, and lengths that are not a multiple of 4 once blanks are
  // dropped, as with "Zm 9".
  for (const QString& l_Bad : {QString("Zm9v!"), QString("Zm9v_"), QString("Zm\u00A09v"), QString("Z=m9"),
                               QString("Zg=A"), QString::fromUtf8("Zm9é"), QString("QQ"), QString("Zm9"),
                               QString("Zm9vY"), QString("Zg="), QString("Zm 9")}) {
    QString l_Result = "stale";
    EXPECT_FALSE(Base64DecodeAnsi(l_Bad, l_Result)) << l_Bad.toStdString();
    EXPECT_TRUE(l_Result.isEmpty());
  }
}
}  // namespace
