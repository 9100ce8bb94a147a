// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the program's start-up sequence and prints the time from exec to its main window's
// first painted frame (see FirstPaintProbe.h). Used by bench/startup.sh.
#include "Application.h"
#include "ErrorBox.h"
#include "FirstPaintProbe.h"

int main(int argc, char **argv)
{
    const long long start = probeStart(argc, argv);
    int qtArgc = 1;
    FirstPaintProbe<GuardedApplication> qt(qtArgc, argv, start);
    Application app;
    app.start();
    return GuardedApplication::exec();
}
