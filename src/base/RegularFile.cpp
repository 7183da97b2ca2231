#include "base/RegularFile.h"

#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace {

constexpr qint64 c_BlockSize = 64 * 1024;

bool Fail(const QString& _Path, const QString& _Reason, QString* _Error) {
  if (_Error) *_Error = _Path + QStringLiteral(": ") + _Reason;
  return false;
}

}  // namespace

bool OpenRegularFile(QFile& _File, QString* _Error) {
  const QString l_Path = _File.fileName();
#ifdef Q_OS_UNIX
  // Without O_NONBLOCK the open of a FIFO would wait for a writer; the kind of file is
  // then checked on what was opened, so nothing can be swapped in after the check.
  const int l_Handle = ::open(QFile::encodeName(l_Path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (l_Handle < 0) return Fail(l_Path, QString::fromLocal8Bit(std::strerror(errno)), _Error);
  struct stat l_Status {};
  if (::fstat(l_Handle, &l_Status) != 0 || !S_ISREG(l_Status.st_mode)) {
    ::close(l_Handle);
    return Fail(l_Path, QStringLiteral("not a regular file"), _Error);
  }
  const int l_Flags = ::fcntl(l_Handle, F_GETFL);
  if (l_Flags >= 0) ::fcntl(l_Handle, F_SETFL, l_Flags & ~O_NONBLOCK);
  if (!_File.open(l_Handle, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(l_Handle);
    return Fail(l_Path, _File.errorString(), _Error);
  }
  return true;
#else
  if (!QFileInfo(l_Path).isFile()) return Fail(l_Path, QStringLiteral("not a regular file"), _Error);
  if (!_File.open(QIODevice::ReadOnly)) return Fail(l_Path, _File.errorString(), _Error);
  return true;
#endif
}

bool ReadRegularFile(const QString& _Path, qint64 _MaxSize, QByteArray& _Data, QString* _Error) {
  _Data.clear();
  QFile l_File(_Path);
  if (!OpenRegularFile(l_File, _Error)) return false;
  // Read in blocks and counted on what arrives: some files (those of /proc) report no
  // size, and a limit far above the usual size should not be allocated up front.
  QByteArray l_Data;
  char l_Block[c_BlockSize];
  for (;;) {
    const qint64 l_Read = l_File.read(l_Block, sizeof l_Block);
    if (l_Read < 0) return Fail(_Path, l_File.errorString(), _Error);
    if (l_Read == 0) break;
    if (l_Data.size() + l_Read > _MaxSize)
      return Fail(_Path, QStringLiteral("larger than %1 bytes").arg(_MaxSize), _Error);
    l_Data.append(l_Block, l_Read);
  }
  _Data = std::move(l_Data);
  return true;
}
