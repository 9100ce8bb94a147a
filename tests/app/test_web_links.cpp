// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowsFixture.h"

#include "Links.h"
#include "Picture.h"
#include "ProcessCost.h"
#include "qirvan/BuildSettings.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QImage>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QUrl>

namespace {

// Clicks the main window's link controls with simulated mouse events and compares the addresses
// gathered in openedLinks with ones rebuilt here from the build settings. openedLinks is shared
// through the fixture, so a test clears it before the clicks it wants to count. Search controls
// carry the raw text, its line breaks as %0D%0A, while translate controls carry the displayed
// lines joined by %0A. Other tests check that joining directly, the painting of a click zone, the
// pages opened as the program ends, and the length and cost of links made from long texts.
QString host(const char *h)
{
    return QString::fromUtf8(h);
}
// No slash is put between host and path, so the path has to bring its own.
QString redirector(const char *path)
{
    return "http://" + host(qirvan::settings::portalHost) + path;
}
// The address ends in a slash so that encoded text can be appended directly; with blank text it is
// the whole address expected.
QString translate(const char *language)
{
    return "https://" + host(qirvan::settings::translateHost) + "/#auto/" + language + "/";
}

} // namespace

class WebLinks : public WindowsFixture {
  protected:
    // Clicks a control of the main window the way the user does: in the middle of the part
    // that shows (a click zone may reach past the bottom of its strip).
    void click(const char *name)
    {
        // An ASSERT in a helper leaves only the helper. A missing control therefore also shows up
        // in the caller, as a wrong count of opened links.
        QWidget *w = mainWindow()->findChild<QWidget *>(QLatin1String(name));
        ASSERT_NE(w, nullptr) << name;
        // The parent's rectangle is moved into the control's own coordinates before the two are
        // intersected. A control at y = 7 and 67 high, in a parent 65 high, shows rows 0 to 57, so
        // the click lands at row 28.
        const QRect shown = w->rect().intersected(w->parentWidget()->rect().translated(-w->pos()));
        QTest::mouseClick(w, Qt::LeftButton, {}, shown.center());
    }

    // docline's lines, decoded.
    QStringList doclineLines()
    {
        // Splitting an empty string yields one empty part, so a blank text comes back as a single
        // empty line, not as an empty list.
        QStringList lines;
        for (const QString &part : mainWindow()->encodedDisplayedLines().split(QStringLiteral("%0A")))
            lines.append(QUrl::fromPercentEncoding(part.toUtf8()));
        return lines;
    }
};

