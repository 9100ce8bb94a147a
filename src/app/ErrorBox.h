// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QString>

#include <functional>

// The application's error box: a modal box titled with the application title, with the
// error icon and one OK button. The text follows the full-stop rule of the core.
void showErrorBox(const QString &message);

// Tests replace the box by a recorder; pass an empty function to restore the real box.
using ErrorBoxPresenter = std::function<void(const QString &title, const QString &text)>;
void setErrorBoxPresenter(ErrorBoxPresenter presenter);

// Every event handler runs through this guard, so an error escaping it reaches the
// error box and the event loop goes on. Qt forbids exceptions crossing its dispatch.
void runGuarded(const std::function<void()> &handler);

// A slot for connect() that runs the handler through the guard.
template <typename F> auto guarded(F handler)
{
    return [handler]() { runGuarded(handler); };
}

// The Qt application object of the program: the last net for plain events that escape a
// handler without the guard.
class GuardedApplication : public QApplication {
  public:
    GuardedApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};
