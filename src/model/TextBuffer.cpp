/*
 * Holds every named user-interface text of the program. The built-in table is loaded into a vector
 * of entries, with a hash from each name to its position. A translation replaces the current text
 * of the names it knows, and RestoreDefaults brings back the built-in ones. A lookup of an unknown
 * name returns the name itself. An entry's tag ties it to an error code, so GetErrorMessage can
 * turn a code into a text. The methods that read or change the current text or the tag hold
 * m_CriticalSection. TextBuffer() hands out one shared instance, and FillPlaceholders fills "%s"
 * markers in order.
 */
#include "model/TextBuffer.h"

#include <iterator>

#include "link/ModuleText.h"

namespace {

// One row of the built-in table. The constructor reads Name as Latin-1 and Text as UTF-8.
struct TBuiltInText {
  const char* Name;
  const char* Text;
  // Entries that give no third value get 0. GetErrorMessage never matches 0, because it returns
  // the default for every code of 0 or less.
  int Tag = 0;  // the error code the entry explains (GetErrorMessage)
};

// Hungarian default texts. Keep resources/Localization/1038.lng in step: translators
// start from that file.
constexpr TBuiltInText c_BuiltInTexts[] = {
    {"pnlControlMode1", "1. vezérlési mód   (OUT1: hívásazonosítás, OUT2: hívószám küldés tiltás)"},
    {"pnlControlMode2", "2. vezérlési mód   (OUT1, OUT2, vagy OUT1+OUT2 vezérlés jogosultság alapján)"},
    {"pnlControlMode3", "3. vezérlési mód   (vezérlési folyamat: OUT1=be/ki, OUT2=ki, OUT2=be, OUT1=be/ki)"},
    {"pnlControlMode4", "4. vezérlési mód   (vezérlési folyamat: OUT1=be/ki, vár, OUT2=be/ki)"},
    {"pnlControlMode5", "5. vezérlési mód   (OUT1 és OUT2 vezérlése külön hívással)"},
    {"pnlReportType0", "Eseménylista (beállított gyakoriság szerinti küldés)"},
    {"pnlReportType1", "Adminisztráció (azonnnali küldés)"},
    {"pnlReportType2", "Jogosulatlan nyitási kísérlet (azonnnali küldés)"},
    {"pnlReportType3", "Nyitás-Zárás (azonnnali küldés)"},
    {"pnlReportTypeShort0", "Eseménylista"},
    {"pnlReportTypeShort1", "Adminisztráció"},
    {"pnlReportTypeShort2", "Jogosulatlan nyitási kísérlet"},
    {"pnlReportTypeShort3", "Nyitás-Zárás"},
    {"pnlDateFormat1", "éééé.hh.nn. óó:pp:mm"},
    {"pnlDateFormat2", "nn/hh/éééé óó:pp:mm"},
    {"pnlLocalization0", "Vezérlés"},
    {"pnlLocalization1", "Bejövő SMS"},
    {"pnlLocalization2", "Bemeneti esemény"},
    {"pnlLocalization3", "IN1 esemény"},
    {"pnlLocalization4", "IN2 esemény"},
    {"pnlLocalization5", "IN3 esemény"},
    {"pnlLocalization6", "IN4 esemény"},
    {"pnlLocalization7", "Felhasználó "},
    {"pnlLocalization8", "Belépési séma"},
    {"pnlLocalization9", "Művelet"},
    {"pnlLocalization10", "Nyitás (belépési séma alapján)"},
    {"pnlLocalization11", "Nyitás (0-24 séma alapján)"},
    {"pnlLocalization12", "Ismeretlen hívószám"},
    {"pnlLocalization13", "Rejtett hívószám"},
    {"pnlLocalization14", "Egyedi szabály "},
    {"pnlLocalization15", "Elutasítva"},
    {"pnlLocalization16", "Nyitás (rejtett hívószám)"},
    {"pnlLocalization17", "Jogosulatlan nyitási kísérlet (ismeretlen hívószám)"},
    {"pnlLocalization18", "Jogosulatlan nyitási kísérlet (szabály általi tiltás)"},
    {"pnlLocalization19", "Beállítás(ok) módosítása"},
    {"pnlLocalization20", "Email riport tárgya"},
    {"pnlLocalization21", "Periodikus tesztjelentés (email szövege)"},
    {"pnlLocalization22", "Periodikus tesztjelentés (email tárgya)"},
    {"pnlLocalization23", "Jogosulatlan nyitási kísérlet (rejtett hivószám)"},
    {"pnlLocalization24", "Zárás"},
    {"pnlLocalization25", "Nyitás"},
    {"pnlLocalization26", "Zárás"},
    {"pnlLocalization27", "Periodikus tesztjelentés (SMS)"},
    {"pnlLocalization28", "Felhasználó(k) hozzáadva"},
    {"pnlLocalization29", "Felhasználó(k) módosítva"},
    {"pnlLocalization30", "Felhasználó(k) törölve"},
    {"pnlLocalization31", "Belépési séma(k) hozzáadva"},
    {"pnlLocalization32", "Belépési séma(k) módosítva"},
    {"pnlLocalization33", "Belépési séma(k) törölve"},
    {"pnlLocalization34", "Ünnepnap(ok) hozzáadva"},
    {"pnlLocalization35", "Ünnepnap(ok) módosítva"},
    {"pnlLocalization36", "Ünnepnap(ok) törölve"},
    {"pnlLocalization37", "Időzített vezérlési séma(k) hozzáadva"},
    {"pnlLocalization38", "Időzített vezérlési séma(k) módosítva"},
    {"pnlLocalization39", "Időzített vezérlési séma(k) törölve"},
    {"pnlLocalization40", "Személyre szabás módosítva"},
    {"pnlLocalization41", "Jogosulatlan vezérlési kísérlet"},
    {"pnlLocalizationGroup0", "Eseménytípusok"},
    {"pnlLocalizationGroup1", "Bemeneti események"},
    {"pnlLocalizationGroup2", "Vezérlési események részletei"},
    {"pnlLocalizationGroup3", "Email riport üzenetek"},
    {"pnlLocalizationGroup4", "Periodikus tesztjelentés üzenetek"},
    {"pnlTimeZone0", "(UTC+04:30) Kabul"},
    {"pnlTimeZone1", "(UTC-09:00) Alaszka"},
    {"pnlTimeZone2", "(UTC+03:00) Kuvait, Rijád"},
    {"pnlTimeZone3", "(UTC+04:00) Abu-Dzabi, Maszkat"},
    {"pnlTimeZone4", "(UTC+03:00) Bagdad"},
    {"pnlTimeZone5", "(UTC-03:00) Buenos Aires"},
    {"pnlTimeZone6", "(UTC-04:00) Atlanti-óceáni idő (Kanada)"},
    {"pnlTimeZone7", "(UTC+09:30) Darwin"},
    {"pnlTimeZone8", "(UTC+10:00) Canberra, Melbourne, Sydney"},
    {"pnlTimeZone9", "(UTC+04:00) Baku"},
    {"pnlTimeZone10", "(UTC-01:00) Azori-szigetek"},
    {"pnlTimeZone11", "(UTC-03:00) Salvador"},
    {"pnlTimeZone12", "(UTC+06:00) Dakka"},
    {"pnlTimeZone13", "(UTC-06:00) Saskatchewan"},
    {"pnlTimeZone14", "(UTC-01:00) Cabo Verde (Zöld-foki-szigetek)"},
    {"pnlTimeZone15", "(UTC+04:00) Jereván"},
    {"pnlTimeZone16", "(UTC+09:30) Adelaide"},
    {"pnlTimeZone17", "(UTC-06:00) Közép-Amerika"},
    {"pnlTimeZone18", "(UTC+06:00) Asztana"},
    {"pnlTimeZone19", "(UTC-04:00) Cuiaba"},
    {"pnlTimeZone20", "(UTC+01:00) Budapest, Belgrád, Ljubljana, Pozsony, Prága"},
    {"pnlTimeZone21", "(UTC+01:00) Szarajevó, Szkopje, Varsó, Zágráb"},
    {"pnlTimeZone22", "(UTC+11:00) Salamon-szigetek, Új-Kaledónia"},
    {"pnlTimeZone23", "(UTC-06:00) Amerikai középidő (Egyesült Államok és Kanada)"},
    {"pnlTimeZone24", "(UTC-06:00) Guadalajara, Mexikóváros, Monterrey"},
    {"pnlTimeZone25", "(UTC+08:00) Peking, Csungking, Hongkong, Urumcsi"},
    {"pnlTimeZone26", "(UTC-12:00) Nemzetközi dátumválasztó vonal - nyugat"},
    {"pnlTimeZone27", "(UTC+03:00) Nairobi"},
    {"pnlTimeZone28", "(UTC+10:00) Brisbane"},
    {"pnlTimeZone29", "(UTC+02:00) Kelet-Európa"},
    {"pnlTimeZone30", "(UTC-03:00) Brazíliaváros"},
    {"pnlTimeZone31", "(UTC-05:00) Keleti idő (Egyesült Államok és Kanada)"},
    {"pnlTimeZone32", "(UTC+02:00) Kairó"},
    {"pnlTimeZone33", "(UTC+06:00) Yekaterinburg"},
    {"pnlTimeZone34", "(UTC+12:00) Fidzsi-szigetek"},
    {"pnlTimeZone35", "(UTC+02:00) Helsinki, Kijev, Riga, Szófia, Tallinn, Vilnius"},
    {"pnlTimeZone36", "(UTC+04:00) Tbilisi"},
    {"pnlTimeZone37", "(UTC) Dublin, Edinburgh, Lisszabon, London"},
    {"pnlTimeZone38", "(UTC-03:00) Grönland"},
    {"pnlTimeZone39", "(UTC) Monrovia, Reykjavik"},
    {"pnlTimeZone40", "(UTC+02:00) Athén, Bukarest"},
    {"pnlTimeZone41", "(UTC-10:00) Hawaii"},
    {"pnlTimeZone42", "(UTC+05:30) Chennai, Kolkata, Mumbai, Új-Delhi"},
    {"pnlTimeZone43", "(UTC+03:30) Teherán"},
    {"pnlTimeZone44", "(UTC+02:00) Jeruzsálem"},
    {"pnlTimeZone45", "(UTC+02:00) Amman"},
    {"pnlTimeZone46", "(UTC+03:00) Minszk"},
    {"pnlTimeZone47", "(UTC+12:00) Petropavlovszk-Kamcsatszkij - régi"},
    {"pnlTimeZone48", "(UTC+09:00) Szöul"},
    {"pnlTimeZone49", "(UTC+01:00) Tripoli"},
    {"pnlTimeZone50", "(UTC+12:00) Magadán"},
    {"pnlTimeZone51", "(UTC+04:00) Port Louis"},
    {"pnlTimeZone52", "(UTC-02:00) Közép-atlanti térség - régi"},
    {"pnlTimeZone53", "(UTC+02:00) Bejrút"},
    {"pnlTimeZone54", "(UTC-03:00) Montevideo"},
    {"pnlTimeZone55", "(UTC) Casablanca"},
    {"pnlTimeZone56", "(UTC-07:00) Hegyi idő (Egyesült Államok és Kanada)"},
    {"pnlTimeZone57", "(UTC-07:00) Chihuahua, La Paz, Mazatlan"},
    {"pnlTimeZone58", "(UTC+06:30) Yangon (Rangoon)"},
    {"pnlTimeZone59", "(UTC+07:00) Novoszibirszk"},
    {"pnlTimeZone60", "(UTC+01:00) Windhoek"},
    {"pnlTimeZone61", "(UTC+05:45) Kathmandu"},
    {"pnlTimeZone62", "(UTC+12:00) Auckland, Wellington"},
    {"pnlTimeZone63", "(UTC-03:30) Újfundland"},
    {"pnlTimeZone64", "(UTC+09:00) Irkutszk"},
    {"pnlTimeZone65", "(UTC+08:00) Krasznojarszk"},
    {"pnlTimeZone66", "(UTC-04:00) Santiago"},
    {"pnlTimeZone67", "(UTC-08:00) Csendes-óceáni idő (Egyesült Államok és Kanada)"},
    {"pnlTimeZone68", "(UTC-08:00) Baja California"},
    {"pnlTimeZone69", "(UTC+05:00) Iszlámábád, Karacsi"},
    {"pnlTimeZone70", "(UTC-04:00) Asuncion"},
    {"pnlTimeZone71", "(UTC+01:00) Brüsszel, Koppenhága, Madrid, Párizs"},
    {"pnlTimeZone72", "(UTC+04:00) Moszkva, Szentpétervár, Volgográd"},
    {"pnlTimeZone73", "(UTC-03:00) Cayenne, Fortaleza"},
    {"pnlTimeZone74", "(UTC-05:00) Bogota, Lima, Quito, Rio Branco"},
    {"pnlTimeZone75", "(UTC-04:00) Georgetown, La Paz, Manaus, San Juan"},
    {"pnlTimeZone76", "(UTC+13:00) Samoa"},
    {"pnlTimeZone77", "(UTC+07:00) Bangkok, Dzsakarta, Hanoi"},
    {"pnlTimeZone78", "(UTC+08:00) Kuala Lumpur, Szingapúr"},
    {"pnlTimeZone79", "(UTC+02:00) Harare, Pretoria"},
    {"pnlTimeZone80", "(UTC+05:30) Kotte"},
    {"pnlTimeZone81", "(UTC+02:00) Damaszkusz"},
    {"pnlTimeZone82", "(UTC+08:00) Taipei"},
    {"pnlTimeZone83", "(UTC+10:00) Hobart"},
    {"pnlTimeZone84", "(UTC+09:00) Oszaka, Szapporo, Tokió"},
    {"pnlTimeZone85", "(UTC+13:00) Nuku'alofa"},
    {"pnlTimeZone86", "(UTC+02:00) Isztambul"},
    {"pnlTimeZone87", "(UTC+08:00) Ulánbátor"},
    {"pnlTimeZone88", "(UTC-05:00) Indiana (kelet)"},
    {"pnlTimeZone89", "(UTC-07:00) Arizona"},
    {"pnlTimeZone90", "(UTC) Egyezményes világidő"},
    {"pnlTimeZone91", "(UTC+12:00) Egyezményes világidő+12"},
    {"pnlTimeZone92", "(UTC-02:00) Egyezményes világidő-02"},
    {"pnlTimeZone93", "(UTC-11:00) Egyezményes világidő-11"},
    {"pnlTimeZone94", "(UTC-04:30) Caracas"},
    {"pnlTimeZone95", "(UTC+11:00) Csokurdah"},
    {"pnlTimeZone96", "(UTC+08:00) Perth"},
    {"pnlTimeZone97", "(UTC+01:00) Nyugat-Közép-Afrika"},
    {"pnlTimeZone98", "(UTC+01:00) Amszterdam, Bécs, Berlin, Bern, Róma, Stockholm"},
    {"pnlTimeZone99", "(UTC+05:00) Ashgabat, Tashkent"},
    {"pnlTimeZone100", "(UTC+10:00) Guam, Port Moresby"},
    {"pnlTimeZone101", "(UTC+10:00) Yakutsk"},
    {"lblAuthenticationFailed", "A hitelesítés sikertelen!"},
    {"lblAuthenticationFailedNoAccessPermissions", "A hitelesítés sikertelen! A felhasználónak nincs jogosultsága hozzáférni az eszközhöz!"},
    {"lblAuthenticationFailedUnknownUser", "A hitelesítés sikertelen! Ismeretlen felhasználó, vagy hibás jelszó!"},
    {"plnFileNameRequired", "Fájl megadása kötelező. Kérem pótolja, majd próbálja újra!"},
    {"pnlActive", "Aktív"},
    {"pnlActualizeHolidaysFailed", "Az ünnepnapok aktualizálása sikertelen!"},
    {"pnlAddAppid", "Az APP azonosító írása folyamatban van, kérem várjon!"},
    {"pnlAddGlobalShema", "Az időzített vezérlési séma írása folyamatban van, kérem várjon!"},
    {"pnlAddHoliday", "A ünnepnapok aktualizálása folyamatban van, kérem várjon!"},
    {"pnlAddLoclaization", "A lokalizáció írása folyamatban van, kérem várjon!"},
    {"pnlAddShema", "A belépési séma írása folyamatban van, kérem várjon!"},
    {"pnlAddUser", "A felhasználó adatainak  írása folyamatban van, kérem várjon!"},
    {"pnlAllFileTypes", "Minden fájltípus"},
    {"pnlAppidDeleteConfirmation", "Biztosan törli az APP azonosítót?"},
    {"pnlAppidDeleteError", "Az App azonosító törlése sikertelen!"},
    {"pnlAttachToGoogleDriveStep0", "Kapcsolódás a Varnok szerverhez..."},
    {"pnlAttachToGoogleDriveStep1", "A megnyíló böngészőablakban jelentkezzen be Google fiókjába, írja be az alább látható párosító kódot a szövegmezőbe, nyomja meg a \"Tovább\" gombot és engedélyezze a hozzáférést. Ezután nyomja meg a \"Tovább\" gombot ebben a programban is!"},
    {"pnlAttachToGoogleDriveStep2", "A Google Drive párosítás befejezése folyamatban van, kérem várjon!"},
    {"pnlAttachToGoogleFailed", "Sikertelen"},
    {"pnlAttachToGoogleSucces", "Sikeres"},
    {"pnlBackup", "Biztonsági mentés"},
    {"pnlBackupFailed", "A biztonsági mentés sikertelen!"},
    {"pnlBadOVRPeriod", "Az egyedi szabálynál megadott időszak nem értelmezhető, kérem ellenőrizze!"},
    {"pnlBegin", "Kezdete"},
    {"pnlCall", "Hívás"},
    {"pnlCallLengths", "Hívás időtartamok"},
    {"pnlCamModeSnapShot", "Picture"},
    {"pnlCamModeStream", "Stream"},
    {"pnlCanNotWriteDeviceSettings", "A telepítői beállítások csak olvasás után írhatóak!"},
    {"pnlClose", "Zárás"},
    {"pnlConnecting", "A kapcsolódás folyamatban van,  kérem várjon!"},
    {"pnlConnectionLost", "Megszakadt a kapcsolat a modullal!"},
    {"pnlConnectionSocket", "Internet"},
    {"pnlConnectionUSB", "USB"},
    {"pnlCSVFileType", "CSV fájlok"},
    {"pnlCZ", "Cheh"},
    {"pnlDE", "Német"},
    {"pnlDeleteGlobalShemaQuery", "Biztosan törli az időzített vezérlési sémát?"},
    {"pnlDeleteGoogleDriveFailed", "A Google Drive leválasztása sikertelen!"},
    {"pnlDeleteGoogleDriveQuery", "Biztosan leválasztja a Google Drive-ot?"},
    {"pnlDeleteInProgress", "A törlés folyamatban van, kérem várjon!"},
    {"pnlDeleteShemaQuery", "Biztosan törli a belépési sémát?"},
    {"pnlDeleteSimQuestion", "Biztosan törli a SIM azonosítót?"},
    {"pnlDeleteUserError", "A felhasználó törlése sikertelen!"},
    {"pnlDeleteUSerQuery", "Biztosan törli a felhasználót?"},
    {"pnlDevice", "Modul"},
    {"pnlDeviceSettings", "Telepítői beállítás"},
    {"pnlDoImportQuery", "Importálás előtt a modulban tárolt adatok törlődnek, biztosan folytatja?"},
    {"pnlDownloadAppids", "Kliens azonosítók olvasása"},
    {"pnlDownloadEvents", "Eseménynapló olvasása"},
    {"pnlDownloadHolidays", "Ünnepnapok olvasása"},
    {"pnlDownloadSettings", "Telepítői beállítások olvasása"},
    {"pnlDownloadShemas", "Belépési sémák olvasása"},
    {"pnlDownloadTiming", "Időzített vezérlések olvasása"},
    {"pnlDownloadUSers", "Felhasználók olvasása"},
    {"pnlEmail", "E-mail"},
    {"pnlEmailGroupCaption", "Kimenő e-mail fiók"},
    {"pnlEmptyAppId", "Az App azonosító megadása kötelező, kérem pótolja!"},
    {"pnlEmptyAppidName", "Megnevezés magadása kötelező, kérem pótolja!"},
    {"pnlEN", "Angol"},
    {"pnlEncryptedAppID", "APP ID"},
    {"pnlEnd", "Vége"},
    {"pnlError", "Hiba"},
    {"pnlErrorOnRead", "Az adatok olvasása a modulból sikertelen!"},
    {"pnlErrorOnWrite", "Az adatok írása a modulba sikertelen!"},
    {"pnlWriteOutcomeUnknown", "A modul nem válaszolt, így nem tudható, hogy eltárolta-e az adatokat. Olvassa be újra a táblát!"},
    {"pnlExport", "Exportálás"},
    {"pnlExportCaption", "Adatok exportálása"},
    {"pnlExportError", "Az adatok exportálása sikertelen!"},
    {"pnlExportInProgress", "Az adatok exportálása folyamatban van, kérem várjon!"},
    {"pnlFileEncodingError", "Az importálandó fájl formátuma nem megfelelő, nem UTF8 kódolású!"},
    {"pnlFR", "Francia"},
    {"pnlFriday", "Péntek"},
    {"pnlGetNameOfShema", "Kérem adja meg a belépési séma nevét!"},
    {"pnlGlobalOVRCapt", "Globális szabály"},
    {"pnlGlobalShema", "Időzített vezérlés séma"},
    {"pnlGlobalShemaDeleteError", "Az időzített vezérlési séma törlése sikertelen!"},
    {"pnlGlobalShemaLimitAcces", "Korlátozott jogosultsággal az időzített vezérlési sémák nem módosíthatók!"},
    {"pnlGprs", "Engedélyezés"},
    {"pnlGsm", "Tiltás"},
    {"pnlHU", "Magyar"},
    {"pnlImport", "Importálás"},
    {"pnlImportCaption", "Adatok importálása"},
    {"pnlImportError", "Az adatok importálása sikertelen! A fájl %s. sora hibás! Kérem ellenőrizze, hogy megfelel -e a fájl formátuma a dokumentációban leírtaknak."},
    {"pnlImportErrorWithEx", "Az adatok importálása sikertelen!"},
    {"pnlImportInProgress", "Az adatok importálása folyamatban van, kérem várjon!"},
    {"pnlImportPropFailed", "A telepítői beállítások beolvasása sikertelen!"},
    {"pnlImportSettings", "Telepítői beállítások importálása"},
    {"pnlInactive", "Alaphelyzet"},
    {"pnlInfo", "Információ"},
    {"pnlIniFileWriteError", "A programozó szoftver nem tudja menteni a beállításokat. Nem tudja módosítani a %s fájlt. Kérem ellenőrízze, hogy adminisztrátorként futtatja-e a programot!"},
    {"pnlInput", "Bemenet típus"},
    {"pnlInvalidOVRT", "5-ös vezérlési mód esetén az \"Engedélyezés bárkinek\" globális szabály nem alkalmazható!"},
    {"pnlInvalidPeriod1", "Az időszak kezdetét és végét is meg kell adnia!"},
    {"pnlInvalidPeriod2", "Az időszak vége nem lehet korábbi, mint a kezdete!"},
    {"pnlInvalidPeriods", "Az időszak végének minden esetben későbbinek kell lennie a kezdeténél. Kérem ellenőrizze az időszakokat, majd próbálja újra!"},
    {"pnlInvalidShema", "Ismeretlen belépési  séma miatt az importálás sikertelen!"},
    {"pnlLocalization", "Lokalizáció"},
    {"pnlLockError", "Az eszköz zárolása sikertelen!"},
    {"pnlLogFile", "Naplófájl"},
    {"pnlManyData", "Az ön eszköze %s darab %s kezelésére alkalmas. Az importálandó fájlban ennél több adat található. Importálja az első %s darabot?"},
    {"pnlMaxCountOfShema", "A rendszerben legfeljebb 50db belépési séma rögzíthető!"},
    {"pnlMaxCountOfTiming", "A rendszerben legfeljebb 10db időzített vezérlési séma rögzíthető!"},
    {"pnlMaxCountOfUser1000", "A rendszerben legfeljebb 1000 felhasználó rögzíthető!"},
    {"pnlMaxCountOfUser20", "Figyelem! A rendszerben modulváltozattól függően legfeljebb 20, vagy 1000 felhasználó rögzíthető!"},
    {"pnlMessage2", "Kattintson ide szűrőfeltétel megadásához!"},
    {"pnlMigrationWarning", "A korábbi verzióból származó adatok importálásához szükséges az általános és a 24 órás séma beolvasására, importálására, vagy létrehozására a programozó szoftverbe."},
    {"pnlMonday", "Hétfő"},
    {"pnlName", "Név"},
    {"pnlNeedShemas", "A felhasználók importálásához előbb szükség van  a hozzájuk rendelt belépési sémák beolvasására, importálására, vagy létrehozására a programozó szoftverbe."},
    {"pnlNewAppID", "Távprogramozási jelszó"},
    {"pnlNewPasswordError", "Az új jelszó nem megfelelő!"},
    {"pnlNL", "Belga"},
    {"pnlNo", "Nem"},
    {"pnlNoData", "Nincs megjelenítendő adat"},
    {"pnlNotify", "Értesítendők"},
    {"pnlNotUniqueKey", "Ismétlődő azonosító miatt sikertelen az importálás! (%s)"},
    {"pnlNotUniqueShemaName", "Ilyen nevű belépési séma már létezik, kérem adjon meg másik nevet!"},
    {"pnlNotUniqueUserName", "Ilyen nevű felhasználó már létezik, kérem adjon meg másik nevet!"},
    {"pnlNotUniqueUserPhoneNUmber", "Ezzel a telefonszámmal már létezik felhasználó, kérem adjon meg másik telefonszámot!"},
    {"pnlOldPasswordError", "A régi jelszó nem megfelelő!"},
    {"pnlOpen", "Nyitás"},
    {"pnlOtherSettingsCapt", "További beállítások"},
    {"pnlOVRAccess", "Engedélyezés"},
    {"pnlOVRAccessAll", "Engedélyezés bárkinek"},
    {"pnlOVRAccessIdent", "Engedélyezés bárkinek hívószám azonosítással"},
    {"pnlOVRAccessUser", "Engedélyezés felhasználóknak"},
    {"pnlOVRDeny", "Tiltás"},
    {"pnlOVRNone", "Nincs"},
    {"pnlPhoneNumbers", "Telefonszámok"},
    {"pnlProgramVersion", "Verzió"},
    {"pnlQuery", "Kérdés"},
    {"pnlRead", "Olvasás"},
    {"pnlReadAppids", "Az APP azonosítók olvasása folyamatban van, kérem várjon!"},
    {"pnlREadBeforeReport", "A nyomtatás a programozó szoftverben található adatokból történik. Kérem olvassa be a modulból az adatokat nyomtatás előtt!"},
    {"pnlReadDeviceParameters", "A telepítői beállítások olvasása folyamatban van, kérem várjon!"},
    {"pnlReadEventLog", "Az eseménynapló olvasása folyamatban van, kérem várjon!"},
    {"pnlReadGlobalShemas", "Az időzített vezérlési sémák olvasása folyamatban van, kérem várjon!"},
    {"pnlReadHolidays", "A ünnepnapok olvasása folyamatban van, kérem várjon!"},
    {"pnlReadLocalization", "A lokalizációk olvasása folyamatban van, kérem várjon!"},
    {"pnlReadShemas", "A belépési sémák olvasása folyamatban van, kérem várjon!"},
    {"pnlReadUsers", "A felhasználók adatainak olvasása folyamatban van, kérem várjon!"},
    {"pnlReConnecting", "Megszakadt a kapcsolat a modullal. Az újrakapcsolódás folyamatban van, kérem várjon!"},
    {"pnlRecurringPhoneNumber", "Ismétlődő telefonszám miatt az importálás sikertelen! (%s)"},
    {"pnlRemoter", "Szoftver"},
    {"pnlReportPeriodDay", "Naponta"},
    {"pnlReportPeriodWeek", "Hetente"},
    {"pnlReportTemplateNotFound", "Nem található a szükséges nyomtatvány sablon! (%s)"},
    {"pnlReset", "Az adatok törlése folyamatban van, kérem várjon!"},
    {"pnlResetAll", "Tárolt adatok törlése"},
    {"pnlResetAppids", "Az összes APP azonosító törlésére készül, biztosan folytatja?"},
    {"pnlResetEventLog", "Az eseménynapló törlésére készül, biztosan folytatja?"},
    {"pnlResetFailed", "A törlés sikertelen!"},
    {"pnlResetGlobalShemas", "Az összes időzített vezérlés törlésére készül, biztosan folytatja?"},
    {"pnlResetHolidays", "Az összes ünnep törlésére készül, biztosan folytatja?"},
    {"pnlResetShemas", "Az összes belépési szabály törlésére készül, biztosan folytatja?"},
    {"pnlResetUsers", "Az összes felhasználó törlésére készül, biztosan folytatja?"},
    {"pnlRestore", "Biztonsági visszaállítás"},
    {"pnlRestoreAppids", "Kliens azonosítók írása"},
    {"pnlRestoreConfirmation", "Biztosan visszaállítja az adatokat a biztonsági mentésből?"},
    {"pnlRestoreCustomizations", "Személyre szabás írása"},
    {"pnlRestoreFailed", "Az adatok visszaállítása sikertelen!"},
    {"pnlRestoreGlobalShemas", "Időzített vezérlések írása"},
    {"pnlRestoreHolidays", "Ünnepnapok írása"},
    {"pnlRestoreSettings", "Telepítői beállítások írása"},
    {"pnlRestoreShemas", "Belépési sémák írása"},
    {"pnlRestoreUsers", "Felhasználók írása"},
    {"pnlSaturday", "Szombat"},
    {"pnlSaveAppids", "Kliens azonosítók mentése"},
    {"pnlSaveCustomization", "Személyre szabás mentése"},
    {"pnlSaveEvents", "Eseménynapló mentése"},
    {"pnlSaveHolidays", "Ünnepnapok mentése"},
    {"pnlSaveSettings", "Telepítői beállítások mentése"},
    {"pnlSaveShemas", "Belépési sémák mentése"},
    {"pnlSaveTiming", "Időzített vezérlések mentése"},
    {"pnlSaveToFileFailed", "A telepítői beállítások mentése sikertelen!"},
    {"pnlSaveUsers", "Felhasználók mentése"},
    {"pnlServers", "Szerverek"},
    {"pnlShema", "Belépési séma"},
    {"pnlShemaDeleteError", "A séma törlése sikertelen!"},
    {"pnlShemaLimitAccess", "Korlátozott jogosultsággal a belépési sémák nem módosíthatók!"},
    {"pnlSMS", "SMS"},
    {"pnlSMSandCall", "SMS + Hívás"},
    {"pnlSmtpDefault", "Alapértelmezett"},
    {"pnlSmtpGmail", "Gmail fiók"},
    {"pnlSubProcess", "Részfolyamat"},
    {"pnlSunday", "Vasárnap"},
    {"pnlSuperAdmin", "Szuper adminisztrátor"},
    {"pnlSystemLogToFileSucces", "A rendszernapló fájlba mentése sikeres."},
    {"pnlTestEmailNotSent", "A teszt e-mail továbbítása az eszköznek sikertelen!"},
    {"pnlTestEmailSent", "Teszt e-mail sikeresen továbbítva az eszköznek."},
    {"pnlTestSMS", "Teszt SMS"},
    {"pnlTestSMSCapt", "Tesztjelentés"},
    {"pnlThursday", "Csütörtök"},
    {"pnlTimeSyncFailed", "Az időszinkronizálás sikertelen!"},
    {"pnlTimeSyncSucces", "Az időszinkronizálás sikeres."},
    {"pnlTooLongEmailAddress", "Az e-mailcím maximum 64 karakter hosszú lehet!"},
    {"pnlTuesday", "Kedd"},
    {"pnlTXTFiles", "Szöveges fájlok"},
    {"pnlUnsafeText", "A kérés nem lett elküldve a modulnak: egy kulcs vagy érték „<”, „>” vagy sortörés karaktert tartalmaz!", LinkErrorUnsafeText},
    {"pnlUnsafeValue", "A(z) „%s” mező értéke nem tartalmazhat „%s” karaktert; semmi sem lett elküldve a modulnak."},
    {"pnlUSBNoPermission",
     "A modul csatlakoztatva van (%s), de ez a felhasználó nem nyithatja meg: nincs jogosultsága az USB eszközhöz.\nJavítás: futtassa az alábbi parancsot, majd húzza ki és dugja vissza a modult:\n%s"},
    {"pnlUSedShema", "A belépési séma használatban van, ezért nem törölhető!"},
    {"pnlUser", "Felhasználó"},
    {"pnlUserAdmin", "Adminisztrátor"},
    {"pnlUserLimitAccess", "Korlátozott jogosultsággal ez a felhasználó nem módosítható!"},
    {"pnlUserNameRequired", "Név megadása kötelező, kérem pótolja!"},
    {"pnlUsersTableNotEmpty", "A belépési sémák törlése előtt kérem törölje a felhasználókat, majd próbálja újra!"},
    {"pnlUsersTableNotEmptyImport", "A belépési sémák importálása előtt kérem törölje a felhasználókat, majd próbálja újra!"},
    {"pnlWarning", "Figyelmeztetés"},
    {"pnlWednesday", "Szerda"},
    {"pnlWoingMessage", "Az üzenet szövege nem megfelelő!"},
    {"pnlWrite", "Írás"},
    {"pnlWriteDeviceParameters", "A telepítői beállítások írása folyamatban van, kérem várjon!"},
    {"pnlWrongEmailAddress", "A megadott e-mail cím nem megfelelő!"},
    {"pnlWrongName", "A megadott név nem megfelelő!"},
    {"pnlWrongPassword", "A jelszó megadása kötelező, nem hagyható üresen!"},
    {"pnlWrongPhoneNumber", "A megadott telefonszám nem megfelelő!"},
    {"pnlWrongUserName", "Felhasználó megadása kötelező, nem hagyható üresen!"},
    {"pnlYes", "Igen"},
    {"pnlZip", "Adatok tömörítése"},
    {"pnlZipFileTypes", "Zip fájlok"},
};

}  // namespace

