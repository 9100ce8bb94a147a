// SPDX-License-Identifier: GPL-3.0-or-later
#include "AboutWindow.h"

#include "Fonts.h"

#include "ErrorBox.h"
#include "Picture.h"
#include "Placement.h"
#include "Version.h"
#include "platform/OpenLink.h"
#include "qirvan/BuildSettings.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {

// Where the narrow system font is missing, a condensed face keeps the website on one line.
QFont sansSerif(int pixels)
{
    return fontOf({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                   QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")},
                  pixels);
}

QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, QPoint place, const QColor &colour)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
    label->move(place);
    label->adjustSize();
    return label;
}

} // namespace

AboutWindow::AboutWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(390, 253);
    setFont(sansSerif(11));

    // A lowered outer and a raised inner bevel: an etched frame.
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Panel1->setGeometry(8, 8, 374, 190);

    Image2 = new Picture(QStringLiteral(":/pictures/logo.svg"), Panel1);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(11, -3, 350, 86);
    Image2->setCursor(Qt::PointingHandCursor);

    ProductName = makeLabel(Panel1, "ProductName", QStringLiteral("Product Name : Qirvan"), {11, 89}, Qt::black);
    Version = makeLabel(Panel1, "Version",
                        QStringLiteral("Version : ") + QString::fromUtf16(qirvan::aboutVersionText.data(),
                                                                          qsizetype(qirvan::aboutVersionText.size())),
                        {11, 113}, Qt::black);

    Comments = makeLabel(Panel1, "Comments",
                         QStringLiteral("Website : http://") + QString::fromUtf8(qirvan::settings::siteHost) + u'/',
                         {11, 156}, QColor(128, 0, 0));
    Comments->setFont(sansSerif(16));
    Comments->setWordWrap(true);
    Comments->setFixedWidth(220);
    Comments->setFixedHeight(Comments->heightForWidth(220));
    Comments->setCursor(Qt::PointingHandCursor);
    Comments->installEventFilter(this);

    Image1 = new Picture(QStringLiteral(":/pictures/keyboard-ain.svg"), Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(272, 97, 81, 80);
    Image1->setKeepAspectRatio(true);
    Image1->setCursor(Qt::PointingHandCursor);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(159, 204, 75, 25);
    OKButton->setDefault(true);
    OKButton->setFocus(); // Enter and space press it as soon as the window shows
    connect(OKButton, &QPushButton::clicked, this, guarded([this] { done(QDialog::Accepted); }));

    centreOnScreen(this);
}

void AboutWindow::openProductPage()
{
    OpenLinkRow(20);
}

bool AboutWindow::eventFilter(QObject *watched, QEvent *event)
{
    // A label has no click: a left-button release over it is one.
    if (watched == Comments && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && Comments->rect().contains(mouse->position().toPoint()))
            runGuarded([this] { openProductPage(); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
