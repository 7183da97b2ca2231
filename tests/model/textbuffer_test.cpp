/*
 * Tests the program's table of named interface texts. It checks the exact set of entry names, that
 * every entry has a real text, the tag that ties an error code to an entry, placeholder filling,
 * and default texts kept letter for letter. It also covers unknown names, translation and restore,
 * and the shared instance. ExpectedNames rebuilds the name list from numbered families plus a
 * hand-written list, so the count and membership tests share one source.
 */
#include <gtest/gtest.h>

#include "model/TextBuffer.h"

namespace {

// The entry names the rest of the program looks up: numbered families, then the
// named entries.
QStringList ExpectedNames() {
  // Both ends are inclusive; for example, pnlTimeZone0 to pnlTimeZone101 is 102 names. The
  // families give 164 names, so the hand-written list must hold 222 to reach the 386 the tests
  // assert.
  const struct {
    const char* Prefix;
    int First, Last;
  } l_Families[] = {{"pnlControlMode", 1, 5},   {"pnlReportType", 0, 3},  {"pnlReportTypeShort", 0, 3},
                    {"pnlDateFormat", 1, 2},    {"pnlLocalization", 0, 41}, {"pnlLocalizationGroup", 0, 4},
                    {"pnlTimeZone", 0, 101}};
  QStringList l_Names;
  for (const auto& l_Family : l_Families)
    for (int l_No = l_Family.First; l_No <= l_Family.Last; ++l_No)
      l_Names.append(QString::fromLatin1(l_Family.Prefix) + QString::number(l_No));
  // Names are copied letter for letter, since lookups match exactly.
  const char* const l_Named[] = {
    "lblAuthenticationFailed", "lblAuthenticationFailedNoAccessPermissions",
    "lblAuthenticationFailedUnknownUser", "plnFileNameRequired", "pnlActive",
    "pnlActualizeHolidaysFailed", "pnlAddAppid", "pnlAddGlobalShema", "pnlAddHoliday",
    "pnlAddLoclaization", "pnlAddShema", "pnlAddUser", "pnlAllFileTypes",
    "pnlAppidDeleteConfirmation", "pnlAppidDeleteError", "pnlAttachToGoogleDriveStep0",
    "pnlAttachToGoogleDriveStep1", "pnlAttachToGoogleDriveStep2", "pnlAttachToGoogleFailed",
    "pnlAttachToGoogleSucces", "pnlBackup", "pnlBackupFailed", "pnlBadOVRPeriod", "pnlBegin",
    "pnlCall", "pnlCallLengths", "pnlCamModeSnapShot", "pnlCamModeStream",
    "pnlCanNotWriteDeviceSettings", "pnlClose", "pnlConnecting", "pnlConnectionLost",
    "pnlConnectionSocket", "pnlConnectionUSB", "pnlCSVFileType", "pnlCZ", "pnlDE",
    "pnlDeleteGlobalShemaQuery", "pnlDeleteGoogleDriveFailed", "pnlDeleteGoogleDriveQuery",
    "pnlDeleteInProgress", "pnlDeleteShemaQuery", "pnlDeleteSimQuestion", "pnlDeleteUserError",
    "pnlDeleteUSerQuery", "pnlDevice", "pnlDeviceSettings", "pnlDoImportQuery",
    "pnlDownloadAppids", "pnlDownloadEvents", "pnlDownloadHolidays", "pnlDownloadSettings",
    "pnlDownloadShemas", "pnlDownloadTiming", "pnlDownloadUSers", "pnlEmail",
    "pnlEmailGroupCaption", "pnlEmptyAppId", "pnlEmptyAppidName", "pnlEN", "pnlEncryptedAppID",
    "pnlEnd", "pnlError", "pnlErrorOnRead", "pnlErrorOnWrite", "pnlExport", "pnlExportCaption",
    "pnlExportError", "pnlExportInProgress", "pnlFileEncodingError", "pnlFR", "pnlFriday",
    "pnlGetNameOfShema", "pnlGlobalOVRCapt", "pnlGlobalShema", "pnlGlobalShemaDeleteError",
    "pnlGlobalShemaLimitAcces", "pnlGprs", "pnlGsm", "pnlHU", "pnlImport", "pnlImportCaption",
    "pnlImportError", "pnlImportErrorWithEx", "pnlImportInProgress", "pnlImportPropFailed",
    "pnlImportSettings", "pnlInactive", "pnlInfo", "pnlIniFileWriteError", "pnlInput",
    "pnlInvalidOVRT", "pnlInvalidPeriod1", "pnlInvalidPeriod2", "pnlInvalidPeriods",
    "pnlInvalidShema", "pnlLocalization", "pnlLockError", "pnlLogFile", "pnlManyData",
    "pnlMaxCountOfShema", "pnlMaxCountOfTiming", "pnlMaxCountOfUser1000", "pnlMaxCountOfUser20",
    "pnlMessage2", "pnlMigrationWarning", "pnlMonday", "pnlName", "pnlNeedShemas",
    "pnlNewAppID", "pnlNewPasswordError", "pnlNL", "pnlNo", "pnlNoData", "pnlNotify",
    "pnlNotUniqueKey", "pnlNotUniqueShemaName", "pnlNotUniqueUserName",
    "pnlNotUniqueUserPhoneNUmber", "pnlOldPasswordError", "pnlOpen", "pnlOtherSettingsCapt",
    "pnlOVRAccess", "pnlOVRAccessAll", "pnlOVRAccessIdent", "pnlOVRAccessUser", "pnlOVRDeny",
    "pnlOVRNone", "pnlPhoneNumbers", "pnlProgramVersion", "pnlQuery", "pnlRead",
    "pnlReadAppids", "pnlREadBeforeReport", "pnlReadDeviceParameters", "pnlReadEventLog",
    "pnlReadGlobalShemas", "pnlReadHolidays", "pnlReadLocalization", "pnlReadShemas",
    "pnlReadUsers", "pnlReConnecting", "pnlRecurringPhoneNumber", "pnlRemoter",
    "pnlReportPeriodDay", "pnlReportPeriodWeek", "pnlReportTemplateNotFound", "pnlReset",
    "pnlResetAll", "pnlResetAppids", "pnlResetEventLog", "pnlResetFailed",
    "pnlResetGlobalShemas", "pnlResetHolidays", "pnlResetShemas", "pnlResetUsers", "pnlRestore",
    "pnlRestoreAppids", "pnlRestoreConfirmation", "pnlRestoreCustomizations",
    "pnlRestoreFailed", "pnlRestoreGlobalShemas", "pnlRestoreHolidays", "pnlRestoreSettings",
    "pnlRestoreShemas", "pnlRestoreUsers", "pnlSaturday", "pnlSaveAppids",
    "pnlSaveCustomization", "pnlSaveEvents", "pnlSaveHolidays", "pnlSaveSettings",
    "pnlSaveShemas", "pnlSaveTiming", "pnlSaveToFileFailed", "pnlSaveUsers", "pnlServers",
    "pnlShema", "pnlShemaDeleteError", "pnlShemaLimitAccess", "pnlSMS", "pnlSMSandCall",
    "pnlSmtpDefault", "pnlSmtpGmail", "pnlSubProcess", "pnlSunday", "pnlSuperAdmin",
    "pnlSystemLogToFileSucces", "pnlTestEmailNotSent", "pnlTestEmailSent", "pnlTestSMS",
    "pnlTestSMSCapt", "pnlThursday", "pnlTimeSyncFailed", "pnlTimeSyncSucces",
    "pnlTooLongEmailAddress", "pnlTuesday", "pnlTXTFiles", "pnlUnsafeText", "pnlUnsafeValue", "pnlUSBNoPermission", "pnlUSedShema", "pnlUser",
    "pnlUserAdmin", "pnlUserLimitAccess", "pnlUserNameRequired", "pnlUsersTableNotEmpty",
    "pnlUsersTableNotEmptyImport", "pnlWarning", "pnlWednesday", "pnlWoingMessage", "pnlWrite",
    "pnlWriteDeviceParameters", "pnlWriteOutcomeUnknown", "pnlWrongEmailAddress", "pnlWrongName", "pnlWrongPassword",
    "pnlWrongPhoneNumber", "pnlWrongUserName", "pnlYes", "pnlZip", "pnlZipFileTypes",
  };
  for (const char* l_Name : l_Named)
    l_Names.append(QString::fromLatin1(l_Name));
  return l_Names;
}

}  // namespace

