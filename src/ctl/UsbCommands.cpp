/*
 * Builds the command table behind varnokctl's module commands. Each entry pairs a command word and
 * its help text with a runner. Most commands go through RunOverUsb, which checks the arguments
 * first, then builds a TUsbSession, opens the USB connection and hands the session to the shared
 * module-command dispatch; the session's destructor tears everything down again. "--sim" runs the
 * same path over an emulated backend seeded from a JSON file. "report --from" skips USB entirely.
 */
#include <memory>

#include "ctl/CtlCommand.h"
#include "ctl/ModuleSession.h"
#include "link/DataTransfer.h"
#include "link/HIDConnection.h"
#include "link/HIDDevice.h"
#include "module-sim/EmulatedHID.h"
#include "module-sim/ModuleSim.h"

namespace {
// The USB connection and its slots for one command, as the desktop program sets them up;
// torn down in order. A backend given here stands in for the system's USB devices.
class TUsbSession : public TModuleSession {
public:
  // An optional backend is installed before the connection and slots are created, and removed only
  // after they are destroyed, in the reverse order of construction.
  explicit TUsbSession(THIDBackend* _Backend) : m_Backend(_Backend) {
    if (m_Backend) SetHIDBackend(m_Backend);
    CreateHIDConnection();
    CreateAllSlots();
  }
  ~TUsbSession() override {
    // A request given up on may still wait on a slot.
    FinishWorkers();
    // Slots go before the connection, the reverse of the order in which the constructor made them.
    DestroyAllSlots();
    DestroyHIDConnection();
    if (m_Backend) SetHIDBackend(nullptr);
  }
  TUsbSession(const TUsbSession&) = delete;
  TUsbSession& operator=(const TUsbSession&) = delete;

  bool Open() { return g_HIDConnection->Open(false); }

  QString Where() const override { return QStringLiteral("USB"); }
  TRequestLink& Link() override { return *g_DataTransfer; }
  void RequestStatus() override { GetDeviceStatus(); }
  // Drains every item buffered so far and returns true if at least one arrived.
  bool TakeStatusItems(QStringList& _Items) override {
    QString l_Item;
    bool l_Any = false;
    while (g_DeviceStatus->GetDataFromBuffer(l_Item)) {
      l_Any = true;
      _Items << l_Item;
    }
    return l_Any;
  }

private:
  THIDBackend* const m_Backend;
};

int RunOverUsb(THIDBackend* _Backend, const QString& _Command, const QStringList& _Args) {
  QStringList l_Args = _Args;
  // Arguments are checked before the session exists, so a usage error never touches USB.
  if (const int l_Refused = PrepareModuleCommand(_Command, l_Args); l_Refused != ceSuccess) return l_Refused;
  TUsbSession l_Session(_Backend);
  if (!l_Session.Open()) return PrintError("no Varnok module on USB (or no access to it; see the README on USB access)");
  return RunModuleCommand(l_Session, _Command, l_Args);
}

// "get KEY" and the other module commands name a USB module by the command alone.
template <const char* _Name>
int RunUsbCommand(const QStringList& _Args) {
  // Each command word is a constexpr char array with static storage, so each can serve as a
  // template argument. This gives one distinct plain function per command, which fits the table's
  // function pointer.
  return RunOverUsb(nullptr, QString::fromLatin1(_Name), _Args);
}

// The module emulator in place of a USB module, seeded from a file and saved back to it
// after the command, so that successive commands see one module.
int RunSimulated(const QStringList& _Args) {
  // At least the module file and a command word are needed.
  if (_Args.size() < 2) return PrintError(QStringLiteral("usage: varnokctl --sim MODULE.json ") + c_ModuleCommandsUsage);
  auto l_Module = std::make_shared<TModuleSim>();
  QString l_Error;
  if (!l_Module->LoadJson(_Args[0], &l_Error)) return PrintError("cannot load " + _Args[0] + ": " + l_Error);
  // The command word is checked after loading but before an emulator is built.
  if (!IsModuleCommand(_Args[1])) return PrintError("unknown module command \"" + _Args[1] + "\"");
  int l_Exit = ceUsage;
  {
    TEmulatedHIDBackend l_Backend;
    l_Backend.SetSystemLogPeriod(0);
    l_Backend.AddModule(l_Module);
    l_Exit = RunOverUsb(&l_Backend, _Args[1], _Args.mid(2));
  }
  // The module is saved even when the command failed, and the command's exit code is returned. A
  // failed save overrides that code.
  if (!l_Module->SaveJson(_Args[0], &l_Error)) return PrintError("cannot save " + _Args[0] + ": " + l_Error);
  return l_Exit;
}

// A report from a backup needs no module.
int RunReport(const QStringList& _Args) {
  // For example, "report --from b.zip USER u.pdf" passes "b.zip USER u.pdf" on to
  // RunReportFromArchive.
  if (!_Args.isEmpty() && _Args[0] == QLatin1String("--from")) return RunReportFromArchive(_Args.mid(1));
  return RunOverUsb(nullptr, QStringLiteral("report"), _Args);
}

// Arrays rather than string literals, because a literal cannot be a template argument of
// RunUsbCommand.
constexpr char c_Get[] = "get";
constexpr char c_Set[] = "set";
constexpr char c_Count[] = "count";
constexpr char c_Read[] = "read";
constexpr char c_Rows[] = "rows";
constexpr char c_Send[] = "send";
constexpr char c_Status[] = "status";
constexpr char c_ReadSettings[] = "read-settings";
constexpr char c_WriteSettings[] = "write-settings";
constexpr char c_SyncClock[] = "sync-clock";
constexpr char c_TestMail[] = "test-mail";
constexpr char c_Delete[] = "delete";
constexpr char c_Empty[] = "empty";
constexpr char c_Report[] = "report";
constexpr char c_Export[] = "export";
constexpr char c_Import[] = "import";
constexpr char c_ExportHolidays[] = "export-holidays";
constexpr char c_ImportHolidays[] = "import-holidays";
constexpr char c_Backup[] = "backup";
constexpr char c_Restore[] = "restore";
}  // namespace

