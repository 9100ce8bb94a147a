#include "Application.h"
#include "ErrorBox.h"

int main(int argc, char **argv)
{
    // The program reads no command line: Qt is given the program name alone.
    int qtArgc = argc > 0 ? 1 : 0;
    GuardedApplication qt(qtArgc, argv);
    Application app;
    app.start();
    return GuardedApplication::exec();
}
