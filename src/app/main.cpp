// SPDX-License-Identifier: GPL-3.0-or-later
#include "Application.h"
#include "CommandLine.h"
#include "ErrorBox.h"
#include "Preferences.h"
#include "QtTranslations.h"
#include "platform/QuitSignals.h"
#include "qirvan/BuildSettings.h"

int main(int argc, char **argv)
{
    setUpUserFolders();
    const CommandLine commandLine = readCommandLine(argc, argv);
    if (commandLine.exitCode)
        return *commandLine.exitCode;
    // Qt is given the program name alone: the command line is ours (see CommandLine.h).
    int qtArgc = argc > 0 ? 1 : 0;
    GuardedApplication qt(qtArgc, argv);
    quitOnTerminationSignals();
    installQtTranslations();
    QGuiApplication::setDesktopFileName(QString::fromUtf8(qirvan::settings::appId));
    Application app;
    app.start();
    if (commandLine.keyboardFile.isEmpty())
        app.openLastKeyboardFile();
    else
        openKeyboardFileArgument(commandLine.keyboardFile,
                                 [&app](const QString &file) { app.session().loadKeyboardFile(file); });
    return GuardedApplication::exec();
}
