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
    frame_ = new QFrame(this);
    frame_->setObjectName(QStringLiteral("Panel1"));
    frame_->setFrameStyle(QFrame::Box | QFrame::Sunken);
    frame_->setGeometry(8, 8, 374, 190);

    logo_ = new Picture(QStringLiteral(":/pictures/logo.svg"), frame_);
    logo_->setObjectName(QStringLiteral("Image2"));
    logo_->setGeometry(11, -3, 350, 86);
    logo_->setCursor(Qt::PointingHandCursor);

    productName_ = makeLabel(frame_, "ProductName", QStringLiteral("Product Name : Qirvan"), {11, 89}, Qt::black);
    version_ = makeLabel(frame_, "Version",
                         QStringLiteral("Version : ") + QString::fromUtf16(qirvan::aboutVersionText.data(),
                                                                           qsizetype(qirvan::aboutVersionText.size())),
                         {11, 113}, Qt::black);

    comments_ = makeLabel(frame_, "Comments",
                          QStringLiteral("Website : http://") + QString::fromUtf8(qirvan::settings::siteHost) + u'/',
                          {11, 156}, QColor(128, 0, 0));
    comments_->setFont(sansSerif(16));
    comments_->setWordWrap(true);
    comments_->setFixedWidth(220);
    comments_->setFixedHeight(comments_->heightForWidth(220));
    comments_->setCursor(Qt::PointingHandCursor);
    comments_->installEventFilter(this);

    keyboardPicture_ = new Picture(QStringLiteral(":/pictures/keyboard-ain.svg"), frame_);
    keyboardPicture_->setObjectName(QStringLiteral("Image1"));
    keyboardPicture_->setGeometry(272, 97, 81, 80);
    keyboardPicture_->setKeepAspectRatio(true);
    keyboardPicture_->setCursor(Qt::PointingHandCursor);

    okButton_ = new QPushButton(QStringLiteral("OK"), this);
    okButton_->setObjectName(QStringLiteral("OKButton"));
    okButton_->setGeometry(159, 204, 75, 25);
    okButton_->setDefault(true);
    okButton_->setFocus(); // Enter and space press it as soon as the window shows
    connect(okButton_, &QPushButton::clicked, this, guarded([this] { done(QDialog::Accepted); }));

    centreOnScreen(this);
}

void AboutWindow::openProductPage()
{
    OpenLinkRow(20);
}

bool AboutWindow::eventFilter(QObject *watched, QEvent *event)
{
    // A label has no click: a left-button release over it is one.
    if (watched == comments_ && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && comments_->rect().contains(mouse->position().toPoint()))
            runGuarded([this] { openProductPage(); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
