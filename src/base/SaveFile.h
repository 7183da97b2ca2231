#pragma once
#include <QByteArray>
#include <QString>

// Who may read a saved file: as the process's defaults allow, or its owner alone (files
// holding secrets). An owner-only file has its permissions before any byte is written.
enum TFileAccess { faDefault, faOwnerOnly };

// Writes a whole file atomically: the old content stays until the new one is complete.
// Returns false (and leaves the old file) when anything fails; _Error gets the reason.
bool SaveFileAtomically(const QString& _Path, const QByteArray& _Data, QString* _Error = nullptr);
bool SaveFileAtomically(const QString& _Path, const QByteArray& _Data, TFileAccess _Access, QString* _Error = nullptr);
