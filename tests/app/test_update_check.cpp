// SPDX-License-Identifier: GPL-3.0-or-later
#include "LocalHttpServer.h"
#include "UpdateChecker.h"
#include "Waits.h"
#include "WindowsFixture.h"

#include "Links.h"
#include "Picture.h"
#include "platform/HttpGet.h"
#include "platform/OpenLink.h"
#include "qirvan/BuildSettings.h"

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTimer>

#include <optional>

namespace {

// No test may reach the product site: a stray tick of Timer1 meets a closed port.
class NoProductSite : public ::testing::Environment {
    void SetUp() override { setUpdateCheckUrl(QStringLiteral("http://127.0.0.1:1/")); }
};
const auto *const noProductSite = ::testing::AddGlobalTestEnvironment(new NoProductSite);

std::string reply(const std::string &statusLine, const std::string &headers, const std::string &body)
{
    return "HTTP/1.1 " + statusLine + "\r\n" + headers + "Content-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

std::string textReply(const std::string &body, const std::string &contentType = "text/plain")
{
    return reply("200 OK", "Content-Type: " + contentType + "\r\n", body);
}

std::string utf16le(const std::string &ascii)
{
    std::string out;
    for (char c : ascii)
        out += {c, '\0'};
    return out;
}

std::string utf16be(const std::string &ascii)
{
    std::string out;
    for (char c : ascii)
        out += {'\0', c};
    return out;
}

} // namespace

class UpdateCheck : public WindowsFixture {
  protected:
    void SetUp() override
    {
        WindowsFixture::SetUp();
        // The tests run the check themselves; the timer must not run it again behind them.
        control<QTimer>(mainWindow(), "Timer1")->stop();
    }
    void TearDown() override
    {
        setUpdateCheckUrl(QStringLiteral("http://127.0.0.1:1/"));
        WindowsFixture::TearDown();
    }
    // A fresh start of the program: the update window has not been offered yet.
    void newRun()
    {
        WindowsFixture::newRun();
        control<QTimer>(mainWindow(), "Timer1")->stop();
    }
    // Runs one check to its end, the event loop turning meanwhile.
    bool checkShowsUpdate(const QString &url)
    {
        setUpdateCheckUrl(url);
        QSignalSpy finished(app->updateChecker(), &UpdateChecker::finished);
        app->checkForUpdate();
        EXPECT_TRUE(finished.wait(10000)) << "the check ends";
        QApplication::processEvents();
        return app->builtUpdateWindow() && app->builtUpdateWindow()->isVisible();
    }
};

TEST_F(UpdateCheck, ShowsTheWindowWhenTheVersionFileHoldsAnythingButOurVersion)
{
    struct Case {
        const char *what;
        std::string response;
        bool shows;
    };
    const Case cases[] = {
        {"our version exactly", textReply("2.6.0.0"), false},
        {"followed by CR LF", textReply("2.6.0.0\r\n"), true},
        {"followed by LF", textReply("2.6.0.0\n"), true},
        {"after a UTF-8 byte-order mark",
         textReply("\xEF\xBB\xBF"
                   "2.6.0.0"),
         true},
        {"after a byte-order mark, charset named",
         textReply("\xEF\xBB\xBF"
                   "2.6.0.0",
                   "text/plain; charset=utf-8"),
         true},
        {"a higher version", textReply("2.7.0.0"), true},
        {"a lower version", textReply("2.5.5.5"), true},
        {"an error page served with 200", textReply("<html>Erreur</html>", "text/html"), true},
        {"an empty 200", textReply(""), true},
        {"204 No Content", "HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n", true},
        {"no Content-Type: read as ISO-8859-1", reply("200 OK", "", "2.6.0.0"), false},
        {"ISO-8859-1 named", textReply("2.6.0.0", "text/plain; charset=ISO-8859-1"), false},
        {"ISO-8859-1 body with a letter above ASCII", textReply("2.6.0.0\xE9", "text/plain; charset=ISO-8859-1"), true},
        {"UTF-16LE", textReply(utf16le("2.6.0.0"), "text/plain; charset=UTF-16LE"), false},
        {"UTF-16 without mark is big-endian", textReply(utf16be("2.6.0.0"), "text/plain; charset=utf-16"), false},
        {"UTF-16 with its byte-order mark", textReply("\xFF\xFE" + utf16le("2.6.0.0"), "text/plain; charset=utf-16"),
         true},
        {"UTF-16LE bytes read without a charset", reply("200 OK", "", utf16le("2.6.0.0")), true},
        {"an unknown charset", textReply("2.7.0.0", "text/plain; charset=x-martian"), false},
        {"an empty charset", textReply("2.7.0.0", "text/plain; charset="), false},
        {"404", reply("404 Not Found", "Content-Type: text/plain\r\n", "2.7.0.0"), false},
        {"500", reply("500 Internal Server Error", "Content-Type: text/plain\r\n", "2.7.0.0"), false},
        {"a body cut short", "HTTP/1.1 200 OK\r\nContent-Length: 7\r\nConnection: close\r\n\r\n2.7", false},
        {"not HTTP at all", "2.7.0.0\r\n", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        LocalHttpServer server(c.response);
        newRun();
        EXPECT_EQ(checkShowsUpdate(server.url()), c.shows);
        EXPECT_EQ(server.requests().size(), 1u);
    }
    EXPECT_TRUE(errorBoxes.empty()) << "a failed check says nothing";
}

TEST_F(UpdateCheck, SendsOnePlainGetOfTheVersionFile)
{
    LocalHttpServer server(textReply("2.6.0.0"));
    EXPECT_FALSE(checkShowsUpdate(server.url()));
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    const QString head = QString::fromLatin1(requests[0]);
    QStringList lines = head.trimmed().split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.takeFirst(), QStringLiteral("GET /qirvan.com.lastversion.txt HTTP/1.1"));
    lines.sort();
    // Only what the client sends of itself: no agent, cookie, credential or encoding.
    EXPECT_EQ(
        lines,
        QStringList({QStringLiteral("Accept: */*"),
                     QStringLiteral("Host: 127.0.0.1:%1").arg(server.url().section(u':', 2).section(u'/', 0, 0))}));
}

TEST_F(UpdateCheck, TheVersionFileIsOnTheProductSite)
{
    setUpdateCheckUrl(QString());
    const QString host = QString::fromUtf8(qirvan::settings::siteHost);
    EXPECT_EQ(updateCheckUrl(), QStringLiteral("http://") + host + u'/' + host + QStringLiteral(".lastversion.txt"));
}

TEST_F(UpdateCheck, FollowsNoRedirect)
{
    LocalHttpServer target(textReply("2.7.0.0"));
    for (const char *status : {"301 Moved Permanently", "302 Found", "307 Temporary Redirect"}) {
        SCOPED_TRACE(status);
        LocalHttpServer server(reply(status, "Location: " + target.url().toStdString() + "\r\n", ""));
        newRun();
        EXPECT_FALSE(checkShowsUpdate(server.url()));
    }
    EXPECT_TRUE(target.requests().empty());
}

TEST_F(UpdateCheck, GoesStraightToTheServerWhateverProxyTheEnvironmentNames)
{
    LocalHttpServer proxy(textReply("2.7.0.0"));
    LocalHttpServer server(textReply("2.6.0.0"));
    const QByteArray proxyAddress = proxy.url(QStringLiteral("/")).toLatin1();
    qputenv("http_proxy", proxyAddress);
    qputenv("ALL_PROXY", proxyAddress);
    const bool shown = checkShowsUpdate(server.url());
    qunsetenv("http_proxy");
    qunsetenv("ALL_PROXY");
    EXPECT_FALSE(shown);
    EXPECT_TRUE(proxy.requests().empty());
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(UpdateCheck, NoServerShowsNothing)
{
    int closedPort = 0;
    {
        LocalHttpServer gone(textReply("2.7.0.0")); // a port that was free a moment ago
        closedPort = gone.url().section(u':', 2).section(u'/', 0, 0).toInt();
    }
    EXPECT_FALSE(checkShowsUpdate(QStringLiteral("http://127.0.0.1:%1/qirvan.com.lastversion.txt").arg(closedPort)));
    EXPECT_FALSE(checkShowsUpdate(QStringLiteral("http://no-such-host.invalid/no-such-host.invalid.lastversion.txt")));
    EXPECT_TRUE(errorBoxes.empty());
}

TEST_F(UpdateCheck, GivesUpOnAServerThatNeverAnswers)
{
    LocalHttpServer server("", LocalHttpServer::Mode::NeverAnswer);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(checkShowsUpdate(server.url()));
    EXPECT_EQ(server.requests().size(), 1u);
    // A time-out is wall-clock time. Not before it: this clock started before the check's.
    EXPECT_GE(clock.elapsed(), httpTotalTimeoutMs - 100);
    // Nor long after: the server's own measure of the connection leaves out the start of
    // the worker and the news reaching the window, which a busy machine may hold up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.lastConnectionLasted().has_value(); }, 2000));
    EXPECT_LT(server.lastConnectionLasted()->count(), httpTotalTimeoutMs + 1000)
        << "the check gives up at the time-out";
}

TEST_F(UpdateCheck, TheWindowAnswersWhileTheServerHangsAndClosesAtOnce)
{
    LocalHttpServer server("", LocalHttpServer::Mode::NeverAnswer);
    setUpdateCheckUrl(server.url());
    app->checkForUpdate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests().size() == 1; }, 2000)) << "the request is in flight";

    // The user's own waits, on the wall clock: from the key to its letter, and from the
    // close to the end.
    QElapsedTimer clock;
    clock.start();
    type("b");
    const qint64 keyShown = clock.elapsed();
    EXPECT_EQ(text(), QStringLiteral("ب"));
    EXPECT_LT(keyShown, 100) << "a typed key shows while the server says nothing";
    EXPECT_TRUE(app->updateChecker()->isRunning());

    clock.restart();
    mainWindow()->close();
    app.reset(); // what the end of the program does: the check in flight is abandoned
    EXPECT_LT(clock.elapsed(), 200) << "the program ends without waiting for the server";
}

