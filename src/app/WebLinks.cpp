// The main window's web side: the search group of the toolbar, the translate column,
// the link strip, docline and the closing pages. Every URL comes from the link table.

#include "VirtualKeyboar.h"

#include "Links.h"
#include "Picture.h"
#include "TextArea.h"
#include "platform/ErrorBox.h"
#include "platform/OpenLink.h"

#include <QAbstractButton>
#include <QPainter>
#include <QSvgRenderer>

#include <vector>

namespace {

// A flat button of the web side: it shows one of our pictures (or nothing, for a click
// zone laid over a picture), never takes the focus, acts on release, and shows a
// highlight while the mouse is over it.
class LinkButton : public QAbstractButton {
public:
    LinkButton(QWidget *parent, const char *name, QRect geometry, const QString &picture = {},
               const QString &tip = {})
        : QAbstractButton(parent), picture_(picture)
    {
        if (!picture.isEmpty())
            natural_ = QSvgRenderer(picture).defaultSize();
        setObjectName(QLatin1String(name));
        setAttribute(Qt::WA_Hover); // repaint on enter and leave
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
        setGeometry(geometry);
        setToolTip(tip);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const int shift = isDown() ? 1 : 0;
        if (!picture_.isEmpty())
            p.drawPixmap(pictureRect().topLeft() + QPoint(shift, shift), face());
        if (!underMouse() && !isDown())
            return;
        const QColor glow(255, 170, 0);
        p.setPen(QPen(glow, 1.5));
        p.setBrush(QColor(glow.red(), glow.green(), glow.blue(), isDown() ? 90 : 45));
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 5, 5);
    }

private:
    // The picture keeps its proportions, as large as the button allows, centred.
    QRect pictureRect() const
    {
        const QSize size = natural_.scaled(this->size() - QSize(2, 2), Qt::KeepAspectRatio);
        return QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    }
    const QPixmap &face()
    {
        const qreal ratio = devicePixelRatioF();
        const QSize size = pictureRect().size();
        if (cache_.isNull() || cache_.deviceIndependentSize().toSize() != size || cache_.devicePixelRatio() != ratio)
            cache_ = renderSvg(picture_, size, ratio);
        return cache_;
    }

    QString picture_;
    QSize natural_;
    QPixmap cache_;
};

QString picture(const char *name) { return QStringLiteral(":/pictures/%1.svg").arg(QLatin1String(name)); }

} // namespace