TEST(TextBuffer, HoldsExactlyTheListedEntries) {
  TfrmTextBuffer l_Buffer;
  const QStringList l_Expected = ExpectedNames();
  // Checking the expected list's own size first catches a slip in ExpectedNames before the buffer
  // is compared against it.
  ASSERT_EQ(l_Expected.size(), 386);
  EXPECT_EQ(l_Buffer.Count(), 386);
  for (const QString& l_Name : l_Expected)
    EXPECT_TRUE(l_Buffer.Contains(l_Name)) << l_Name.toStdString();
  QStringList l_Sorted = l_Buffer.Names();
  l_Sorted.removeDuplicates();
  // No duplicate names, together with Count() of 386 and all 386 expected names present, makes the
  // two sets equal.
  EXPECT_EQ(l_Sorted.size(), 386);
}

// Only the refusal of a request holding "<", ">", CR or LF explains an error code.
TEST(TextBuffer, EveryEntryHasATextAndOnlyTheUnsafeTextEntryATag) {
  TfrmTextBuffer l_Buffer;
  for (const QString& l_Name : l_Buffer.Names()) {
    EXPECT_FALSE(l_Buffer.Text(l_Name).trimmed().isEmpty()) << l_Name.toStdString();
    // A text equal to its own name would look like a lookup miss, since unknown names come back as
    // themselves.
    EXPECT_NE(l_Buffer.Text(l_Name), l_Name) << l_Name.toStdString();
    // 112 is the code ARefusedRequestHasItsMessage looks up.
    EXPECT_EQ(l_Buffer.Tag(l_Name), l_Name == QStringLiteral("pnlUnsafeText") ? 112 : 0) << l_Name.toStdString();
  }
}

