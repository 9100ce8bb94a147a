#include "Startup.h"

#include "About.h"
#include "VirtualKeyboar.h"
#include "unitconfig.h"
#include "unitupdate.h"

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
    frmMain = nullptr;
    AboutBox = nullptr;
    Formupdate = nullptr;
    Formconfig = nullptr;
}
