#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>

// Opening files the program only reads. Only a regular file is opened: a FIFO, a device
// or a folder standing at the path would block the reader or never end.

// Opens _File (its name set) for reading; false with the reason in _Error otherwise.
bool OpenRegularFile(QFile& _File, QString* _Error = nullptr);

// Reads a whole regular file of at most _MaxSize bytes into _Data; false with the reason
// in _Error when it is missing, not a regular file, larger or unreadable.
bool ReadRegularFile(const QString& _Path, qint64 _MaxSize, QByteArray& _Data, QString* _Error = nullptr);
