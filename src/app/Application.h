// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Session.h"

#include <QObject>
#include <QPointer>

#include <memory>

class AboutWindow;
class ConfigWindow;
class Draft;
class MainWindow;
class UpdateChecker;
class UpdateWindow;

// One run of the program: the typing state and the windows. The main window is built at
// once; the others when first asked for, so the start pays only for what is on screen.
// The program ends with the main window, whatever else is open.
class Application : public QObject {
    Q_OBJECT
  public:
    Application();
    ~Application() override;

    // Shows the main window (it takes the keyboard focus).
    void start();
    // The keyboard the user typed with last: the file last opened or saved in the window
    // (else the one chosen for every application), when it is still there. A file that
    // can no longer be read is said in the error box, and the built-in layout stays.
    void openLastKeyboardFile();

    Session &session() { return session_; }
    MainWindow *mainWindow() const { return main_.get(); }
    // Built at the first call.
    ConfigWindow *configWindow();
    AboutWindow *aboutWindow();
    UpdateWindow *updateWindow();
    // Null until built.
    ConfigWindow *builtConfigWindow() const { return config_; }
    AboutWindow *builtAboutWindow() const { return about_; }
    UpdateWindow *builtUpdateWindow() const { return update_; }
    UpdateChecker *updateChecker() const { return checker_; }

  public slots:
    void showConfiguration();
    void showAbout();
    // One check of the version file, off the window's thread; the update window shows
    // when the server offers another version, at most once a run.
    void checkForUpdate();

  private:
    void offerUpdate(bool offered);

    Session session_;
    std::unique_ptr<MainWindow> main_;
    // After the main window: it goes first, writing the text while the window still has it.
    std::unique_ptr<Draft> draft_;
    // Children of the main window, deleted with it.
    ConfigWindow *config_ = nullptr;
    AboutWindow *about_ = nullptr;
    UpdateWindow *update_ = nullptr;
    UpdateChecker *checker_ = nullptr;
    bool updateOffered_ = false;
};
