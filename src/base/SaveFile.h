#pragma once
#include <QByteArray>
#include <QString>

// Writes a whole file atomically: the old content stays until the new one is complete.
// Returns false (and leaves the old file) when anything fails; _Error gets the reason.
bool SaveFileAtomically(const QString& _Path, const QByteArray& _Data, QString* _Error = nullptr);