void TfrmMain::buildWebLinks()
{
    // Search group, at the right end of the toolbar: read from the right, the magnifier
    // says "search in", then Google, YouTube, Wikipedia and Facebook.
    SpeedButton103 = new LinkButton(Panel5, "SpeedButton103", {515, 0, 43, 41}, picture("search-facebook"),
                                    QStringLiteral("Facebook"));
    SpeedButton92 = new LinkButton(Panel5, "SpeedButton92", {555, 0, 43, 41}, picture("search-wikipedia"),
                                   QStringLiteral("Wikipédia"));
    SpeedButton94 = new LinkButton(Panel5, "SpeedButton94", {593, 0, 43, 41}, picture("search-youtube"),
                                   QStringLiteral("YouTube"));
    SpeedButton93 = new LinkButton(Panel5, "SpeedButton93", {631, 0, 43, 41}, picture("search-google"),
                                   QStringLiteral("Google"));
    Image3 = new Picture(picture("search-in"), Panel5);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->setGeometry(678, 4, 152, 33);

    // Translate column: the heading picture under seven language buttons.
    Image2 = new Picture(picture("translate-to"), Panel4);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(0, 0, 106, 279);
    struct Language {
        QAbstractButton *TfrmMain::*button;
        const char *name;
        const char *picture;
        int top;
        const char *tip;
    };
    const Language languages[] = {
        {&TfrmMain::SpeedButton95, "SpeedButton95", "translate-ar", 43, "Traduire en arabe"},
        {&TfrmMain::SpeedButton96, "SpeedButton96", "translate-fr", 75, "Traduire en français"},
        {&TfrmMain::SpeedButton97, "SpeedButton97", "translate-en", 108, "Traduire en anglais"},
        {&TfrmMain::SpeedButton98, "SpeedButton98", "translate-es", 141, "Traduire en espagnol"},
        {&TfrmMain::SpeedButton99, "SpeedButton99", "translate-it", 175, "Traduire en italien"},
        {&TfrmMain::SpeedButton100, "SpeedButton100", "translate-de", 208, "Traduire en allemand"},
        {&TfrmMain::SpeedButton101, "SpeedButton101", "translate-tr", 240, "Traduire en turc"},
    };
    for (const Language &l : languages)
        this->*l.button = new LinkButton(Panel4, l.name, {2, l.top, 96, 29}, picture(l.picture),
                                         QString::fromUtf8(l.tip));

    // Link strip: the product logo and the media picture with its three click zones.
    Image5 = new Picture(picture("logo"), Panel3);
    Image5->setObjectName(QStringLiteral("Image5"));
    Image5->setGeometry(49, 0, 328, 64);
    Image6 = new Picture(picture("media"), Panel3);
    Image6->setObjectName(QStringLiteral("Image6"));
    Image6->setGeometry(410, -1, 357, 64);
    SpeedButton107 = new LinkButton(Panel3, "SpeedButton107", {523, 7, 84, 67}); // the newspaper
    SpeedButton106 = new LinkButton(Panel3, "SpeedButton106", {610, 1, 72, 65}); // the radio
    SpeedButton105 = new LinkButton(Panel3, "SpeedButton105", {681, 0, 86, 65}); // the television

    // One handler for the whole series, each control bound to its row.
    const std::pair<QAbstractButton *, int> buttons[] = {
        {SpeedButton93, 1},  {SpeedButton94, 2},  {SpeedButton92, 3},   {SpeedButton103, 4},
        {SpeedButton95, 5},  {SpeedButton96, 6},  {SpeedButton97, 7},   {SpeedButton98, 8},
        {SpeedButton99, 9},  {SpeedButton100, 10}, {SpeedButton101, 11}, {SpeedButton107, 14},
        {SpeedButton106, 15}, {SpeedButton105, 16},
    };
    for (const auto &[button, row] : buttons)
        connect(button, &QAbstractButton::clicked, this, guarded([this, row = row] { LinkClick(row); }));
    const std::pair<Picture *, int> pictures[] = {{Image4, 12}, {Image5, 13}};
    for (const auto &[pic, row] : pictures)
        connect(pic, &Picture::clicked, this, guarded([this, row = row] { LinkClick(row); }));
}

QString TfrmMain::docline() const
{
    const std::u16string whole = Memo1->text().toStdU16String();
    if (qirvan::isBlankText(whole))
        return {}; // the lines are not looked at
    std::vector<std::u16string> lines;
    for (const QString &line : Memo1->displayedLines())
        lines.push_back(line.toStdU16String());
    return QString::fromStdU16String(qirvan::joinDisplayedLines(whole, lines));
}

void TfrmMain::LinkClick(int row)
{
    const qirvan::Link &link = qirvan::link(row);
    std::u16string url;
    switch (link.appended) {
    case qirvan::Appended::RawText:
        url = qirvan::searchUrl(link, Memo1->text().toStdU16String());
        break;
    case qirvan::Appended::DisplayedLines:
        url = qirvan::linkPrefix(link) + docline().toStdU16String();
        break;
    case qirvan::Appended::Nothing:
        url = qirvan::linkPrefix(link);
        break;
    }
    OpenLink(QString::fromStdU16String(url));
}

void TfrmMain::FormCloseQuery(bool &CanClose)
{
    OpenLinkRow(17, 1);
    OpenLinkRow(17, 2);
    (void)CanClose; // the close is always granted
}
