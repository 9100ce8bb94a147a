#include "VirtualKeyboar.h"

#include "About.h"
#include "Fonts.h"
#include "KeyTable.h"
#include "LastLetterRule.h"
#include "Picture.h"
#include "TextArea.h"
#include "platform/ErrorBox.h"
#include "qirvan/BuildSettings.h"
#include "unitconfig.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>

bool Ta3reebActive = false;
TfrmMain *frmMain = nullptr;

namespace {

constexpr int clientWidth = 835;
constexpr int clientHeight = 552;
constexpr int topPanelHeight = 209;
constexpr int toolbarHeight = 41;
constexpr int linkStripHeight = 64;
constexpr int translateColumnWidth = 106;

QFrame *makePanel(QWidget *parent, const char *name, const QColor &colour, bool raised)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(name));
    if (raised) {
        panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        panel->setLineWidth(1);
    }
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, colour);
    panel->setPalette(pal);
    return panel;
}

// A flat picture button: no frame at rest, never takes the focus, acts on release.
QToolButton *makeFlatButton(QWidget *parent, const char *name, QRect geometry, const QString &picture)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setGeometry(geometry);
    button->setIcon(QIcon(picture));
    button->setIconSize(geometry.size() - QSize(4, 4));
    return button;
}

QPushButton *makeBitmapButton(QWidget *parent, const char *name, QRect geometry, const QString &caption,
                              const QString &picture)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(geometry);
    button->setIcon(QIcon(picture));
    button->setIconSize(QSize(24, 24));
    return button;
}

} // namespace

TfrmMain::TfrmMain(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Qirvan "));
    setWindowIcon(QIcon(QStringLiteral(":/pictures/about.svg")));
    setFont(tahomaFont(11));

    buildPanels();
    buildToolbar();
    buildWebLinks();
    buildOnScreenKeyboard();

    resize(clientWidth, clientHeight);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen->availableGeometry()));
    FormCreate();
}

void TfrmMain::buildPanels()
{
    const QColor buttonFace = palette().color(QPalette::Button);
    Panel1 = makePanel(this, "Panel1", buttonFace, false);
    Panel5 = makePanel(Panel1, "Panel5", buttonFace, true);
    Panel3 = makePanel(this, "Panel3", Qt::white, false);
    Panel3->setCursor(Qt::PointingHandCursor);
    Panel4 = makePanel(this, "Panel4", Qt::black, false);
    Panel2 = makePanel(this, "Panel2", QColor(80, 98, 226), true);
    // The keys keep their places whatever the application's direction.
    Panel2->setLayoutDirection(Qt::LeftToRight);

    Memo1 = new TextArea(Panel1);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    // A naskh face for the text itself: the most legible Arabic at this size.
    Memo1->setFont(fontOf({QStringLiteral("Noto Naskh Arabic UI"), QStringLiteral("Tahoma"),
                           QStringLiteral("Noto Sans Arabic UI"), QStringLiteral("DejaVu Sans")},
                          21));
    Memo1->setKeyPressHook([this](char16_t &key) { runGuarded([&] { Memo1KeyPress(key); }); });
    setFocusProxy(Memo1);
}