// Each row of the table holds a control's object name, its parent panel, its place within that
// panel and the exact address it must open.
TEST_F(WebLinks, EachControlOpensItsRowWithTheText)
{
    using namespace qirvan::settings;
    // Two lines with "&" and Arabic: the search buttons send the whole text, the
    // translate buttons its displayed lines, both encoded as UTF-8.
    memo()->setText(QStringLiteral("Tom & Jerry\r\nسلام"));
    // The ampersand has to become %26, or it would end the query parameter. Each Arabic letter
    // takes two UTF-8 bytes, so س is %D8%B3. The two strings differ only in the line break: %0D%0A
    // here, %0A in the displayed lines.
    const QString raw = QStringLiteral("Tom%20%26%20Jerry%0D%0A%D8%B3%D9%84%D8%A7%D9%85");
    const QString lines = QStringLiteral("Tom%20%26%20Jerry%0A%D8%B3%D9%84%D8%A7%D9%85");
    QWidget *toolbar = control(mainWindow(), "Panel5"), *column = control(mainWindow(), "Panel4"),
            *strip = control(mainWindow(), "Panel3");
    struct Control {
        const char *name;
        QWidget *panel;
        QRect place;
        QString url;
    };
    // Addresses are compared as exact strings. The title in the Wikipedia row therefore keeps its
    // Arabic letters unencoded beside a ready-made %3A, and only what follows "search=" is
    // percent-encoded text.
    const Control controls[] = {
        {"SpeedButton93", toolbar, {631, 0, 43, 41}, "http://" + host(googleHost) + "/#hl=fr&q=" + raw},
        {"SpeedButton94",
         toolbar,
         {593, 0, 43, 41},
         "http://" + host(youtubeHost) + "/results?search_type=&search_query=" + raw},
        {"SpeedButton92",
         toolbar,
         {555, 0, 43, 41},
         "http://" + host(wikipediaHost) + QStringLiteral("/w/index.php?title=خاص%3Aبحث&search=") + raw},
        {"SpeedButton103", toolbar, {515, 0, 43, 41}, "https://" + host(facebookHost) + "/search.php?q=" + raw},
        {"SpeedButton95", column, {2, 43, 96, 29}, translate("ar") + lines},
        {"SpeedButton96", column, {2, 75, 96, 29}, translate("fr") + lines},
        {"SpeedButton97", column, {2, 108, 96, 29}, translate("en") + lines},
        {"SpeedButton98", column, {2, 141, 96, 29}, translate("es") + lines},
        {"SpeedButton99", column, {2, 175, 96, 29}, translate("it") + lines},
        {"SpeedButton100", column, {2, 208, 96, 29}, translate("de") + lines},
        {"SpeedButton101", column, {2, 240, 96, 29}, translate("tr") + lines},
        {"Image4", toolbar, {323, 4, 33, 33}, redirector("/go/go-Qirvan.php?go=Qirvan-soutenir")},
        {"Image5", strip, {49, 0, 328, 64}, redirector("/go/go-Qirvan.php?go=Qirvan-co")},
        {"SpeedButton107", strip, {523, 7, 84, 67}, redirector("/go/go-Mizrana.php?go=mizrana")},
        {"SpeedButton106", strip, {610, 1, 72, 65}, redirector("/go/go-Mizrana.php?go=radio")},
        {"SpeedButton105", strip, {681, 0, 86, 65}, redirector("/go/go-Mizrana.php?go=tv")},
    };
    for (const Control &c : controls) {
        QWidget *w = mainWindow()->findChild<QWidget *>(QLatin1String(c.name));
        ASSERT_NE(w, nullptr) << c.name;
        EXPECT_EQ(w->parentWidget(), c.panel) << c.name;
        EXPECT_EQ(w->geometry(), c.place) << c.name;
        EXPECT_EQ(w->focusPolicy(), Qt::TabFocus) << c.name << ": the keyboard reaches it, a click does not";
        EXPECT_EQ(w->cursor().shape(), Qt::PointingHandCursor) << c.name;
        // Clearing for each row makes openedLinks[0] this control's link. The list is not cleared
        // before the second click, hence the count of 2 afterwards.
        openedLinks.clear();
        click(c.name);
        ASSERT_EQ(openedLinks.size(), 1u) << c.name;
        EXPECT_EQ(openedLinks[0], c.url) << c.name;
        EXPECT_TRUE(memo()->hasFocus()) << c.name << ": the focus stays in the text";
        click(c.name);
        EXPECT_EQ(openedLinks.size(), 2u) << c.name << ": a second click opens it again";
    }
    EXPECT_EQ(text(), QStringLiteral("Tom & Jerry\r\nسلام")) << "the text area is left as it was";
    EXPECT_TRUE(errorBoxes.empty());
}

TEST_F(WebLinks, BlankTextOpensTheBarePrefixOrTheBlankText)
{
    // For translation a blank text counts as no lines, which leaves the bare prefix. The search
    // sends it as it stands: space, tab, CR, LF, space give %20%09%0D%0A%20.
    const std::pair<QString, QString> cases[] = {
        {QString(), QString()},
        {QStringLiteral(" \t\r\n "), QStringLiteral("%20%09%0D%0A%20")},
    };
    for (const auto &[blank, encoded] : cases) {
        memo()->setText(blank);
        openedLinks.clear();
        // The order of the clicks fixes the indexes below: translation first, then search.
        click("SpeedButton96");
        click("SpeedButton103");
        ASSERT_EQ(openedLinks.size(), 2u);
        EXPECT_EQ(openedLinks[0], translate("fr"));
        EXPECT_EQ(openedLinks[1], "https://" + host(qirvan::settings::facebookHost) + "/search.php?q=" + encoded);
    }
}

TEST_F(WebLinks, DoclineJoinsTheDisplayedLines)
{
    struct Case {
        QString text, docline;
    };
    // Empty lines at the start or in the middle are kept, a final line break adds nothing, and a
    // text of blanks alone gives an empty result. Spaces within a line that has letters survive at
    // both ends, as "  ab  " shows.
    const Case cases[] = {
        {QString(), QString()},
        {QStringLiteral(" \r\n\t "), QString()},
        {QStringLiteral("ab\r\ncd"), QStringLiteral("ab%0Acd")},
        {QStringLiteral("ab\r\n"), QStringLiteral("ab")},
        {QStringLiteral("ab\r\n\r\ncd"), QStringLiteral("ab%0A%0Acd")},
        {QStringLiteral("  ab  \r\n"), QStringLiteral("%20%20ab%20%20")},
        {QStringLiteral("\r\nab"), QStringLiteral("%0Aab")},
    };
    for (const Case &c : cases) {
        memo()->setText(c.text);
        EXPECT_EQ(mainWindow()->encodedDisplayedLines(), c.docline) << c.text.toStdString();
        EXPECT_EQ(memo()->text(), c.text) << "docline leaves the text alone";
    }
}