TEST_F(UpdateCheck, AHugeVersionFileIsAnotherVersionAndIsNotReadToTheEnd)
{
    const std::size_t size = 32 * 1024 * 1024;
    LocalHttpServer server("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(size) +
                               "\r\n\r\n",
                           LocalHttpServer::Mode::Flood, size);
    // A check that ran into its time-out would show nothing: the limit stopped it.
    EXPECT_TRUE(checkShowsUpdate(server.url())) << "stopped at the limit, not by the time-out";
    EXPECT_LT(server.bytesSent(), size) << "the client stopped reading";
}

TEST_F(UpdateCheck, TheWindowShowsAtMostOncePerRunAndWithoutModality)
{
    LocalHttpServer server(textReply("2.7.0.0"));
    ASSERT_TRUE(checkShowsUpdate(server.url()));
    EXPECT_FALSE(updateWindow()->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    updateWindow()->close();
    EXPECT_FALSE(checkShowsUpdate(server.url()));
    ASSERT_TRUE(updateWindow()) << "closing only hides it";
}

TEST_F(UpdateCheck, Timer1RunsOneCheckThreeSecondsAfterStart)
{
    LocalHttpServer server(textReply("2.7.0.0"));
    setUpdateCheckUrl(server.url());
    // Started with the main window, before it is shown.
    WindowsFixture::newRun();
    QTimer *timer = mainWindow()->findChild<QTimer *>(QStringLiteral("Timer1"));
    ASSERT_EQ(timer, control<QTimer>(mainWindow(), "Timer1"));
    EXPECT_EQ(timer->interval(), 3000);
    EXPECT_TRUE(timer->isActive());
    EXPECT_GT(timer->remainingTime(), 2500);
    timer->setInterval(20); // no need to wait the three seconds here
    EXPECT_TRUE(QTest::qWaitFor([this] { return updateWindow()->isVisible(); }, 2000));
    EXPECT_FALSE(control<QTimer>(mainWindow(), "Timer1")->isActive());
    // A tick more would start a check at once; ten of its intervals, none comes.
    EXPECT_TRUE(staysTrue([&] { return !app->updateChecker()->isRunning(); }, 10 * timer->interval()))
        << "one check per run";
    EXPECT_EQ(server.requests().size(), 1u) << "one check per run";
}

TEST(UpdateBody, DecodedByTheCharsetOfItsContentType)
{
    struct Case {
        QByteArray body, contentType;
        std::optional<QString> text;
    };
    const Case cases[] = {
        {"2.6.0.0", "", QStringLiteral("2.6.0.0")},
        {"\xE9t\xE9", "text/plain", QStringLiteral("été")}, // one character per byte
        {"\xC3\xA9", "text/plain; charset=UTF-8", QStringLiteral("é")},
        {"\xEF\xBB\xBF"
         "2.6",
         "text/plain; charset=utf-8", QStringLiteral("\uFEFF2.6")},
        {"\xC7\xE1", "text/plain; charset=windows-1256", QStringLiteral("\u0627\u0644")},
        {QByteArray("2\0.\0", 4), "text/plain; charset=utf-16le", QStringLiteral("2.")},
        {QByteArray("\0"
                    "2\0.",
                    4),
         "text/plain; charset=utf-16", QStringLiteral("2.")},
        {QByteArray("\xFF\xFE"
                    "2\0",
                    4),
         "text/plain; charset=utf-16",
         QStringLiteral("\uFEFF"
                        "2")},
        {"2.6.0.0", "text/plain; charset=x-martian", std::nullopt},
        {"2.6.0.0", "text/plain; charset=", std::nullopt},
        {"2.6.0.0", "text/plain; charset=locale", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(decodeBody(c.body, c.contentType), c.text) << c.contentType.constData();
}

using UpdateWindowTest = WindowsFixture;

TEST_F(UpdateWindowTest, TellsOfTheNewVersionAndOffersTheDownload)
{
    EXPECT_EQ(updateWindow()->windowTitle(), QStringLiteral("Mise \u00E0 jour du Qirvan!"));
    EXPECT_EQ(updateWindow()->size(), QSize(484, 269));
    EXPECT_EQ(control<QPlainTextEdit>(updateWindow(), "Memo1")->toPlainText(),
              QStringLiteral("Une NOUVELLE version du Qirvan est \n"
                             "disponible sur le site. \u000B\n"
                             "Nous Vous Conseillons de mettre \u00E0 jour votre logiciel \n"
                             "maintenant. \n"
                             "\u062A\u062D\u062F\u064A\u062B \u0627\u0644\u0628\u0631\u0646\u0627\u0645\u062C."));
    EXPECT_EQ(control<QPlainTextEdit>(updateWindow(), "Memo1")->font().pixelSize(), 19);
    EXPECT_EQ(control<QPlainTextEdit>(updateWindow(), "Memo1")->palette().color(QPalette::Text), QColor(0, 128, 128));

    QStringList opened;
    setLinkOpener([&](const QString &url) { opened << url; });
    updateWindow()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(updateWindow()));
    QTest::mouseClick(control(updateWindow(), "Image1"), Qt::LeftButton);
    setLinkOpener({});
    EXPECT_EQ(opened, QStringList(QStringLiteral("http://") + QString::fromUtf8(qirvan::settings::portalHost) +
                                  QStringLiteral("/go/go-Qirvan.php?go=Qirvan-co-download")));
    EXPECT_FALSE(updateWindow()->isVisible());
}