// Entries keep the order of the built-in table. Each name is indexed to the position it is about
// to take, before push_back adds it. QHash::insert replaces an existing key, so a repeated name
// would be indexed to its later entry while both stay in the vector.
TfrmTextBuffer::TfrmTextBuffer() {
  m_Entries.reserve(std::size(c_BuiltInTexts));
  for (const TBuiltInText& l_Text : c_BuiltInTexts) {
    // Text and Default both start as the built-in text. Among the methods here, only the
    // constructor sets Default, while ApplyTranslation and RestoreDefaults rewrite Text.
    const QString l_Default = QString::fromUtf8(l_Text.Text);
    m_Index.insert(QString::fromLatin1(l_Text.Name), m_Entries.size());
    m_Entries.push_back({QString::fromLatin1(l_Text.Name), l_Default, l_Default, l_Text.Tag});
  }
}

// Counts every entry built from the table, whatever its translation state.
int TfrmTextBuffer::Count() const {
  return static_cast<int>(m_Entries.size());
}

// Names come back in the order of the built-in table. This reads without the lock, which holds
// only because no method here changes a name or the vector's size after construction.
QStringList TfrmTextBuffer::Names() const {
  QStringList l_Names;
  l_Names.reserve(Count());
  for (const TEntry& l_Entry : m_Entries)
    l_Names.append(l_Entry.Name);
  return l_Names;
}

