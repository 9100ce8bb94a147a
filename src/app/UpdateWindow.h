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

    // The controls, by their object names.
    QFrame *Panel1 = nullptr;
    Picture *Image2 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    Picture *Image1 = nullptr;

  private slots:
    // The download picture: opens the download page, then the window hides.
    void openDownloadPage();
};
