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

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, 484, 198);
    Panel1->setAutoFillBackground(true);
    QPalette white = Panel1->palette();
    white.setColor(QPalette::Window, Qt::white);
    Panel1->setPalette(white);

    Image2 = new Picture(QStringLiteral(":/pictures/logo.svg"), Panel1);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(112, 1, 289, 56);

    Memo1 = new QPlainTextEdit(Panel1);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(1, 63, 482, 134);
    Memo1->setFont(narrowTahomaFont(19));
    QPalette teal = Memo1->palette();
    teal.setColor(QPalette::Text, QColor(0, 128, 128));
    Memo1->setPalette(teal);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    new HideVerticalTab(Memo1->document());
    Memo1->setPlainText(QStringList(std::begin(messageLines), std::end(messageLines)).join(u'\n'));

    Image1 = new Picture(QStringLiteral(":/pictures/download.svg"), this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(49, 204, 384, 57);
    Image1->setCursor(Qt::PointingHandCursor);
    connect(Image1, &Picture::clicked, this, guarded([this] { openDownloadPage(); }));

    // Centred on the desktop, not over the main window.
    centreOnScreen(this);
}

void UpdateWindow::openDownloadPage()
{
    OpenLinkRow(19);
    close();
}
