#pragma once
#include <QDate>
#include <QList>
#include <QString>

#include <memory>

#include "files/ImportFile.h"

class TdmMain;

// The app-ID filter of _Model paused while the rows of a user import are loaded.
class TUserImportScope {
public:
  TUserImportScope(TdmMain& _Model, const QString& _TableName);
  ~TUserImportScope();
  TUserImportScope(const TUserImportScope&) = delete;
  TUserImportScope& operator=(const TUserImportScope&) = delete;

private:
  TdmMain* m_Model;
};

// A line of an import file that would be refused, and why.
struct TImportLineError {
  int Line = 0;  // the header is line 1
  QString Reason;
};

// Checks the first _RowCount data lines of _File as an import of _TableName would load them,
// with every rule the loaders apply (field rules, repeated names and phone numbers, schema
// references, the capacity, values the module may not receive), before anything is erased
// or sent. The loaders run on a scratch data model holding a copy of what the rules look at
// in _Model: its tables of the module, the capacity level and, when _AddsToTable (no module
// connected: the import adds to the table), the rows already there. Data lines beyond
// _RowLimit are reported too. _Model and the module are not touched.
QList<TImportLineError> CheckImportRows(const QString& _TableName, const TImportFile& _File, TdmMain& _Model,
                                        bool _AddsToTable, int _RowLimit);

// The same for a file on disk, without a module (varnokctl check): the table code, the
// file, and for the old version's user list the schemas it maps to. A file that cannot be
// read at all is reported as an error of line 1 (or of the line that could not be read).
QList<TImportLineError> CheckImportFile(const QString& _TableName, const QString& _FileName, TdmMain& _Model,
                                        bool _Migration = false, const TMigrationShemas& _Shemas = {});

// Checks several files in turn as a restore loads them into the module's emptied tables:
// each file against what the files before it loaded (the users against the schemas of the
// same backup), the texts and installer settings against _Model's. _Model is not touched.
class TStagedImportCheck {
public:
  explicit TStagedImportCheck(TdmMain& _Model);
  ~TStagedImportCheck();
  TStagedImportCheck(const TStagedImportCheck&) = delete;
  TStagedImportCheck& operator=(const TStagedImportCheck&) = delete;

  // The lines of _File (at most _RowLimit are allowed) the import of _TableName would refuse.
  QList<TImportLineError> Check(const QString& _TableName, const TImportFile& _File, int _RowLimit);

private:
  std::unique_ptr<TdmMain> m_Staged;
};

// The dates of a holiday file, every line read before anything is erased; false with the
// failing line in _Error.
bool ReadHolidayFile(const QString& _FileName, QList<QDate>* _Dates, TImportLineError* _Error);
