/*
 * Builds, shows and destroys the application's windows, held in global pointers. The main window
 * comes first because the others take it as parent, and deleting it deletes them too.
 */
#include "Startup.h"

#include "About.h"
#include "VirtualKeyboar.h"
#include "unitconfig.h"
#include "unitupdate.h"
#include "qirvan/BuildSettings.h"

#include <QApplication>

void createWindows()
{
    frmMain = new TfrmMain;
    AboutBox = new TAboutBox(frmMain);
    Formupdate = new TFormupdate(frmMain);
    Formconfig = new TFormconfig(frmMain);
}

void destroyWindows()
{
    delete frmMain; // owns the other three
    // Cleared so that no global points to a deleted window.
    frmMain = nullptr;
    AboutBox = nullptr;
    Formupdate = nullptr;
    Formconfig = nullptr;
}

void startUp()
{
    QApplication::setApplicationName(QString::fromUtf8(qirvan::settings::appTitle));
    createWindows();
    frmMain->show();
}
