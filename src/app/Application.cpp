// SPDX-License-Identifier: GPL-3.0-or-later
#include "Application.h"

#include "AboutWindow.h"
#include "ConfigWindow.h"
#include "Draft.h"
#include "ErrorBox.h"
#include "MainWindow.h"
#include "Preferences.h"
#include "TextArea.h"
#include "UpdateChecker.h"
#include "UpdateWindow.h"
#include "qirvan/BuildSettings.h"

#include <QApplication>
#include <QFileInfo>

Application::Application()
{
    // Before any window: the title names the program's folders (preferences, learned words).
    QApplication::setApplicationName(QString::fromUtf8(qirvan::settings::appTitle));
    main_ = std::make_unique<MainWindow>(session_);
    checker_ = new UpdateChecker(this);
    connect(main_.get(), &MainWindow::aboutRequested, this, guarded([this] { showAbout(); }));
    connect(main_.get(), &MainWindow::configurationRequested, this, guarded([this] { showConfiguration(); }));
    connect(main_.get(), &MainWindow::updateCheckDue, this, &Application::checkForUpdate);
    connect(checker_, &UpdateChecker::finished, this,
            [this](bool offered) { runGuarded([this, offered] { offerUpdate(offered); }); });
    draft_ = std::make_unique<Draft>(draftFile(), *main_->textArea());
    // The next start types with the keyboard file the user opened or saved last.
    connect(&session_, &Session::keyboardFileStateChanged, this, [this] {
        if (!session_.keyboardFile().isEmpty() &&
            preference(preferenceKeys::keyboardLastFile, QString()) != session_.keyboardFile())
            setPreference(preferenceKeys::keyboardLastFile, session_.keyboardFile());
    });
}

// The checker goes first: its worker must never outlive the windows.
Application::~Application()
{
    delete checker_;
    checker_ = nullptr;
    draft_.reset();
}

void Application::start()
{
    main_->show();
}

void Application::openLastKeyboardFile()
{
    QString file = preference(preferenceKeys::keyboardLastFile, QString());
    if (file.isEmpty())
        file = preference(preferenceKeys::keyboardEverywhere, QString());
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return;
    runGuarded([&] {
        try {
            session_.loadKeyboardFile(file);
        } catch (...) {
            session_.restoreDefaultLayout();
            throw;
        }
    });
}

ConfigWindow *Application::configWindow()
{
    if (!config_)
        config_ = new ConfigWindow(session_, main_.get());
    return config_;
}

AboutWindow *Application::aboutWindow()
{
    if (!about_)
        about_ = new AboutWindow(main_.get());
    return about_;
}

UpdateWindow *Application::updateWindow()
{
    if (!update_)
        update_ = new UpdateWindow(main_.get());
    return update_;
}

void Application::showConfiguration()
{
    ConfigWindow *window = configWindow();
    window->show();
    window->raise();
    window->activateWindow();
}

void Application::showAbout()
{
    aboutWindow()->exec();
}

void Application::checkForUpdate()
{
    checker_->start();
}

void Application::offerUpdate(bool offered)
{
    if (!offered || updateOffered_)
        return;
    updateOffered_ = true;
    updateWindow()->show();
}
