// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The program's command line: "qirvan [fichier.clav]", "qirvan --help", "qirvan --version".
//
// Qt is given the program name alone, so none of the user's words is ever taken for one
// of Qt's own options (-style, -platform, ...): a keyboard file may be called anything.
// Qt's settings still come from its environment variables (QT_QPA_PLATFORM, ...).
struct CommandLine {
    // The keyboard file to load into the key table at start; empty when none was given.
    QString keyboardFile;
    // Set when the program must print `output` and stop with this status instead of
    // starting: after --help or --version (0), or after a misuse (1).
    std::optional<int> exitCode;
    QString output;
};

// Reads the arguments; arguments[0] is the program as it was started. Needs an
// application object (the help's headings are Qt's own, translated).
CommandLine parseCommandLine(const QStringList &arguments);

// The start of main(), before any window exists: decodes argv as the system encodes file
// names and reads it. When it asks to stop, the output has already been printed, on the
// standard output for --help and --version and on the error output for a misuse. A short
// lived application object is made for the reading when there are arguments, so that
// --help and --version need no display.
CommandLine readCommandLine(int argc, char **argv);

// Loads the keyboard file given on the command line, as the configuration window's open
// button does: a missing file is refused with its message, and a bad one shows the reader's
// error; both in the error box, the program then goes on with the table it had. Nothing
// happens for an empty name.
void openKeyboardFileArgument(const QString &fileName, const std::function<void(const QString &)> &load);