TEST_F(WebLinks, DoclineSplitsAWrappedParagraphEvenOutOfView)
{
    // Forty short lines, then one paragraph that the box wraps into several lines.
    QString shortLines;
    // Every short line ends with a break, so these fill indexes 0 to 39 and the paragraph starts
    // at index 40.
    for (int i = 1; i <= 40; ++i)
        shortLines += QStringLiteral("سطر %1\r\n").arg(i);
    QString paragraph;
    for (int i = 0; i < 60; ++i)
        paragraph += QStringLiteral("كلمة%1 ").arg(i);
    paragraph = paragraph.trimmed();
    memo()->setText(shortLines + paragraph);
    memo()->setCaret(0); // the paragraph is far below the view
    QApplication::processEvents();

    // The same checks serve both widths. A failed ASSERT in here leaves only the lambda, and the
    // test goes on.
    auto checkLines = [&](const QStringList &lines) {
        ASSERT_GE(lines.size(), 43) << "the paragraph shows as at least three lines";
        EXPECT_EQ(lines.size(), memo()->displayedLineCount());
        for (int i = 0; i < 40; ++i)
            EXPECT_EQ(lines[i], QStringLiteral("سطر %1").arg(i + 1));
        // Joining the wrapped lines with nothing between them must give back the paragraph
        // exactly. A space lost at a wrap or a word taken twice would show here.
        const QStringList wrapped = lines.mid(40);
        EXPECT_EQ(wrapped.join(QString()), paragraph) << "each wrapped line taken once, unchanged";
        const QFontMetrics metrics(memo()->font());
        const int width = memo()->viewport()->width();
        for (const QString &line : wrapped) {
            EXPECT_FALSE(line.trimmed().isEmpty());
            // The line is measured trimmed because the space at a wrap may hang past the edge
            // without counting towards the fit.
            EXPECT_LE(metrics.horizontalAdvance(line.trimmed()), width) << "a displayed line fits the box";
        }
    };
    const QStringList narrow = doclineLines();
    checkLines(narrow);

    // A wider box; the paragraph out of view is left as the box leaves the blocks it has
    // not shown yet (no layout), and still counts with the new width.
    mainWindow()->resize(1200, 552);
    QApplication::processEvents();
    // With its layout cleared the last block reports no lines. The result must therefore come from
    // wrapping it afresh, not from counting the lines it already has.
    memo()->document()->lastBlock().layout()->clearLayout();
    ASSERT_EQ(memo()->document()->lastBlock().layout()->lineCount(), 0);
    const QStringList wider = doclineLines();
    checkLines(wider);
    EXPECT_LT(wider.size(), narrow.size()) << "a wider box wraps into fewer lines";

    // And the same lines once the paragraph is in view.
    memo()->setCaret(memo()->text().size());
    QApplication::processEvents();
    EXPECT_EQ(doclineLines(), wider);
}