// Reads the index without the lock. None of the methods here changes m_Index after the
// constructor.
bool TfrmTextBuffer::Contains(const QString& _Name) const {
  return m_Index.contains(_Name);
}

// Takes no lock itself. Text and Tag call it while holding the lock. The returned pointer stays
// valid because no method here resizes m_Entries after construction.
const TfrmTextBuffer::TEntry* TfrmTextBuffer::Find(const QString& _Name) const {
  const auto l_It = m_Index.constFind(_Name);
  return l_It == m_Index.constEnd() ? nullptr : &m_Entries[*l_It];
}

// An unknown name comes back unchanged, so a missing entry shows on screen as its own name rather
// than as blank text. For example, Text("pnlNoSuchText") gives "pnlNoSuchText". The lock keeps
// ApplyTranslation or RestoreDefaults from rewriting Text while it is copied out.
QString TfrmTextBuffer::Text(const QString& _Name) const {
  std::lock_guard l_Lock(m_CriticalSection);
  const TEntry* l_Entry = Find(_Name);
  return l_Entry ? l_Entry->Text : _Name;
}

// Gives the built-in text even after a translation. The lock is not taken because Default is only
// written in the constructor. An unknown name comes back unchanged, as in Text.
QString TfrmTextBuffer::DefaultText(const QString& _Name) const {
  const TEntry* l_Entry = Find(_Name);
  return l_Entry ? l_Entry->Default : _Name;
}

