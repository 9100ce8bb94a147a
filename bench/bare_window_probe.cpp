// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for bench/startup.sh: an empty Qt Widgets window of the main window's size
// (835 × 552), timed by the same clock as startup_probe.cpp.
#include "FirstPaintProbe.h"

#include <QWidget>

int main(int argc, char **argv)
{
    const long long start = probeStart(argc, argv);
    int qtArgc = 1;
    FirstPaintProbe<QApplication> app(qtArgc, argv, start);
    QWidget window;
    window.resize(835, 552);
    window.show();
    return QApplication::exec();
}
