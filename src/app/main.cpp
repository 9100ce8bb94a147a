#include "Startup.h"
#include "VirtualKeyboar.h"
#include "platform/ErrorBox.h"
#include "qirvan/BuildSettings.h"

int main(int argc, char **argv)
{
    // The program reads no command line: Qt is given the program name alone.
    int qtArgc = argc > 0 ? 1 : 0;
    QirvanApplication app(qtArgc, argv);
    QApplication::setApplicationName(QString::fromUtf8(qirvan::settings::appTitle));
    createWindows();
    frmMain->show();
    QApplication::exec();
    destroyWindows();
    return 0;
}
