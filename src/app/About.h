#pragma once

#include <QDialog>

// The About window, shown modally from the main window's toolbar.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget *parent = nullptr);
};

extern TAboutBox *AboutBox;
