#include "base/SaveFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

bool SaveFileAtomically(const QString& _Path, const QByteArray& _Data, QString* _Error) {
  QDir().mkpath(QFileInfo(_Path).absolutePath());
  QSaveFile l_File(_Path);
  if (!l_File.open(QIODevice::WriteOnly) || l_File.write(_Data) != _Data.size() || !l_File.commit()) {
    if (_Error) *_Error = l_File.errorString();
    return false;
  }
  return true;
}
