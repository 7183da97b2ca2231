#pragma once
#include <QString>

class TMemTable;

// Export and import of the data model's tables as table files, run on the user-interface
// thread as operations, so the progress dialog, the backup bar or varnokctl show them.
// With Backup / Restore (the backup and restore of a whole module) they show no dialog or
// message of their own and report to the backup bar.

// Asks for a file name (save dialog titled _Caption, or pnlExportCaption) when the table has
// rows and _FileName is empty; false only when an error was raised.
bool ExportDataset(TMemTable& _MemData, const QString& _Caption, const QString& _FileName);
// Writes the table file. The installer settings hold secrets: their file is readable by
// its owner only. False when the file could not be written; a cancelled export writes
// nothing and is no failure.
bool ExprotDatasetToCSV(TMemTable& _MemData, const QString& _FileName, bool _Backup);

// How an import ended.
enum TImportResult { irFailure = 0, irSuccess = 1, irDeclined = 2 };

// Asks for the file (open dialog titled _Caption, or pnlImportCaption) unless _FileName is
// given; a cancelled dialog does nothing. Reports a failure unless _Restore; false on failure.
// ImportDatasetOutcome tells how it ended: a cancelled dialog and a declined limit question
// are irDeclined, which lets a command do its follow-up only when a file came in.
TImportResult ImportDatasetOutcome(const QString& _TableName, TMemTable& _MemData, const QString& _DefaultShema,
                                   const QString& _NonStopShema, const QString& _FileName, bool _Migration,
                                   const QString& _Caption, bool _Restore);
bool ImportDataset(const QString& _TableName, TMemTable& _MemData, const QString& _DefaultShema,
                   const QString& _NonStopShema, const QString& _FileName, bool _Migration, const QString& _Caption,
                   bool _Restore);
// The import proper. Every line to be imported is checked before the module's table or
// the program's is emptied: a file with a bad line fails naming that line and changes
// nothing. _ErrorPos gets the failing line (header = line 1), or -1 when the lock failed.
TImportResult ImportDatasetFromCSV(const QString& _TableName, TMemTable& _MemData, const QString& _FileName,
                                   const QString& _DefaultShema, const QString& _NonStopShema, bool _Migration,
                                   int& _ErrorPos, bool _Restore);

// The holiday file: "EVENT", then one "yyyy.MM.dd" date per holiday.
bool ExportSchedulerStorage(const QString& _FileName);
bool ExportSchedulerStorageToCSV(const QString& _FileName, bool _Backup);
bool ImportSchedulerStorage();
bool ImportSchedulerStorageFromCSV(const QString& _FileName, bool _Restore);

// The module's lock is renewed when this much time has passed since it was taken.
inline constexpr qint64 c_LockRenewalMs = 50000;