TEST_F(WebLinks, ClickZonesShowOnlyAHighlightUnderTheMouse)
{
    QWidget *zone = control<QAbstractButton>(mainWindow(), "SpeedButton106");
    // The zone is rendered onto a transparent image without its window background, so a pixel with
    // any alpha was painted by the zone itself.
    auto visiblePixels = [&] {
        QImage image(zone->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        zone->render(&image, QPoint(), QRegion(), QWidget::DrawChildren); // its own painting only
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += qAlpha(image.pixel(x, y)) > 0;
        return count;
    };
    EXPECT_EQ(visiblePixels(), 0) << "no face at rest";
    // The attribute is set by hand because no real pointer hovers over the zone; styles read it to
    // draw the hover state.
    zone->setAttribute(Qt::WA_UnderMouse, true);
    EXPECT_GT(visiblePixels(), 0) << "a highlight while the mouse is over it";
    zone->setAttribute(Qt::WA_UnderMouse, false);
}

namespace {

// Runs the event loop until the program ends, the way main() does.
int runUntilTheProgramEnds()
{
    // If nothing ends the loop within five seconds the guard exits with code 1, so a caller
    // expecting 0 fails instead of hanging. The timer is local and stops when the function
    // returns.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    guard.start(5000);
    return QApplication::exec();
}

} // namespace

TEST_F(WebLinks, ClosingOpensTheTwoClosingPagesInOrder)
{
    const std::vector<QString> closing = {redirector("/go/go-Qirvan.php?go=Qirvan-close1"),
                                          redirector("/go/go-Qirvan.php?go=Qirvan-close2")};
    // A second window is open, so closing the main window must end the program by itself, without
    // waiting for the last window to go.
    configWindow()->show();
    // The close is queued so that it happens inside the event loop. A quit asked for before exec()
    // starts would be lost.
    QTimer::singleShot(0, mainWindow(), [this] { mainWindow()->close(); });
    EXPECT_EQ(runUntilTheProgramEnds(), 0);
    EXPECT_EQ(openedLinks, closing);
    EXPECT_FALSE(mainWindow()->isVisible());
}

TEST_F(WebLinks, EndingTheSessionOpensTheClosingPagesToo)
{
    // A log-off reaches the program as the application's quit request.
    QTimer::singleShot(0, [] { QCoreApplication::quit(); });
    EXPECT_EQ(runUntilTheProgramEnds(), 0);
    ASSERT_EQ(openedLinks.size(), 2u);
    EXPECT_TRUE(openedLinks[0].endsWith("Qirvan-close1"));
    EXPECT_TRUE(openedLinks[1].endsWith("Qirvan-close2"));
}

TEST_F(WebLinks, ALongTextStillOpensAPageAndQuickly)
{
    // One line of 21,900 letters; then about a megabyte of lines of 98 letters.
    const QString line98 = QString(98, QChar(u'\u0628')) + QStringLiteral("\r\n");
    for (const QString &whole : {QString(21'900, QChar(u'\u0628')), line98.repeated(10'000)}) {
        const qsizetype length = whole.size();
        // The final CR LF is taken off, so the repeated text ends in a letter and not in an empty
        // line.
        memo()->setText(whole.endsWith(u'\n') ? whole.chopped(2) : whole);
        openedLinks.clear();
        const std::int64_t start = cpuMilliseconds();
        click("SpeedButton93"); // Google: the raw text
        click("SpeedButton96"); // to French: the displayed lines
        const std::int64_t worked = cpuMilliseconds() - start;
        ASSERT_EQ(openedLinks.size(), 2u) << length;
        for (const QString &url : openedLinks) {
            EXPECT_LE(std::size_t(url.size()), qirvan::maxUrlLength) << "the launcher takes it";
            // Ending in a whole letter or a whole line feed rules out a cut inside an escape, or
            // between the two bytes of a letter such as %D8 and %A8.
            EXPECT_TRUE(url.endsWith(QStringLiteral("%D8%A8")) || url.endsWith(QStringLiteral("%0A")))
                << "cut between two characters";
        }
        EXPECT_LT(worked, 100) << length << " units: only what fits is encoded and laid out";
    }
}

TEST_F(WebLinks, ShiftOrCtrlReturnSendsAHardLineBreak)
{
    for (const Qt::KeyboardModifier mod : {Qt::ShiftModifier, Qt::ControlModifier}) {
        memo()->setText(QString());
        type("a");
        QTest::keyClick(memo(), Qt::Key_Return, mod);
        type("b");
        EXPECT_EQ(text(), QStringLiteral("ا\r\nب"));
        openedLinks.clear();
        click("SpeedButton93");
        click("SpeedButton96");
        ASSERT_EQ(openedLinks.size(), 2u);
        // %D8%A7 is ا and %D8%A8 is ب; between them the search has CR LF and the translation LF
        // alone.
        EXPECT_TRUE(openedLinks[0].endsWith(QStringLiteral("%D8%A7%0D%0A%D8%A8"))) << openedLinks[0].toStdString();
        EXPECT_TRUE(openedLinks[1].endsWith(QStringLiteral("%D8%A7%0A%D8%A8"))) << openedLinks[1].toStdString();
        // %E2%80%A8 is U+2028, the character Qt's text documents hold for a line break within a
        // paragraph. It must not leak into the link.
        EXPECT_FALSE(openedLinks[0].contains(QStringLiteral("%E2%80%A8")));
    }
}
