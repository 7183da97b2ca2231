#include <gtest/gtest.h>

#include "link/Redact.h"

TEST(Redact, SecretValuesAreHidden) {
  struct TCase {
    QString Text;
    QString Expected;
  };
  const TCase l_Cases[] = {
      {"PROP => GPRS:APN1.PIN=8F3A0B\r\n", "PROP => GPRS:APN1.PIN=***\r\n"},
      {"MAIL:SMTP.UPW=ABCDEF0123", "MAIL:SMTP.UPW=***"},
      {"PROP => GPRS:APN1.PW=s3cret=x\r\nOK", "PROP => GPRS:APN1.PW=***\r\nOK"},
      {"CMPROP => GDRV:RTOK.VAL=1//0gAbc<x>", "CMPROP => GDRV:RTOK.VAL=***<x>"},
      {"GDRV:ATOK.VAL=ya29.a0>rest", "GDRV:ATOK.VAL=***>rest"},
      {"gprs:apn1.pin=1234\nnext", "gprs:apn1.pin=***\nnext"},
      {"GPRS:APN1.PW=a\r\nGPRS:APN1.PW=b", "GPRS:APN1.PW=***\r\nGPRS:APN1.PW=***"},
      {"GPRS:APN1.PW=", "GPRS:APN1.PW=***"},
      // Reads carry no value; other keys stay readable.
      {"PROP => GPRS:APN1.PIN?\r\n", "PROP => GPRS:APN1.PIN?\r\n"},
      {"PROP => GPRS:APN1.UN=user\r\n", "PROP => GPRS:APN1.UN=user\r\n"},
      {"GDRV:DEVID.VAL=0A1B", "GDRV:DEVID.VAL=0A1B"},
      // Several keys in one text, in any order, one even inside another's value.
      {"<GPRS:APN1.PIN=1><MAIL:SMTP.UPW=2><GPRS:APN1.PIN=3>", "<GPRS:APN1.PIN=***><MAIL:SMTP.UPW=***><GPRS:APN1.PIN=***>"},
      {"GPRS:APN1.PW=xGPRS:APN1.PIN=1\r\nGDRV:ATOK.VAL=t", "GPRS:APN1.PW=***\r\nGDRV:ATOK.VAL=***"},
      {"MAIL:SMTP.UPW=GPRS:APN1.PW=z>tail", "MAIL:SMTP.UPW=***>tail"},
      {"x=1", "x=1"},
      // App IDs: in the records sent, and in whole app-ID records read, wherever a log
      // line holds them (after "Data=", a quote, the relay's tag, on any line).
      {"VN => APP.ADD:<uname=Anna><appid=0AC72182DE><hwname=T><ring=1><pushe=0>\r\n",
       "VN => APP.ADD:<uname=Anna><appid=***><hwname=T><ring=1><pushe=0>\r\n"},
      {"APP.DEL:<uname=Anna><APPID=X9>", "APP.DEL:<uname=Anna><APPID=***>"},
      {"Data=<0><Anna><0AC72182DE><Telefon><1><0>\r\n", "Data=<0><Anna><***><Telefon><1><0>\r\n"},
      {"CM<3><Anna><A1><T1><0><1>\r\n<4><Béla><B2><T2><1><1>\r\n\r\nOK\r\n",
       "CM<3><Anna><***><T1><0><1>\r\n<4><Béla><***><T2><1><1>\r\n\r\nOK\r\n"},
      {"--> tagi=\"<12><Anna><A1><><1><0>\"", "--> tagi=\"<12><Anna><***><><1><0>\""},
      {"<0><Anna><A1><T1><1><0>", "<0><Anna><***><T1><1><0>"},
      // Not whole six-group records: other tables' records stay readable.
      {"<0><Anna><A1><T1><1><0><x>", "<0><Anna><A1><T1><1><0><x>"},
      {"<7><User0001><+36201234567><U><3><Anna><A1><T1><1><0>\r\n", "<7><User0001><+36201234567><U><3><Anna><A1><T1><1><0>\r\n"},
      {"<0><Anna><A1><T1><2><0>", "<0><Anna><A1><T1><2><0>"},
  };
  for (const TCase& l_Case : l_Cases) EXPECT_EQ(RedactSecrets(l_Case.Text), l_Case.Expected) << l_Case.Text.toStdString();
}
