/*
 * Gives a fixture a temporary folder that is removed with it, names files inside it, and reads a
 * file back, or gives an empty array when it cannot be opened.
 */
#pragma once
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// A fresh folder per test, removed afterwards.
class TTempDir {
public:
  QString Path() const { return m_Dir.path(); }
  QString File(const QString& _Name) const { return m_Dir.filePath(_Name); }
  QByteArray Read(const QString& _Name) const {
    QFile l_File(File(_Name));
    return l_File.open(QIODevice::ReadOnly) ? l_File.readAll() : QByteArray();
  }

private:
  QTemporaryDir m_Dir;
};