// An unknown name gives 0, the same value as an entry that explains no error code.
int TfrmTextBuffer::Tag(const QString& _Name) const {
  std::lock_guard l_Lock(m_CriticalSection);
  const TEntry* l_Entry = Find(_Name);
  return l_Entry ? l_Entry->Tag : 0;
}

// An unknown name returns false and adds nothing. A new tag is seen by the next GetErrorMessage,
// which may then pick this entry instead of one it matched before.
bool TfrmTextBuffer::SetTag(const QString& _Name, int _Tag) {
  std::lock_guard l_Lock(m_CriticalSection);
  const auto l_It = m_Index.constFind(_Name);
  if (l_It == m_Index.constEnd())
    return false;
  m_Entries[*l_It].Tag = _Tag;
  return true;
}

// A code of 0 or less returns _Default without a search, so entries tagged 0 are never chosen.
// Entries are scanned in table order, and the first one whose tag equals the code wins. Its
// current text is returned, translated if a translation was applied. For example, a code equal to
// LinkErrorUnsafeText gives the text of pnlUnsafeText.
QString TfrmTextBuffer::GetErrorMessage(qint64 _Code, const QString& _Default) const {
  if (_Code <= 0)
    return _Default;
  std::lock_guard l_Lock(m_CriticalSection);
  for (const TEntry& l_Entry : m_Entries)
    if (l_Entry.Tag == _Code)
      return l_Entry.Text;
  return _Default;
}

