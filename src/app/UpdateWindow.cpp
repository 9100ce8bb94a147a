// SPDX-License-Identifier: GPL-3.0-or-later
#include "UpdateWindow.h"

#include "Fonts.h"

#include "ErrorBox.h"
#include "Picture.h"
#include "Placement.h"
#include "platform/OpenLink.h"

#include <QFrame>
#include <QPlainTextEdit>
#include <QSyntaxHighlighter>

namespace {

// The message, line by line; the second line ends with a vertical tab.
const QString messageLines[] = {
    QStringLiteral("Une NOUVELLE version du Qirvan est "),
    QStringLiteral("disponible sur le site. \u000B"),
    QStringLiteral("Nous Vous Conseillons de mettre \u00E0 jour votre logiciel "),
    QStringLiteral("maintenant. "),
    QStringLiteral(
        "\u062A\u062D\u062F\u064A\u062B \u0627\u0644\u0628\u0631\u0646\u0627\u0645\u062C."), // تحديث البرنامج.
};

// The vertical tab belongs to the message but has no glyph: it stays in the text, unseen.
class HideVerticalTab : public QSyntaxHighlighter {
  public:
    using QSyntaxHighlighter::QSyntaxHighlighter;

  protected:
    void highlightBlock(const QString &text) override
    {
        for (qsizetype i = text.indexOf(u'\u000B'); i >= 0; i = text.indexOf(u'\u000B', i + 1))
            setFormat(int(i), 1, QColor(Qt::transparent));
    }
};

} // namespace

UpdateWindow::UpdateWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Formupdate"));
    setWindowTitle(QStringLiteral("Mise à jour du Qirvan!"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(484, 269);
    setFont(narrowTahomaFont(11));

    panel_ = new QFrame(this);
    panel_->setObjectName(QStringLiteral("Panel1"));
    panel_->setGeometry(0, 0, 484, 198);
    panel_->setAutoFillBackground(true);
    QPalette white = panel_->palette();
    white.setColor(QPalette::Window, Qt::white);
    panel_->setPalette(white);

    logo_ = new Picture(QStringLiteral(":/pictures/logo.svg"), panel_);
    logo_->setObjectName(QStringLiteral("Image2"));
    logo_->setGeometry(112, 1, 289, 56);

    message_ = new QPlainTextEdit(panel_);
    message_->setObjectName(QStringLiteral("Memo1"));
    message_->setGeometry(1, 63, 482, 134);
    message_->setFont(narrowTahomaFont(19));
    QPalette teal = message_->palette();
    teal.setColor(QPalette::Text, QColor(0, 128, 128));
    message_->setPalette(teal);
    message_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    message_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    message_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    new HideVerticalTab(message_->document());
    message_->setPlainText(QStringList(std::begin(messageLines), std::end(messageLines)).join(u'\n'));

    downloadLink_ = new Picture(QStringLiteral(":/pictures/download.svg"), this);
    downloadLink_->setObjectName(QStringLiteral("Image1"));
    downloadLink_->setGeometry(49, 204, 384, 57);
    downloadLink_->setCursor(Qt::PointingHandCursor);
    connect(downloadLink_, &Picture::clicked, this, guarded([this] { openDownloadPage(); }));

    // Centred on the desktop, not over the main window.
    centreOnScreen(this);
}

void UpdateWindow::openDownloadPage()
{
    OpenLinkRow(19);
    close();
}
