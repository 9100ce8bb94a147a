#include "unitupdate.h"

TFormupdate *Formupdate = nullptr;

TFormupdate::TFormupdate(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Formupdate"));
    setWindowTitle(QStringLiteral("Mise à jour du Qirvan!"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(484, 269);
}
