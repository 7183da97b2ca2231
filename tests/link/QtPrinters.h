#pragma once
#include <QString>
#include <ostream>

// Readable gtest output for Qt texts (found by argument-dependent lookup).
inline void PrintTo(const QString& _Text, std::ostream* _Out) { *_Out << '"' << _Text.toStdString() << '"'; }
