// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class Picture;
class QFrame;
class QPlainTextEdit;

// The update window (object name "Formupdate"), shown without modality when the update
// check finds another version.
class UpdateWindow : public QDialog {
    Q_OBJECT
  public:
    explicit UpdateWindow(QWidget *parent = nullptr);

  private slots:
    // The download picture: opens the download page, then the window hides.
    void openDownloadPage();

  private:
    // The controls, each with its object name.
    QFrame *panel_ = nullptr;           // Panel1
    Picture *logo_ = nullptr;           // Image2
    QPlainTextEdit *message_ = nullptr; // Memo1
    Picture *downloadLink_ = nullptr;   // Image1: the download picture
};