// Each key of _Texts that names a known entry replaces that entry's current text. Unknown keys are
// skipped and not counted. Names that _Texts does not carry keep whatever text they had, so
// applying one translation over another leaves the first one's texts in those places unless
// RestoreDefaults runs in between. Example: three keys, two of them known, return 2.
int TfrmTextBuffer::ApplyTranslation(const QHash<QString, QString>& _Texts) {
  std::lock_guard l_Lock(m_CriticalSection);
  int l_Replaced = 0;
  for (auto l_It = _Texts.constBegin(); l_It != _Texts.constEnd(); ++l_It) {
    const auto l_Index = m_Index.constFind(l_It.key());
    if (l_Index == m_Index.constEnd())
      continue;
    m_Entries[*l_Index].Text = l_It.value();
    ++l_Replaced;
  }
  return l_Replaced;
}

// Puts every entry back to its built-in text, undoing all translations at once. Tags are left as
// they are.
void TfrmTextBuffer::RestoreDefaults() {
  std::lock_guard l_Lock(m_CriticalSection);
  for (TEntry& l_Entry : m_Entries)
    l_Entry.Text = l_Entry.Default;
}

// A function-local static, created on the first call with initialisation the language makes
// thread-safe. Every caller gets this same buffer.
TfrmTextBuffer& TextBuffer() {
  static TfrmTextBuffer g_TextBuffer;
  return g_TextBuffer;
}

// Each "%s" is replaced, from left to right, by the next value. Extra values are dropped once no
// marker is left, and extra markers stay as a literal "%s". Example: "%s of %s" with {"3", "5"}
// gives "3 of 5", and with {"3"} gives "3 of %s". An empty list returns the text unchanged.
QString FillPlaceholders(const QString& _Text, const QStringList& _Values) {
  static const QString c_Placeholder = QStringLiteral("%s");
  QString l_Result;
  qsizetype l_From = 0;
  for (const QString& l_Value : _Values) {
    // The search runs in _Text rather than in the result, so a value that itself contains "%s" is
    // never filled in again.
    const qsizetype l_At = _Text.indexOf(c_Placeholder, l_From);
    if (l_At < 0) break;
    // Copies the text between the previous marker and this one.
    l_Result += QStringView(_Text).mid(l_From, l_At - l_From);
    l_Result += l_Value;
    // Continues the search after the marker, two characters past its start.
    l_From = l_At + c_Placeholder.size();
  }
  // Appends everything after the last filled marker, unfilled markers included.
  l_Result += QStringView(_Text).mid(l_From);
  return l_Result;
}
