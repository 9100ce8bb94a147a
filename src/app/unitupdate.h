#pragma once

#include <QDialog>

// The update window, shown without modality by the update check.
class TFormupdate : public QDialog {
    Q_OBJECT
public:
    explicit TFormupdate(QWidget *parent = nullptr);
};

extern TFormupdate *Formupdate;
