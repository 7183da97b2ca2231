#pragma once
#include <QList>
#include <QString>

class TdmMain;
class TExtractedFiles;

// A line of a backup member that a restore would refuse.
struct TBackupLineError {
  QString Member;  // the member's name in the archive
  int Line = 0;    // the header is line 1
  QString Reason;
};

// Every line of the members a restore imports that it would refuse, checked the way the
// restore checks them before it touches the module: in the order it loads them, each
// against what the members before it load into the emptied tables (the users against the
// schemas of the same backup), the texts and installer settings against _Model's, the
// user capacity by _Model's level. Lines beyond a table's row limit are left to the
// import's question, as in a restore. A member that cannot be read at all is one error
// (its first line, or the line that could not be read). _Model is not touched.
QList<TBackupLineError> CheckBackupMembers(TdmMain& _Model, const TExtractedFiles& _Files);
