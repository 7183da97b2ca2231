/*
 * Writes a file through QSaveFile, which fills a temporary file and renames it over the target
 * only on commit. The parent folder is created first, and the overload without an access argument
 * passes faDefault.
 */
#include "base/SaveFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

bool SaveFileAtomically(const QString& _Path, const QByteArray& _Data, QString* _Error) {
  return SaveFileAtomically(_Path, _Data, faDefault, _Error);
}

bool SaveFileAtomically(const QString& _Path, const QByteArray& _Data, TFileAccess _Access, QString* _Error) {
  // The result is ignored: a folder that cannot be made makes the open fail, and that error text
  // is what reaches _Error.
  QDir().mkpath(QFileInfo(_Path).absolutePath());
  QSaveFile l_File(_Path);
  const bool l_Opened = l_File.open(QIODevice::WriteOnly);
  // The temporary file takes the permissions first, so the secret is never readable by others.
  const bool l_Permitted =
      l_Opened && (_Access == faDefault || l_File.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
  // A short write counts as failure; the uncommitted QSaveFile discards its temporary file when
  // destroyed, so the target keeps its old content.
  if (!l_Permitted || l_File.write(_Data) != _Data.size() || !l_File.commit()) {
    if (_Error) *_Error = l_File.errorString();
    return false;
  }
  return true;
}