void TfrmMain::buildToolbar()
{
    SpeedButton102 = makeFlatButton(Panel5, "SpeedButton102", {14, -2, 34, 37}, QStringLiteral(":/pictures/about.svg"));
    SpeedButton102->setToolTip(QStringLiteral("À propos"));
    connect(SpeedButton102, &QToolButton::clicked, this, guarded([this] { SpeedButton102Click(); }));
    SpeedButton104 = makeFlatButton(Panel5, "SpeedButton104", {57, 2, 37, 37}, QStringLiteral(":/pictures/config.svg"));
    SpeedButton104->setToolTip(QStringLiteral("Configuration"));
    connect(SpeedButton104, &QToolButton::clicked, this, guarded([this] { SpeedButton104Click(); }));

    BtnNotActive = makeBitmapButton(Panel5, "BtnNotActive", {110, 2, 156, 36},
                                    QStringLiteral(" Ta3reeb (غير مشغل)"), QStringLiteral(":/pictures/mode-off.svg"));
    BtnNotActive->setEnabled(false);
    BtnNotActive->hide();
    BtnActive = makeBitmapButton(Panel5, "BtnActive", {111, 2, 156, 36}, QStringLiteral(" Ta3reeb (مشغل)"),
                                 QStringLiteral(":/pictures/mode-on.svg"));
    connect(BtnActive, &QPushButton::clicked, this, guarded([this] { BtnActiveClick(); }));
    BitBtn1 = makeBitmapButton(Panel5, "BitBtn1", {268, -1, 54, 42}, QString(), QStringLiteral(":/pictures/power.svg"));
    BitBtn1->setIconSize(QSize(32, 32));
    BitBtn1->setCursor(Qt::PointingHandCursor);
    BitBtn1->setToolTip(QStringLiteral("Ta3reeb"));
    connect(BitBtn1, &QPushButton::clicked, this, guarded([this] { BitBtn1Click(); }));

    Image4 = new Picture(QStringLiteral(":/pictures/heart.svg"), Panel5);
    Image4->setObjectName(QStringLiteral("Image4"));
    Image4->setGeometry(323, 4, 33, 33);
    Image4->setCursor(Qt::PointingHandCursor);
}

void TfrmMain::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    const int middle = std::max(0, h - topPanelHeight - linkStripHeight);
    Panel1->setGeometry(0, 0, w, topPanelHeight);
    Panel5->setGeometry(0, 0, w, toolbarHeight);
    Memo1->setGeometry(0, toolbarHeight, w, topPanelHeight - toolbarHeight);
    Panel3->setGeometry(0, h - linkStripHeight, w, linkStripHeight);
    Panel4->setGeometry(0, topPanelHeight, translateColumnWidth, middle);
    Panel2->setGeometry(translateColumnWidth, topPanelHeight, std::max(0, w - translateColumnWidth), middle);
}

void TfrmMain::FormCreate()
{
    Ta3reebActive = true;
    createTimer1();
}

void TfrmMain::FormShow()
{
    setWindowTitle(QStringLiteral("Zozirid gratuit offert par ") + QString::fromUtf8(qirvan::settings::siteHost));
}

void TfrmMain::showEvent(QShowEvent *event)
{
    if (!shown_) {
        shown_ = true;
        FormShow();
        Memo1->setFocus();
    }
    QWidget::showEvent(event);
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    bool CanClose = true;
    runGuarded([&] { FormCloseQuery(CanClose); });
    event->accept();
    // The program ends with its main window, whatever other windows are open.
    QCoreApplication::quit();
}

void TfrmMain::AddLetter(const QString &varchar) { Memo1->appendAtEnd(varchar); }

char16_t TfrmMain::ChangeKeyToArabe(char16_t Key) const
{
    return qirvan::lookupKey(Formconfig->KeyTable, Key);
}

void TfrmMain::ChangeLastKey()
{
    const char16_t last = Memo1->lastCodeUnit();
    if (last == 0)
        return;
    if (const auto replacement = qirvan::lastLetterReplacement(last))
        Memo1->replaceLastCodeUnit(QString::fromUtf16(replacement->data(), replacement->size()));
    else
        AddLetter(QString()); // the text stays, the caret and the view still go to the end
}

void TfrmMain::Memo1KeyPress(char16_t &Key)
{
    if (!Ta3reebActive)
        return;
    Key = ChangeKeyToArabe(Key);
    if (Key == u'\'') {
        Key = 0;
        ChangeLastKey();
    }
}

void TfrmMain::updateModeButtons()
{
    BtnActive->setVisible(Ta3reebActive);
    BtnNotActive->setVisible(!Ta3reebActive);
    Memo1->setFocus();
}

void TfrmMain::BitBtn1Click()
{
    Ta3reebActive = !Ta3reebActive;
    updateModeButtons();
}

void TfrmMain::BtnActiveClick()
{
    Ta3reebActive = false;
    updateModeButtons();
}

void TfrmMain::SpeedButton102Click() { AboutBox->exec(); }

void TfrmMain::SpeedButton104Click()
{
    Formconfig->show();
    Formconfig->raise();
    Formconfig->activateWindow();
}
