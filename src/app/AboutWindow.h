// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class Picture;
class QFrame;
class QLabel;
class QPushButton;

// The About window (object name "AboutBox"), shown modally from the main window's
// toolbar.
class AboutWindow : public QDialog {
    Q_OBJECT
  public:
    explicit AboutWindow(QWidget *parent = nullptr);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private slots:
    // The website label: opens the product's page; the window stays.
    void openProductPage();

  private:
    // The controls, each with its object name.
    QFrame *frame_ = nullptr;            // Panel1
    Picture *logo_ = nullptr;            // Image2
    QLabel *productName_ = nullptr;      // ProductName
    QLabel *version_ = nullptr;          // Version
    QLabel *comments_ = nullptr;         // Comments: the website
    Picture *keyboardPicture_ = nullptr; // Image1
    QPushButton *okButton_ = nullptr;    // OKButton
};
