#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include "base/CommonTypes.h"
#include "files/ImportCheck.h"

class TdmMain;

// How a table file is checked without a module: what the module would hold that the rules
// look at is not known, so it is given or assumed here.
struct TTableCheckOptions {
  bool Migration = false;       // the old version's user list
  TMigrationShemas Shemas;      // the schemas its lines map onto
  bool ShemasGiven = false;     // ShemaNames are the module's schemas; else a user file's
  QStringList ShemaNames;       // references are taken to exist
  int Level = ml1000Users;      // the capacity level the row limits follow
};

// The table codes a file is checked as: USR, SCH, TCN, LOC, APP, Prop.
const QStringList& CheckableTableCodes();
// The code whose header _Data carries (a table file as the program writes it); empty when
// the header is no table's.
QString TableCodeOfFile(const QByteArray& _Data);
// Every line of the table file _FileName an import of _TableCode would refuse, with its
// number (the header is line 1) and the reason; no link is opened.
QList<TImportLineError> CheckTableFile(const QString& _TableCode, const QString& _FileName,
                                       const TTableCheckOptions& _Options);
// Prints "NAME:LINE: reason" for each error on standard output, or "NAME: OK"; ceSuccess
// when there are none, else ceRefused.
int ReportCheckedFile(const QString& _ShownName, const QList<TImportLineError>& _Errors);
// The schema names of a schema table file (for --schemas); false when it cannot be read.
bool ReadShemaNames(const QString& _FileName, QStringList* _Names, QString* _Error);
