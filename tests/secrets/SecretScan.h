#pragma once
// Looks for secrets in the files a session left behind: every file below a folder, the
// members of every archive among them unpacked, each searched for every form the program
// could have turned a secret into.
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "files/Zip.h"
#include "link/AES.h"
#include "link/MD5.h"

namespace SecretScan {

// One secret of the session. _Digested: the text the program digests instead of storing
// it (the login credentials "user:password", an app ID's "name:password"); empty when
// the program never digests it.
struct TSecret {
  QString Name;
  QString Plain;
  QString Digested;
};

// One byte pattern a secret may take in a file.
struct TForm {
  QString Secret;
  QString Encoding;
  QByteArray Bytes;
};

inline QByteArray Utf16(const QString& _Text, bool _BigEndian) {
  QByteArray l_Bytes;
  for (const QChar l_Char : _Text) {
    const char l_High = char(l_Char.unicode() >> 8), l_Low = char(l_Char.unicode() & 0xFF);
    l_Bytes.append(_BigEndian ? l_High : l_Low).append(_BigEndian ? l_Low : l_High);
  }
  return l_Bytes;
}

// Every encoding the program uses for such values: plain (UTF-8, UTF-16 either way, the
// single-byte code page), the text cipher of the coded settings (its hex digits in either
// case, and its raw bytes), Base64 of the plain text and of the coded one, the MD5 digest
// of the plain text, and the salted password digest of the digested text.
inline QList<TForm> FormsOf(const TSecret& _Secret) {
  QList<TForm> l_Forms;
  const auto l_Add = [&](const QString& _Encoding, const QByteArray& _Bytes) {
    if (_Bytes.isEmpty()) return;
    for (const TForm& l_Form : l_Forms)
      if (l_Form.Bytes == _Bytes) return;
    l_Forms.append(TForm{_Secret.Name, _Encoding, _Bytes});
  };
  const QByteArray l_Utf8 = _Secret.Plain.toUtf8();
  l_Add("plain", l_Utf8);
  l_Add("plain, Latin-1", _Secret.Plain.toLatin1());
  l_Add("UTF-16LE", Utf16(_Secret.Plain, false));
  l_Add("UTF-16BE", Utf16(_Secret.Plain, true));
  l_Add("Base64", l_Utf8.toBase64());
  l_Add("Base64url", l_Utf8.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
  const QString l_Coded = EncryptString(_Secret.Plain);
  l_Add("ciphered", l_Coded.toLatin1());
  l_Add("ciphered, lower case", l_Coded.toLower().toLatin1());
  l_Add("ciphered, raw bytes", QByteArray::fromHex(l_Coded.toLatin1()));
  l_Add("ciphered, UTF-16LE", Utf16(l_Coded, false));
  l_Add("Base64 of ciphered", l_Coded.toLatin1().toBase64());
  l_Add("Base64 of ciphered bytes", QByteArray::fromHex(l_Coded.toLatin1()).toBase64());
  const QString l_Md5 = HashMD5(_Secret.Plain);
  l_Add("MD5", l_Md5.toLatin1());
  l_Add("MD5, lower case", l_Md5.toLower().toLatin1());
  if (!_Secret.Digested.isEmpty()) {
    const QString l_Digest = HashPassword(_Secret.Digested, true);
    l_Add("password digest", l_Digest.toLatin1());
    l_Add("password digest, lower case", l_Digest.toLower().toLatin1());
    l_Add("password digest, UTF-16LE", Utf16(l_Digest, false));
    l_Add("Base64 of password digest", l_Digest.toLatin1().toBase64());
    l_Add("Base64 of the digested text", _Secret.Digested.toUtf8().toBase64());
  }
  return l_Forms;
}

// One file as it was searched: a file on disk, or a member of an archive on disk.
struct TScannedFile {
  QString Path;    // below the scanned folder
  QString Member;  // the archive member; empty for a plain file
  QByteArray Bytes;
  QString Shown() const { return Member.isEmpty() ? Path : Path + QStringLiteral(" : ") + Member; }
};

struct THit {
  QString File;  // TScannedFile::Shown()
  QString Secret;
  QString Encoding;
  QByteArray Line;  // the start of the first line that holds it, for the failure message
};

// Every regular file below _Root (hidden ones too); an archive among them stands for its
// members, unpacked into _Scratch outside _Root (its own bytes are those members, stored,
// and their names). _Unreadable gets
// what could not be read or unpacked: a file that escapes the scan is a failure of the scan.
inline QList<TScannedFile> FilesBelow(const QString& _Root, const QString& _Scratch, QStringList& _Unreadable) {
  QList<TScannedFile> l_Files;
  QDirIterator l_It(_Root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (l_It.hasNext()) {
    const QString l_Path = l_It.next();
    const QString l_Relative = QDir(_Root).relativeFilePath(l_Path);
    QFile l_File(l_Path);
    if (!l_File.open(QIODevice::ReadOnly)) {
      _Unreadable << l_Relative;
      continue;
    }
    const QByteArray l_Bytes = l_File.readAll();
    if (!l_Bytes.startsWith("PK\x03\x04")) {
      l_Files.append(TScannedFile{l_Relative, {}, l_Bytes});
      continue;
    }
    TExtractedFiles l_Members;
    QString l_Error;
    if (!ExtractZipFile(l_Path, l_Members, &l_Error, _Scratch)) {
      _Unreadable << l_Relative + QStringLiteral(": ") + l_Error;
      continue;
    }
    for (const QString& l_Name : l_Members.Names()) {
      QFile l_Member(l_Members.Path(l_Name));
      if (!l_Member.open(QIODevice::ReadOnly)) {
        _Unreadable << l_Relative + QStringLiteral(" : ") + l_Name;
        continue;
      }
      l_Files.append(TScannedFile{l_Relative, l_Name, l_Member.readAll()});
    }
  }
  return l_Files;
}

inline QList<THit> Scan(const QList<TScannedFile>& _Files, const QList<TForm>& _Forms) {
  QList<THit> l_Hits;
  for (const TScannedFile& l_File : _Files)
    for (const TForm& l_Form : _Forms)
      if (const qsizetype l_At = l_File.Bytes.indexOf(l_Form.Bytes); l_At >= 0) {
        const qsizetype l_Begin = l_File.Bytes.lastIndexOf('\n', l_At) + 1;
        l_Hits.append(THit{l_File.Shown(), l_Form.Secret, l_Form.Encoding, l_File.Bytes.mid(l_Begin, 160)});
      }
  return l_Hits;
}

}  // namespace SecretScan
