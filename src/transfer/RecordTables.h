#pragma once
#include <QString>

#include "base/CommonTypes.h"
#include "model/records/RecordText.h"

class TdmMain;
class TMemTable;

// The long names by which the module's tables are read and counted.
extern const QString g_Shema;         // "SCHEMAS"
extern const QString g_User;          // "USER"
extern const QString g_Holiday;       // "HOL"
extern const QString g_EventLog;      // "LOG"
extern const QString g_GlobalShema;  // "FSCH"
extern const QString g_Localization;  // "TRANSL"
extern const QString g_Appids;        // "APPIDS"

// What the record operations need to know of one module table: its message texts (entry
// names of the message-text table), its short code and the key field of its records.
struct TRecordTableInfo {
  QString m_Name;          // the long name, g_User ...
  QString m_Code;          // "USR", ...; empty for tables without change commands
  QString m_ReadText;      // progress text of a read
  QString m_WriteText;     // progress text of a write; empty when the table is not written
  QString m_DeleteError;   // error of a failed deletion; empty when rows are not deleted
  bool m_AddsToTable;      // a read adds to the rows there instead of replacing them
};

// The table read and written as _Name; null for a name the program does not know.
const TRecordTableInfo* RecordTableInfo(const QString& _Name);
// The key field name of the table's records: "date" for holidays, "name" otherwise.
QString RecordKeyField(const QString& _Name);

// The key of the current row of a table whose records are keyed by their name (users,
// both schema kinds), as the module's records carry it in their first field; empty for
// the other tables.
QString CurrentRowName(TdmMain& _Model, const QString& _Name);

// The data model's side of a read of table _Name, on the user-interface thread.
// Before the first record: the rows go (tables a read replaces), the views are detached.
void PrepareRecordRead(TdmMain& _Model, const QString& _Name);
// One record line to the table's reader; false when it could not be read (logged there).
bool TakeReadRecord(TdmMain& _Model, const QString& _Name, const QString& _Record);
// After the last: the views attached again and, for tables with a cursor, the first row
// current. _Failed: the row being filled is dropped (holidays: the store is emptied).
void FinishRecordRead(TdmMain& _Model, const QString& _Name, bool _Failed);

// The command writing the current row of table _Name (holidays: the entry at ActualEvent);
// empty when the row gives none (_Model.LastRecordRefusal() says why when a value may not
// be sent).
QString CurrentRowRecord(TdmMain& _Model, const QString& _Name, TEditState _EditState, bool _FastMethod);
// The command deleting the current row of table _Name; empty with _Refusal set when a
// key may not be sent, and empty for a table whose rows are not deleted one by one.
QString CurrentRowDeleteCommand(TdmMain& _Model, const QString& _Name, TRecordRefusal& _Refusal);

// The table that holds the records of short code _Code ("USR", "APP", "SCH", "TCN"); null
// for the others.
TMemTable* TableOfCode(TdmMain& _Model, const QString& _Code);
