#include "unitconfig.h"

TFormconfig *Formconfig = nullptr;

TFormconfig::TFormconfig(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Formconfig"));
    setWindowTitle(QStringLiteral("Configuration"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(675, 460);
    FormCreate();
}

void TFormconfig::FormCreate() { SetZoziridConfig(); }

void TFormconfig::SetZoziridConfig() { qirvan::setDefaultLayout(KeyTable); }
