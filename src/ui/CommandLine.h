#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// The program's only options, --version and --help: each prints its text and ends the
// program before any window (or display) is needed. Other arguments are Qt's own.
// Returns the text to print when _Arguments (without the program name) ask for one.
std::optional<QString> InformationOptionText(const QStringList& _Arguments);
