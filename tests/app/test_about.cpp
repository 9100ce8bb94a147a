// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowsFixture.h"

#include "Picture.h"
#include "platform/OpenLink.h"
#include "qirvan/BuildSettings.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <functional>

// Checks the About window's contents, its ways of closing and its website label. The window is
// shown modally, so exec() does not return until it closes; the test's actions therefore run from
// a timer inside that nested event loop, and what they need to report is kept in locals captured
// by reference. Each test that shows the window goes through showAbout(), which also gives back
// the dialog's result.
class AboutWindowTest : public WindowsFixture {
  protected:
    // Shows the About window as its toolbar key does and runs `whileShown` inside the
    // modal show; gives the show's result. A window left open is closed after a while.
    int showAbout(const std::function<void()> &whileShown)
    {
        // A zero timer fires once exec() turns the event loop, when the window is already up.
        // Capturing by reference holds because this function stays in exec() meanwhile.
        QTimer::singleShot(0, aboutWindow(), [&] {
            EXPECT_EQ(QApplication::activeModalWidget(), aboutWindow()) << "shown modally";
            aboutWindow()->activateWindow(); // what the window manager does for a new window
            EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == aboutWindow(); }));
            whileShown();
        });
        // Keeps a failed close from hanging the run. With the window as its context, the timer is
        // dropped if the window is destroyed first.
        QTimer::singleShot(5000, aboutWindow(), [this] { aboutWindow()->close(); });
        return aboutWindow()->exec();
    }
};

TEST_F(AboutWindowTest, ShowsTheProductItsVersionAndWebsite)
{
    EXPECT_EQ(aboutWindow()->windowTitle(), QStringLiteral("About"));
    EXPECT_EQ(aboutWindow()->size(), QSize(390, 253));
    EXPECT_EQ(control<QLabel>(aboutWindow(), "ProductName")->text(), QStringLiteral("Product Name : Qirvan"));
    EXPECT_EQ(control<QLabel>(aboutWindow(), "Version")->text(), QStringLiteral("Version : 2.5.5.5"));
    EXPECT_EQ(control<QLabel>(aboutWindow(), "Comments")->text(),
              QStringLiteral("Website : http://") + QString::fromUtf8(qirvan::settings::siteHost) + u'/');
    EXPECT_EQ(control<QLabel>(aboutWindow(), "Comments")->palette().color(QPalette::WindowText), QColor(128, 0, 0));
    EXPECT_EQ(control<QLabel>(aboutWindow(), "Comments")->font().pixelSize(), 16);
    EXPECT_EQ(control<QLabel>(aboutWindow(), "Comments")->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_FALSE(aboutWindow()->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
}

TEST_F(AboutWindowTest, EnterClosesIt)
{
    const int result = showAbout([this] {
        EXPECT_EQ(QApplication::focusWidget(), control<QPushButton>(aboutWindow(), "OKButton"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    // 1 is QDialog::Accepted, so Enter counts as OK and not as a dismissal, which would give 0.
    EXPECT_EQ(result, 1);
    EXPECT_FALSE(aboutWindow()->isVisible());
    // It can be shown again, and OK closes it the same way.
    EXPECT_EQ(showAbout([this] { QTest::mouseClick(control<QPushButton>(aboutWindow(), "OKButton"), Qt::LeftButton); }),
              1);
}

TEST_F(AboutWindowTest, WebsiteLabelOpensTheProductPageAndTheWindowStays)
{
    QStringList opened;
    // Replaces the fixture's recorder with a local list; the opener is emptied again below, before
    // that list goes out of scope.
    setLinkOpener([&](const QString &url) { opened << url; });
    bool stayed = false;
    showAbout([&] {
        QTest::mouseClick(control<QLabel>(aboutWindow(), "Comments"), Qt::LeftButton);
        QTest::mouseClick(control<QLabel>(aboutWindow(), "Comments"), Qt::LeftButton);
        // The pictures have the hand cursor but do nothing.
        QTest::mouseClick(control(aboutWindow(), "Image1"), Qt::LeftButton);
        QTest::mouseClick(control(aboutWindow(), "Image2"), Qt::LeftButton);
        // Read while the show is still running: after exec() the window is hidden in any case.
        stayed = aboutWindow()->isVisible() && QApplication::activeModalWidget() == aboutWindow();
        aboutWindow()->close(); // the close box
    });
    setLinkOpener({});
    const QString page = QStringLiteral("http://") + QString::fromUtf8(qirvan::settings::portalHost) +
                         QStringLiteral("/go/go-Qirvan.php?go=Qirvan-co");
    // Two clicks on the label give two entries; a third entry would mean that a picture had opened
    // something.
    EXPECT_EQ(opened, QStringList({page, page}));
    EXPECT_TRUE(stayed);
    EXPECT_FALSE(aboutWindow()->isVisible());
}
