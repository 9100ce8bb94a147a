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

    // The controls, by their object names.
    QFrame *Panel1 = nullptr;
    Picture *Image2 = nullptr;
    QLabel *ProductName = nullptr;
    QLabel *Version = nullptr;
    QLabel *Comments = nullptr;
    Picture *Image1 = nullptr;
    QPushButton *OKButton = nullptr;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private slots:
    // The website label: opens the product's page; the window stays.
    void openProductPage();
};
