#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class TdmMain;

// What an import knows of each table code: the row limit and the kind named in the limit
// question.
struct TImportKind {
  int RowLimit = 0;
  QString KindLabel;  // the message-text entry; empty for none
};
// The kind of a table code ("Prop", "SCH", "TCN", "USR", "LOC", "APP"); users by the
// capacity level _Level (0: 20, 1: 1000, otherwise 1, named as installer settings).
TImportKind ImportKindOf(const QString& _TableName, int _Level);

// A table file read for an import: the field names (the header's, or the fixed list of the
// old version's user file) and the data lines, each with its line number in the file.
struct TImportFile {
  enum TStatus { ifOk, ifEncoding, ifUnreadable };
  TStatus Status = ifOk;
  QStringList FieldList;
  QList<QStringList> Rows;
  QList<int> LineNumbers;  // of each row; the header is line 1
  QStringList RowErrors;   // why a row could not be read; empty for a row that could
  int ErrorLine = 0;       // ifUnreadable: the line that could not be read
  QString Reason;
};

// The old version's user list mapped onto the current user fields.
struct TMigrationShemas {
  QString DefaultShema;
  QString NonStopShema;
};

// A table file's data (ifEncoding: not UTF-8, or no data line after the header).
TImportFile ReadTableImport(const QByteArray& _Data);
// The old version's user file: line 1 ignored, every further line split at ",".
// A line of fewer than six parts is an unreadable line.
TImportFile ReadMigrationImport(const QByteArray& _Data, const TMigrationShemas& _Shemas);
// The fixed field list the old version's lines are mapped onto.
QStringList MigrationFieldList();
// One old-version line mapped onto MigrationFieldList(); false for too few parts.
bool MapMigrationLine(const QString& _Line, const TMigrationShemas& _Shemas, QStringList* _Values);
