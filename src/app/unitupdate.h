#pragma once

#include <QDialog>

class Picture;
class QFrame;
class QPlainTextEdit;

// The update window, shown without modality by the update check.
class TFormupdate : public QDialog {
    Q_OBJECT
public:
    explicit TFormupdate(QWidget *parent = nullptr);

    // The download picture: opens the download page, then the window hides.
    void Image1Click();

    QFrame *Panel1 = nullptr;
    Picture *Image2 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    Picture *Image1 = nullptr;
};

extern TFormupdate *Formupdate;
