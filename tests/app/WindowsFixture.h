// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AboutWindow.h"
#include "Application.h"
#include "ConfigWindow.h"
#include "Controls.h"
#include "ErrorBox.h"
#include "MainWindow.h"
#include "Preferences.h"
#include "TextArea.h"
#include "UpdateWindow.h"
#include "platform/OpenLink.h"

#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

// One run of the program as it starts, with the main window shown and the error box and
// the link opener replaced by recorders.
class WindowsFixture : public ::testing::Test {
  protected:
    void SetUp() override
    {
        setErrorBoxPresenter([this](const QString &title, const QString &text) {
            errorBoxes.push_back({title, text});
        });
        setLinkOpener([this](const QString &url) { openedLinks.push_back(url); });
        // Each test starts with an empty text, whatever the one before it left as a draft.
        QFile::remove(draftFile());
        newRun();
        mainWindow()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(mainWindow()));
        mainWindow()->activateWindow();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        app.reset();
        QFile::remove(draftFile());
        setErrorBoxPresenter({});
        setLinkOpener({});
    }
    // A fresh start of the program, its main window not shown yet.
    void newRun()
    {
        app.reset();
        app = std::make_unique<Application>();
    }

    Session &session() const { return app->session(); }
    MainWindow *mainWindow() const { return app->mainWindow(); }
    ConfigWindow *configWindow() const { return app->configWindow(); }
    AboutWindow *aboutWindow() const { return app->aboutWindow(); }
    UpdateWindow *updateWindow() const { return app->updateWindow(); }

    TextArea *memo() const { return control<TextArea>(mainWindow(), "Memo1"); }
    QString text() const { return memo()->text(); }
    void type(const QString &keys) { QTest::keyClicks(memo(), keys); }
    void apostrophe() { QTest::keyClick(memo(), '\''); }

    std::unique_ptr<Application> app;
    struct Box {
        QString title, text;
    };
    std::vector<Box> errorBoxes;
    std::vector<QString> openedLinks;
};
