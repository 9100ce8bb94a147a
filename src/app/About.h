#pragma once

#include <QDialog>

class Picture;
class QFrame;
class QLabel;
class QPushButton;

// The About window, shown modally from the main window's toolbar.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget *parent = nullptr);

    // The website label: opens the product's page; the window stays.
    void CommentsClick();
    void OKButtonClick();

    QFrame *Panel1 = nullptr;
    Picture *Image2 = nullptr;
    QLabel *ProductName = nullptr;
    QLabel *Version = nullptr;
    QLabel *Comments = nullptr;
    Picture *Image1 = nullptr;
    QPushButton *OKButton = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

extern TAboutBox *AboutBox;
