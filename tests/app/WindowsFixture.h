#pragma once

#include "About.h"
#include "Startup.h"
#include "TextArea.h"
#include "VirtualKeyboar.h"
#include "platform/ErrorBox.h"
#include "platform/OpenLink.h"
#include "unitconfig.h"
#include "unitupdate.h"

#include <QTest>
#include <gtest/gtest.h>

#include <vector>

// The four windows as the program creates them, with the main window shown and the
// error box and the link opener replaced by recorders.
class WindowsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        setErrorBoxPresenter([this](const QString &title, const QString &text) { errorBoxes.push_back({title, text}); });
        setLinkOpener([this](const QString &url) { openedLinks.push_back(url); });
        createWindows();
        frmMain->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frmMain));
        frmMain->activateWindow();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        destroyWindows();
        setErrorBoxPresenter({});
        setLinkOpener({});
    }

    TextArea *memo() const { return frmMain->Memo1; }
    QString text() const { return memo()->text(); }
    void type(const QString &keys) { QTest::keyClicks(memo(), keys); }
    void apostrophe() { QTest::keyClick(memo(), '\''); }

    struct Box { QString title, text; };
    std::vector<Box> errorBoxes;
    std::vector<QString> openedLinks;
};