// "report" uses RunReport directly so that "--from" can bypass USB. The "--sim" entry receives
// every argument after it, the module file included.
std::vector<TCtlCommand> UsbCommands() {
  return {
      {c_Get, "get KEY               a setting of the USB module", RunUsbCommand<c_Get>},
      {c_Set, "set KEY VALUE         changes a setting of the USB module", RunUsbCommand<c_Set>},
      {c_Count, "count TABLE           the number of records of a table (USER, SCHEMAS, ...)", RunUsbCommand<c_Count>},
      {c_Read, "read TABLE [FILTER]   the records of a table, one line each", RunUsbCommand<c_Read>},
      {c_Rows, "rows TABLE            a table read into the program, one JSON object per row (USER, APPIDS,\n"
               "                        SCHEMAS, FSCH, HOL, LOG, TRANSL)", RunUsbCommand<c_Rows>},
      {c_Send, "send COMMAND          sends a record command (\"USR.DEL:<name=...>\")", RunUsbCommand<c_Send>},
      {c_Status, "status                the status items the module reports", RunUsbCommand<c_Status>},
      {c_ReadSettings, "read-settings [--show-secrets]\n"
                       "                        the installer settings, KEY=VALUE each (secrets as ***)",
       RunUsbCommand<c_ReadSettings>},
      {c_WriteSettings, "write-settings FILE   writes the settings of FILE (read-settings' form) over the module's;\n"
                        "                        every line is checked first, *** keeps a secret",
       RunUsbCommand<c_WriteSettings>},
      {c_SyncClock, "sync-clock            sets the module's clock to this computer's", RunUsbCommand<c_SyncClock>},
      {c_TestMail, "test-mail ADDRESS     has the module send a test e-mail", RunUsbCommand<c_TestMail>},
      {c_Delete, "delete [--yes] TABLE NAME\n"
                 "                        deletes a record (USER, SCHEMAS, FSCH, HOL by date yyyy.MM.dd;\n"
                 "                        APPIDS USER APPID); asks first unless --yes",
       RunUsbCommand<c_Delete>},
      {c_Empty, "empty [--yes] TABLE   deletes every record of a table; asks first unless --yes",
       RunUsbCommand<c_Empty>},
      {c_Report, "report [--from BACKUP.zip] KIND FILE.pdf [--lang hu|en]\n"
                 "                        prints a table (USER, SCHEMAS, FSCH, HOL, LOG, TRANSL, SETTINGS) to PDF,\n"
                 "                        from the USB module or from a backup archive without a module",
       RunReport},
      {c_Export, "export TABLE FILE.csv writes a table of the module to a table file", RunUsbCommand<c_Export>},
      {c_Import, "import [--yes] [--migration --general-schema NAME --nonstop-schema NAME] TABLE FILE.csv\n"
                 "                        replaces a table of the module by a table file; asks first unless --yes",
       RunUsbCommand<c_Import>},
      {c_ExportHolidays, "export-holidays FILE  writes the module's holidays to a holiday file",
       RunUsbCommand<c_ExportHolidays>},
      {c_ImportHolidays, "import-holidays [--yes] FILE\n"
                         "                        replaces the module's holidays by a holiday file; asks first unless --yes",
       RunUsbCommand<c_ImportHolidays>},
      {c_Backup, "backup [FILE.zip]     writes the whole module to a backup archive (without FILE: the proposed\n"
                 "                        name in the current folder); prints the archive written",
       RunUsbCommand<c_Backup>},
      {c_Restore, "restore [--yes] FILE.zip\n"
                  "                        empties the module and writes a backup archive back; asks first unless --yes",
       RunUsbCommand<c_Restore>},
      {"--sim",
       "--sim MODULE.json COMMAND ...\n"
       "                        a module command against the module emulator seeded from MODULE.json\n"
       "                        (saved back afterwards) in place of a USB module",
       RunSimulated},
  };
}
