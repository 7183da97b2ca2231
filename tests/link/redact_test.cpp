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
  };
  for (const TCase& l_Case : l_Cases) EXPECT_EQ(RedactSecrets(l_Case.Text), l_Case.Expected) << l_Case.Text.toStdString();
}