TEST(TextBuffer, ARefusedRequestHasItsMessage) {
  TfrmTextBuffer l_Buffer;
  // Code 112 finds the pnlUnsafeText entry, so the default "x" is not used.
  EXPECT_EQ(l_Buffer.GetErrorMessage(112, QStringLiteral("x")),
            QString::fromUtf8("A kérés nem lett elküldve a modulnak: egy kulcs vagy érték „<”, „>” vagy sortörés "
                              "karaktert tartalmaz!"));
}

TEST(TextBuffer, FillPlaceholdersReplacesInOrderInOnePass) {
  const struct {
    const char* Text;
    QStringList Values;
    const char* Expected;
  } l_Cases[] = {
      {"a %s b %s c", {"1", "2"}, "a 1 b 2 c"},
      {"%s%s", {"x", "y"}, "xy"},
      // A value holding the placeholder is not filled again.
      {"%s and %s", {"%s", "z"}, "%s and z"},
      {"one %s, two %s", {"1"}, "one 1, two %s"},
      {"none", {"1"}, "none"},
      {"", {}, ""},
  };
  for (const auto& l_Case : l_Cases)
    EXPECT_EQ(FillPlaceholders(QString::fromUtf8(l_Case.Text), l_Case.Values), QString::fromUtf8(l_Case.Expected))
        << l_Case.Text;
}

