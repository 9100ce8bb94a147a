// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFocusFrame>

// A frame around the control that has the keyboard focus in one window, drawn above all
// of it: the flat buttons, the keys and the pictures draw no focus of their own. The
// text area, whose caret shows the focus, gets none. A focus frame to Qt, so screen
// readers never see it.
class FocusFrame : public QFocusFrame {
  public:
    FocusFrame(QWidget *window, QWidget *exempt);
    // Around the focus widget, if it is in the window and not the exempt one; else hidden.
    void follow();

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    QWidget *window_;
    QWidget *exempt_;
};
