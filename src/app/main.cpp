#include "CommandLine.h"
#include "QtTranslations.h"
#include "Startup.h"
#include "platform/ErrorBox.h"
#include "qirvan/BuildSettings.h"
#include "unitconfig.h"

int main(int argc, char **argv)
{
    const CommandLine commandLine = readCommandLine(argc, argv);
    if (commandLine.exitCode)
        return *commandLine.exitCode;
    // Qt is given the program name alone: the command line is ours (see CommandLine.h).
    int qtArgc = argc > 0 ? 1 : 0;
    QirvanApplication app(qtArgc, argv);
    installQtTranslations();
    QGuiApplication::setDesktopFileName(QString::fromUtf8(qirvan::settings::appId));
    startUp();
    openKeyboardFileArgument(commandLine.keyboardFile, [](const QString &file) { Formconfig->LoadStringGrid(file); });
    QApplication::exec();
    destroyWindows();
    return 0;
}