TEST(TextBuffer, QuotedTextsAreVerbatim) {
  const struct {
    const char* Name;
    const char* Text;
  } l_Cases[] = {
      {"pnlErrorOnRead", "Az adatok olvasása a modulból sikertelen!"},
      {"pnlWrongName", "A megadott név nem megfelelő!"},
      {"pnlControlMode1", "1. vezérlési mód   (OUT1: hívásazonosítás, OUT2: hívószám küldés tiltás)"},
      {"pnlControlMode5", "5. vezérlési mód   (OUT1 és OUT2 vezérlése külön hívással)"},
      {"pnlConnecting", "A kapcsolódás folyamatban van,  kérem várjon!"},
      {"pnlAddUser", "A felhasználó adatainak  írása folyamatban van, kérem várjon!"},
      {"pnlReportType1", "Adminisztráció (azonnnali küldés)"},
      {"pnlInvalidOVRT", "5-ös vezérlési mód esetén az \"Engedélyezés bárkinek\" globális szabály nem alkalmazható!"},
      {"pnlUnsafeValue", "A(z) „%s” mező értéke nem tartalmazhat „%s” karaktert; semmi sem lett elküldve a modulnak."},
      {"pnlIniFileWriteError", "A programozó szoftver nem tudja menteni a beállításokat. Nem tudja módosítani a %s fájlt. "
                               "Kérem ellenőrízze, hogy adminisztrátorként futtatja-e a programot!"},
      {"pnlLocalization7", "Felhasználó "},
      {"pnlLocalization14", "Egyedi szabály "},
      {"pnlLocalization41", "Jogosulatlan vezérlési kísérlet"},
      {"pnlTimeZone0", "(UTC+04:30) Kabul"},
      {"pnlTimeZone20", "(UTC+01:00) Budapest, Belgrád, Ljubljana, Pozsony, Prága"},
      {"pnlTimeZone85", "(UTC+13:00) Nuku'alofa"},
      {"pnlDateFormat1", "éééé.hh.nn. óó:pp:mm"},
      {"pnlCZ", "Cheh"},
      {"pnlDownloadUSers", "Felhasználók olvasása"},
      {"pnlReadUsers", "A felhasználók adatainak olvasása folyamatban van, kérem várjon!"},
      {"pnlNewAppID", "Távprogramozási jelszó"},
      {"pnlQuery", "Kérdés"},
      {"plnFileNameRequired", "Fájl megadása kötelező. Kérem pótolja, majd próbálja újra!"},
      {"lblAuthenticationFailedUnknownUser", "A hitelesítés sikertelen! Ismeretlen felhasználó, vagy hibás jelszó!"},
  };
  TfrmTextBuffer l_Buffer;
  for (const auto& l_Case : l_Cases) {
    // Text and DefaultText agree while no translation is applied. Whole strings are compared, so
    // double and trailing spaces in the entries count.
    EXPECT_EQ(l_Buffer.Text(QString::fromLatin1(l_Case.Name)), QString::fromUtf8(l_Case.Text)) << l_Case.Name;
    EXPECT_EQ(l_Buffer.DefaultText(QString::fromLatin1(l_Case.Name)), QString::fromUtf8(l_Case.Text)) << l_Case.Name;
  }
}

TEST(TextBuffer, UnknownNameShowsTheName) {
  TfrmTextBuffer l_Buffer;
  EXPECT_FALSE(l_Buffer.Contains(QStringLiteral("pnlNoSuchEntry")));
  // An unknown name comes back as itself and an empty name as empty. The unknown name has tag 0,
  // and SetTag on it returns false.
  EXPECT_EQ(l_Buffer.Text(QStringLiteral("pnlNoSuchEntry")), QStringLiteral("pnlNoSuchEntry"));
  EXPECT_EQ(l_Buffer.Text(QString()), QString());
  EXPECT_EQ(l_Buffer.Tag(QStringLiteral("pnlNoSuchEntry")), 0);
  EXPECT_FALSE(l_Buffer.SetTag(QStringLiteral("pnlNoSuchEntry"), 5));
  // Names are case-sensitive, as the entries' odd capitals are part of them.
  EXPECT_FALSE(l_Buffer.Contains(QStringLiteral("pnlDownloadUsers")));
}

