/*
 * Finds the hidraw nodes of a given USB module, whether this process may open them, and whether a
 * udev rule for it is installed. ModuleNodes reads each hidraw entry's uevent file under the sysfs
 * class folder and keeps entries whose HID_ID line carries the wanted vendor and product. For each
 * kept entry it stats the node in the device folder for its mode, owner, group and read-write
 * access. HidrawNodes returns an installed source when there is one, otherwise a process-wide
 * sysfs instance built on first use.
 */
#include "link/HidrawNodes.h"

#include <QDir>
#include <QFileInfo>
#include <atomic>
#include <sys/stat.h>
#include <unistd.h>

#include "base/RegularFile.h"

namespace {
// Set by SetHidrawNodes and read by HidrawNodes; atomic because the two may run in different
// threads.
std::atomic<THidrawNodeSource*> g_Installed{nullptr};

// A uevent file is a few hundred bytes; anything larger is not one.
constexpr qint64 c_MaxUeventSize = 4096;
// A system has a handful of HID devices; a listing beyond this is not looked through.
constexpr int c_MaxNodes = 256;
// "0003:000004D8:00000054": bus, vendor and product in hexadecimal.
constexpr int c_HidIdParts = 3;
constexpr int c_HexBase = 16;
constexpr uint32_t c_MaxId = 0xFFFF;

// "crw-rw----" from a file mode.
QString ModeText(mode_t _Mode) {
  QString l_Text;
  // First letter: c for a character device, d for a folder, - otherwise.
  l_Text += S_ISCHR(_Mode) ? QLatin1Char('c') : S_ISDIR(_Mode) ? QLatin1Char('d') : QLatin1Char('-');
  const mode_t c_Bits[] = {S_IRUSR, S_IWUSR, S_IXUSR, S_IRGRP, S_IWGRP, S_IXGRP, S_IROTH, S_IWOTH, S_IXOTH};
  const char c_Letters[] = "rwxrwxrwx";
  // Each of the nine permission bits gives its letter or "-": mode 0660 on a character device
  // gives crw-rw----.
  for (int l_Bit = 0; l_Bit < 9; ++l_Bit) l_Text += (_Mode & c_Bits[l_Bit]) ? QLatin1Char(c_Letters[l_Bit]) : QLatin1Char('-');
  return l_Text;
}
}  // namespace

bool ParseHidId(const QByteArray& _Uevent, uint16_t& _VID, uint16_t& _PID) {
  // The first HID_ID line decides; a malformed one returns false without looking further.
  for (const QByteArray& l_Line : _Uevent.split('\n')) {
    if (!l_Line.startsWith("HID_ID=")) continue;
    // mid(7) skips "HID_ID="; the bus in part 0 is not checked.
    const QList<QByteArray> l_Parts = l_Line.mid(7).trimmed().split(':');
    if (l_Parts.size() != c_HidIdParts) return false;
    bool l_VidOk = false;
    bool l_PidOk = false;
    const uint l_VID = l_Parts[1].toUInt(&l_VidOk, c_HexBase);
    const uint l_PID = l_Parts[2].toUInt(&l_PidOk, c_HexBase);
    // Values over 0xFFFF are refused rather than truncated into a different ID.
    if (!l_VidOk || !l_PidOk || l_VID > c_MaxId || l_PID > c_MaxId) return false;
    _VID = static_cast<uint16_t>(l_VID);
    _PID = static_cast<uint16_t>(l_PID);
    return true;
  }
  return false;
}

TSysfsHidrawNodes::TSysfsHidrawNodes(QString _SysClass, QString _DevFolder, QStringList _RuleFolders)
    : m_SysClass(std::move(_SysClass)), m_DevFolder(std::move(_DevFolder)), m_RuleFolders(std::move(_RuleFolders)) {}

THidrawNodeList TSysfsHidrawNodes::ModuleNodes(uint16_t _VID, uint16_t _PID) {
  THidrawNodeList l_Nodes;
  // Sorted by name, so the node order stays the same between calls.
  const QStringList l_Names =
      QDir(m_SysClass).entryList({QStringLiteral("hidraw*")}, QDir::Dirs | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  for (qsizetype l_Index = 0; l_Index < l_Names.size() && l_Index < c_MaxNodes; ++l_Index) {
    const QString& l_Name = l_Names[l_Index];
    QByteArray l_Uevent;
    // An unreadable or oversize uevent skips the entry.
    if (!ReadRegularFile(m_SysClass + QStringLiteral("/") + l_Name + QStringLiteral("/device/uevent"), c_MaxUeventSize,
                         l_Uevent))
      continue;
    THidrawNode l_Node;
    if (!ParseHidId(l_Uevent, l_Node.VID, l_Node.PID) || l_Node.VID != _VID || l_Node.PID != _PID) continue;
    l_Node.DevicePath = m_DevFolder + QStringLiteral("/") + l_Name;
    const QByteArray l_Path = QFile::encodeName(l_Node.DevicePath);
    // When stat fails the node is still listed, with CanOpen false and no permissions text.
    struct stat l_Stat {};
    if (::stat(l_Path.constData(), &l_Stat) == 0) {
      const QFileInfo l_Info(l_Node.DevicePath);
      l_Node.Permissions = ModeText(l_Stat.st_mode) + QLatin1Char(' ') + l_Info.owner() + QLatin1Char(' ') + l_Info.group();
      // access checks read and write for the process's real user and group.
      l_Node.CanOpen = ::access(l_Path.constData(), R_OK | W_OK) == 0;
    }
    l_Nodes.push_back(l_Node);
  }
  return l_Nodes;
}

bool TSysfsHidrawNodes::RuleInstalled(const QString& _RuleName) {
  // True on the first folder holding a regular file of that name.
  for (const QString& l_Folder : m_RuleFolders)
    if (QFileInfo(l_Folder + QStringLiteral("/") + _RuleName).isFile()) return true;
  return false;
}

THidrawNodeSource& HidrawNodes() {
  // An installed source wins; whoever called SetHidrawNodes keeps ownership and must keep it
  // alive.
  if (THidrawNodeSource* l_Source = g_Installed.load()) return *l_Source;
  // Built on first use with the default folders.
  static TSysfsHidrawNodes l_Sysfs;
  return l_Sysfs;
}

void SetHidrawNodes(THidrawNodeSource* _Source) { g_Installed = _Source; }
