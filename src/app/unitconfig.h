#pragma once

#include "KeyTable.h"

#include <QDialog>

// The configuration window. It owns the one key table, which the main window reads at
// every typed key.
class TFormconfig : public QDialog {
    Q_OBJECT
public:
    explicit TFormconfig(QWidget *parent = nullptr);

    // Writes the built-in layout into the table.
    void SetZoziridConfig();

    qirvan::KeyTable KeyTable;

private:
    void FormCreate();
};

extern TFormconfig *Formconfig;