TEST(TextBuffer, GetErrorMessageFallsBackToTheDefault) {
  TfrmTextBuffer l_Buffer;
  const QString l_Default = QStringLiteral("default");
  // Code 0 is the tag of every untagged entry, yet it still finds nothing and gives the default.
  // The same holds for 17 and -3, which no entry carries, and for 4294967295, past the 32-bit
  // signed range.
  EXPECT_EQ(l_Buffer.GetErrorMessage(0, l_Default), l_Default);
  EXPECT_EQ(l_Buffer.GetErrorMessage(17, l_Default), l_Default);
  EXPECT_EQ(l_Buffer.GetErrorMessage(-3, l_Default), l_Default);
  EXPECT_EQ(l_Buffer.GetErrorMessage(0xFFFFFFFFLL, l_Default), l_Default);
}

TEST(TextBuffer, GetErrorMessageFindsTheFirstTaggedEntry) {
  TfrmTextBuffer l_Buffer;
  ASSERT_TRUE(l_Buffer.SetTag(QStringLiteral("pnlWrongName"), 17));
  ASSERT_TRUE(l_Buffer.SetTag(QStringLiteral("pnlLockError"), 17));
  ASSERT_TRUE(l_Buffer.SetTag(QStringLiteral("pnlResetFailed"), -4));
  // pnlLockError comes first in table order.
  EXPECT_EQ(l_Buffer.GetErrorMessage(17, QStringLiteral("x")), QStringLiteral("Az eszköz zárolása sikertelen!"));
  // -4 was set as a tag, yet looking it up gives the default, so negative codes find no entry.
  EXPECT_EQ(l_Buffer.GetErrorMessage(-4, QStringLiteral("x")), QStringLiteral("x"));
  EXPECT_EQ(l_Buffer.GetErrorMessage(18, QStringLiteral("x")), QStringLiteral("x"));
  // The tagged entry answers in the current language.
  l_Buffer.ApplyTranslation({{QStringLiteral("pnlLockError"), QStringLiteral("Locking failed!")}});
  EXPECT_EQ(l_Buffer.GetErrorMessage(17, QStringLiteral("x")), QStringLiteral("Locking failed!"));
}

TEST(TextBuffer, TranslationReplacesByNameAndRestoreBringsBackTheDefaults) {
  TfrmTextBuffer l_Buffer;
  const int l_Replaced = l_Buffer.ApplyTranslation({
      {QStringLiteral("pnlErrorOnRead"), QStringLiteral("Reading failed!")},
      {QStringLiteral("pnlYes"), QStringLiteral("Yes")},
      {QStringLiteral("pnlNotAnEntry"), QStringLiteral("ignored")},
  });
  // Only names that exist are counted. The unknown name is neither counted nor added.
  EXPECT_EQ(l_Replaced, 2);
  EXPECT_EQ(l_Buffer.Text(QStringLiteral("pnlErrorOnRead")), QStringLiteral("Reading failed!"));
  EXPECT_EQ(l_Buffer.Text(QStringLiteral("pnlYes")), QStringLiteral("Yes"));
  // An entry the translation does not name keeps its default.
  EXPECT_EQ(l_Buffer.Text(QStringLiteral("pnlNo")), QStringLiteral("Nem"));
  EXPECT_FALSE(l_Buffer.Contains(QStringLiteral("pnlNotAnEntry")));
  // The default text stays as it was under a translation.
  EXPECT_EQ(l_Buffer.DefaultText(QStringLiteral("pnlErrorOnRead")),
            QStringLiteral("Az adatok olvasása a modulból sikertelen!"));
  EXPECT_EQ(l_Buffer.Count(), 386);

  l_Buffer.RestoreDefaults();
  EXPECT_EQ(l_Buffer.Text(QStringLiteral("pnlErrorOnRead")), QStringLiteral("Az adatok olvasása a modulból sikertelen!"));
  // RestoreDefaults brings back every replaced text, "Igen" included.
  EXPECT_EQ(l_Buffer.Text(QStringLiteral("pnlYes")), QStringLiteral("Igen"));
}

TEST(TextBuffer, ProgramWideInstanceIsShared) {
  TfrmTextBuffer& l_First = TextBuffer();
  // Each call returns the same object, so a tag or translation set through one reference is seen
  // by the whole program.
  EXPECT_EQ(&l_First, &TextBuffer());
  EXPECT_EQ(l_First.Count(), 386);
}
