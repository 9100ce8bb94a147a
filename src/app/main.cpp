#include "Startup.h"
#include "platform/ErrorBox.h"

int main(int argc, char **argv)
{
    // The program reads no command line: Qt is given the program name alone.
    int qtArgc = argc > 0 ? 1 : 0;
    QirvanApplication app(qtArgc, argv);
    startUp();
    QApplication::exec();
    destroyWindows();
    return 0;
}
