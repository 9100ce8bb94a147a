// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

class QTimer;

// A short message over the bottom of a widget (object name "Notice"): it tells the user
// something did not work without stopping what they do, and goes after ten seconds or a
// click.
class Notice : public QLabel {
    Q_OBJECT
  public:
    // Lies over `over`, drawn in `parent` (a window holding it) above its other children.
    Notice(QWidget *over, QWidget *parent);
    void showMessage(const QString &text);
    static constexpr int shownMilliseconds = 10000;

  protected:
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void place();

    QWidget *over_;
    QTimer *timer_;
};
