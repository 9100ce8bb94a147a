#include "WindowsFixture.h"

#include "Picture.h"
#include "platform/OpenLink.h"
#include "qirvan/BuildSettings.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <functional>

class AboutWindow : public WindowsFixture {
protected:
    // Shows the About window as its toolbar key does and runs `whileShown` inside the
    // modal show; gives the show's result. A window left open is closed after a while.
    int showAbout(const std::function<void()> &whileShown)
    {
        QTimer::singleShot(0, AboutBox, [&] {
            EXPECT_EQ(QApplication::activeModalWidget(), AboutBox) << "shown modally";
            AboutBox->activateWindow(); // what the window manager does for a new window
            EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() == AboutBox; }));
            whileShown();
        });
        QTimer::singleShot(5000, AboutBox, [] { AboutBox->close(); });
        return AboutBox->exec();
    }
};

TEST_F(AboutWindow, ShowsTheProductItsVersionAndWebsite)
{
    EXPECT_EQ(AboutBox->windowTitle(), QStringLiteral("About"));
    EXPECT_EQ(AboutBox->size(), QSize(390, 253));
    EXPECT_EQ(AboutBox->ProductName->text(), QStringLiteral("Product Name : Qirvan"));
    EXPECT_EQ(AboutBox->Version->text(), QStringLiteral("Version : 2.5.5.5"));
    EXPECT_EQ(AboutBox->Comments->text(),
              QStringLiteral("Website : http://") + QString::fromUtf8(qirvan::settings::siteHost) + u'/');
    EXPECT_EQ(AboutBox->Comments->palette().color(QPalette::WindowText), QColor(128, 0, 0));
    EXPECT_EQ(AboutBox->Comments->font().pixelSize(), 16);
    EXPECT_EQ(AboutBox->Comments->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_FALSE(AboutBox->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
}

TEST_F(AboutWindow, EnterClosesIt)
{
    const int result = showAbout([] {
        EXPECT_EQ(QApplication::focusWidget(), AboutBox->OKButton);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(result, 1);
    EXPECT_FALSE(AboutBox->isVisible());
    // It can be shown again, and OK closes it the same way.
    EXPECT_EQ(showAbout([] { QTest::mouseClick(AboutBox->OKButton, Qt::LeftButton); }), 1);
}

TEST_F(AboutWindow, WebsiteLabelOpensTheProductPageAndTheWindowStays)
{
    QStringList opened;
    setLinkOpener([&](const QString &url) { opened << url; });
    bool stayed = false;
    showAbout([&] {
        QTest::mouseClick(AboutBox->Comments, Qt::LeftButton);
        QTest::mouseClick(AboutBox->Comments, Qt::LeftButton);
        // The pictures have the hand cursor but do nothing.
        QTest::mouseClick(AboutBox->Image1, Qt::LeftButton);
        QTest::mouseClick(AboutBox->Image2, Qt::LeftButton);
        stayed = AboutBox->isVisible() && QApplication::activeModalWidget() == AboutBox;
        AboutBox->close(); // the close box
    });
    setLinkOpener({});
    const QString page = QStringLiteral("http://") + QString::fromUtf8(qirvan::settings::portalHost)
                         + QStringLiteral("/go/go-Qirvan.php?go=Qirvan-co");
    EXPECT_EQ(opened, QStringList({page, page}));
    EXPECT_TRUE(stayed);
    EXPECT_FALSE(AboutBox->isVisible());
}
