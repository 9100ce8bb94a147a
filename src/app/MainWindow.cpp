// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindow.h"

#include "Accessible.h"
#include "ErrorBox.h"
#include "FocusFrame.h"
#include "Fonts.h"
#include "LatinKeys.h"
#include "LayoutConversion.h"
#include "LinkButton.h"
#include "Links.h"
#include "Notice.h"
#include "OnScreenKeys.h"
#include "Picture.h"
#include "Placement.h"
#include "Preferences.h"
#include "Session.h"
#include "SuggestionList.h"
#include "TextArea.h"
#include "WordSuggestions.h"
#include "keyboard/KeyButton.h"
#include "keyboard/KeyboardPicture.h"
#include "platform/OpenLink.h"
#include "qirvan/BuildSettings.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

constexpr int clientWidth = 835;
constexpr int clientHeight = 552;
constexpr int topPanelHeight = 209;
constexpr int toolbarHeight = 41;
constexpr int linkStripHeight = 64;
constexpr int translateColumnWidth = 106;
// What a title bar may take of the screen's height, for the window to fit whole.
constexpr int titleRoom = 32;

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

// A flat picture button: no frame at rest, acts on release. Like every control of the
// window, it takes the focus from the keyboard only, so a click leaves it in the text.
QToolButton *makeFlatButton(QWidget *parent, const char *name, QRect geometry, const QString &picture)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::TabFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setGeometry(geometry);
    button->setIcon(QIcon(picture));
    button->setIconSize(geometry.size() - QSize(4, 4));
    return button;
}

template <typename Button = QPushButton>
Button *makeBitmapButton(QWidget *parent, const char *name, QRect geometry, const QString &caption,
                         const QString &picture)
{
    auto *button = new Button(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setFocusPolicy(Qt::TabFocus);
    button->setGeometry(geometry);
    button->setIcon(QIcon(picture));
    button->setIconSize(QSize(24, 24));
    return button;
}

QString picture(const char *name)
{
    return QStringLiteral(":/pictures/%1.svg").arg(QLatin1String(name));
}

// Runs an action once the window's first frame is on screen: just after the window system
// first shows it, whose handling paints and flushes that frame.
class AfterFirstFrame : public QObject {
  public:
    AfterFirstFrame(QWindow *window, QObject *context, std::function<void()> action)
        : QObject(window), context_(context), action_(std::move(action))
    {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, context_, std::move(action_));
            deleteLater();
        }
        return false;
    }

  private:
    QObject *context_;
    std::function<void()> action_;
};

} // namespace

MainWindow::MainWindow(Session &session, QWidget *parent) : QWidget(parent, Qt::Window), session_(session)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Qirvan "));
    setFont(tahomaFont(11));
    installAccessibility();

    buildPanels();
    buildToolbar();
    buildWebLinks();
    buildOnScreenKeyboard();
    buildTextMenu();
    buildKeyboardPath();

    // A screen too small for the designed size (a small screen, or a large scale) gets
    // the whole window smaller: every control, picture and font in proportion.
    scale_ = fittingScale({clientWidth, clientHeight}, availableScreenArea(), titleRoom);
    applyScale();
    resize(scaled(clientWidth), scaled(clientHeight));
    // Smaller, the keyboard and the search buttons would be cut off.
    setMinimumSize(scaled(clientWidth), scaled(clientHeight));
    centreOnScreen(this, titleRoom);
    startUpdateTimer();
    connect(&session_, &Session::transliterationChanged, this, &MainWindow::showTransliterationState);
    showTransliterationState(session_.transliterating());
}

void MainWindow::buildPanels()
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
    Memo1->setAccessibleName(QStringLiteral("Texte"));
    setFocusProxy(Memo1);
}

void MainWindow::buildToolbar()
{
    SpeedButton102 = makeFlatButton(Panel5, "SpeedButton102", {14, -2, 34, 37}, QStringLiteral(":/pictures/about.svg"));
    SpeedButton102->setToolTip(QStringLiteral("À propos"));
    connect(SpeedButton102, &QToolButton::clicked, this, &MainWindow::aboutRequested);
    SpeedButton104 = makeFlatButton(Panel5, "SpeedButton104", {57, 2, 37, 37}, QStringLiteral(":/pictures/config.svg"));
    SpeedButton104->setToolTip(QStringLiteral("Configuration"));
    connect(SpeedButton104, &QToolButton::clicked, this, &MainWindow::configurationRequested);

    auto *off = makeBitmapButton<SwitchFaceButton>(Panel5, "BtnNotActive", {110, 2, 156, 36},
                                                   QStringLiteral(" Ta3reeb (غير مشغل)"),
                                                   QStringLiteral(":/pictures/mode-off.svg"));
    BtnNotActive = off;
    BtnNotActive->setEnabled(false);
    BtnNotActive->hide();
    auto *on =
        makeBitmapButton<SwitchFaceButton>(Panel5, "BtnActive", {111, 2, 156, 36}, QStringLiteral(" Ta3reeb (مشغل)"),
                                           QStringLiteral(":/pictures/mode-on.svg"));
    // The two faces of one switch: a screen reader sees one toggle, checked or not.
    for (SwitchFaceButton *face : {on, off}) {
        face->setAccessibleName(QStringLiteral("Ta3reeb"));
        markAsSwitchFace(face, face == on);
    }
    BtnActive = on;
    connect(BtnActive, &QPushButton::clicked, this, &MainWindow::switchTransliterationOff);
    BitBtn1 = makeBitmapButton(Panel5, "BitBtn1", {268, -1, 54, 42}, QString(), QStringLiteral(":/pictures/power.svg"));
    BitBtn1->setIconSize(QSize(32, 32));
    BitBtn1->setCursor(Qt::PointingHandCursor);
    BitBtn1->setToolTip(QStringLiteral("Ta3reeb (Ctrl+Espace)"));
    // The switch from the keyboard, wherever the focus is in the window.
    auto *toggle = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Space), this);
    connect(toggle, &QShortcut::activated, this, &MainWindow::toggleTransliteration);
    connect(BitBtn1, &QPushButton::clicked, this, &MainWindow::toggleTransliteration);

    Image4 = new Picture(QStringLiteral(":/pictures/heart.svg"), Panel5);
    Image4->setObjectName(QStringLiteral("Image4"));
    Image4->setGeometry(323, 4, 33, 33);
    Image4->setCursor(Qt::PointingHandCursor);
    markAsLink(Image4, QStringLiteral("Soutenir Qirvan"));
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    const int top = scaled(topPanelHeight), toolbar = scaled(toolbarHeight), strip = scaled(linkStripHeight);
    const int column = scaled(translateColumnWidth);
    const int middle = std::max(0, h - top - strip);
    Panel1->setGeometry(0, 0, w, top);
    Panel5->setGeometry(0, 0, w, toolbar);
    Memo1->setGeometry(0, toolbar, w, top - toolbar);
    Panel3->setGeometry(0, h - strip, w, strip);
    Panel4->setGeometry(0, top, column, middle);
    Panel2->setGeometry(column, top, std::max(0, w - column), middle);
    if (focusFrame_)
        focusFrame_->follow();
}

int MainWindow::scaled(int designed) const
{
    return scale_ == 1 ? designed : qRound(designed * scale_);
}

QRect MainWindow::scaled(const QRect &designed) const
{
    // Edges scaled, not sizes: controls that touch as designed still touch.
    return QRect(
        QPoint(scaled(designed.left()), scaled(designed.top())),
        QPoint(scaled(designed.left() + designed.width()) - 1, scaled(designed.top() + designed.height()) - 1));
}

void MainWindow::applyScale()
{
    if (scale_ == 1)
        return;
    for (QFrame *panel : {Panel5, Panel4, Panel3, Panel2})
        for (QObject *child : panel->children())
            if (auto *w = qobject_cast<QWidget *>(child); w && w != Image1)
                w->setGeometry(scaled(w->geometry()));
    static_cast<KeyboardPicture *>(Image1)->setScale(scale_);
    setFont(tahomaFont(scaled(11)));
    for (QWidget *w : {static_cast<QWidget *>(Memo1), static_cast<QWidget *>(Suggestions)}) {
        QFont f = w->font();
        f.setPixelSize(scaled(f.pixelSize()));
        w->setFont(f);
    }
    for (QToolButton *b : {SpeedButton102, SpeedButton104})
        b->setIconSize(b->size() - QSize(4, 4));
    for (QPushButton *b : {BtnActive, BtnNotActive, BitBtn1})
        b->setIconSize(QSize(scaled(b->iconSize().width()), scaled(b->iconSize().height())));
}

void MainWindow::buildKeyboardPath()
{
    // Every control has a name for screen readers; the tooltips say it where they exist.
    for (QAbstractButton *b : findChildren<QAbstractButton *>())
        if (b->accessibleName().isEmpty() && !b->toolTip().isEmpty())
            b->setAccessibleName(b->toolTip());
    SpeedButton107->setAccessibleName(QStringLiteral("Journaux"));
    SpeedButton106->setAccessibleName(QStringLiteral("Radio"));
    SpeedButton105->setAccessibleName(QStringLiteral("Télévision"));
    const std::pair<QWidget *, const char *> names[] = {{Panel5, "Barre d'outils"},
                                                        {Panel4, "Traduction"},
                                                        {Panel2, "Clavier arabe"},
                                                        {Panel3, "Liens"},
                                                        {Image3, "Rechercher dans"},
                                                        {Image2, "Traduire en"},
                                                        {Image6, "Journaux, radio et télévision"},
                                                        {Image1, "Clavier arabe"}};
    for (const auto &[w, name] : names)
        w->setAccessibleName(QString::fromUtf8(name));
    for (Picture *link : {Image4, Image5})
        link->setFocusPolicy(Qt::TabFocus);

    // Ctrl+Tab goes from the text through the toolbar, the search buttons, the translate
    // column, the keys (row by row, each read from the right as the Arabic keyboard is)
    // and the link strip, then back to the text.
    std::vector<const qirvan::OnScreenKey *> order;
    for (const qirvan::OnScreenKey &k : qirvan::onScreenKeys())
        order.push_back(&k);
    // Keys stacked in one column of a row (the small signs of the last row) go top first.
    const auto column = [](const qirvan::OnScreenKey *k) {
        for (const qirvan::OnScreenKey &other : qirvan::onScreenKeys())
            if (other.row == k->row && std::abs((other.left + other.width / 2) - (k->left + k->width / 2)) <
                                           std::min(other.width, k->width) / 2)
                return other.left + other.width / 2; // the first key of that column
        return k->left + k->width / 2;
    };
    std::stable_sort(order.begin(), order.end(), [&](const qirvan::OnScreenKey *a, const qirvan::OnScreenKey *b) {
        if (a->row != b->row)
            return a->row < b->row;
        if (column(a) != column(b))
            return column(a) > column(b);
        return a->top < b->top;
    });
    std::vector<QWidget *> chain = {Memo1,         SpeedButton102, SpeedButton104, BtnNotActive,  BtnActive,
                                    BitBtn1,       Image4,         SpeedButton103, SpeedButton92, SpeedButton94,
                                    SpeedButton93, SpeedButton95,  SpeedButton96,  SpeedButton97, SpeedButton98,
                                    SpeedButton99, SpeedButton100, SpeedButton101};
    for (const qirvan::OnScreenKey *k : order)
        chain.push_back(keys->button(k->number));
    for (QWidget *w : {static_cast<QWidget *>(Image5), static_cast<QWidget *>(SpeedButton107),
                       static_cast<QWidget *>(SpeedButton106), static_cast<QWidget *>(SpeedButton105)})
        chain.push_back(w);
    for (std::size_t i = 0; i + 1 < chain.size(); ++i)
        setTabOrder(chain[i], chain[i + 1]);
    focusFrame_ = new FocusFrame(this, Memo1);
}

void MainWindow::keyPressEvent(QKeyEvent *event)
{
    // Keys the focused control left alone reach the window.
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && (mods & Qt::ControlModifier) &&
        !(mods & ~(Qt::ControlModifier | Qt::ShiftModifier))) {
        focusNextPrevChild(key == Qt::Key_Tab && !(mods & Qt::ShiftModifier));
        return;
    }
    QWidget *focus = focusWidget();
    if (key == Qt::Key_Escape && mods == Qt::NoModifier && focus != Memo1) {
        Memo1->setFocus(Qt::ShortcutFocusReason);
        return;
    }
    // Enter presses the focused control, as Space does.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && mods == Qt::NoModifier) {
        if (auto *button = qobject_cast<QAbstractButton *>(focus); button && button->isEnabled()) {
            button->click();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void MainWindow::showEvent(QShowEvent *event)
{
    if (!shown_) {
        shown_ = true;
        // Designed at one size: the window manager offers no maximising and no resizing.
        // The panels still follow any size a window manager forces on the window.
        if (QWindow *window = windowHandle()) {
            window->setMinimumSize(size());
            window->setMaximumSize(size());
        }
        setWindowTitle(QStringLiteral("Zozirid gratuit offert par ") + QString::fromUtf8(qirvan::settings::siteHost));
        Memo1->setFocus();
        // The icon is for the window manager and the task bar, not for the window's first
        // frame; drawing its four sizes from the SVG would hold that frame back.
        const auto setIcon = [this] { setWindowIcon(QIcon(QStringLiteral(":/pictures/about.svg"))); };
        if (QWindow *window = windowHandle())
            new AfterFirstFrame(window, this, setIcon);
        else
            setIcon();
    }
    QWidget::showEvent(event);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Every request to close opens the two closing pages; the close is always granted.
    runGuarded([] {
        OpenLinkRow(17, 1);
        OpenLinkRow(17, 2);
    });
    event->accept();
    // The program ends with its main window, whatever other windows are open.
    QCoreApplication::quit();
}

void MainWindow::appendText(const QString &text)
{
    Memo1->appendAtEnd(text);
}

void MainWindow::showTransliterationState(bool on)
{
    BtnActive->setVisible(on);
    BtnNotActive->setVisible(!on);
    if (QAccessible::isActive()) {
        QAccessible::State checked;
        checked.checked = true;
        QAccessibleStateChangeEvent change(on ? BtnActive : BtnNotActive, checked);
        QAccessible::updateAccessibility(&change);
    }
}

void MainWindow::toggleTransliteration()
{
    session_.setTransliterating(!session_.transliterating());
    Memo1->setFocus();
}

void MainWindow::switchTransliterationOff()
{
    session_.setTransliterating(false);
    Memo1->setFocus();
}

void MainWindow::buildOnScreenKeyboard()
{
    // The picture fills the panel inside its bevel, whatever the window's size; the keys,
    // created after it, lie over it at their fixed places.
    auto *picture = new KeyboardPicture(Panel2);
    picture->setObjectName(QStringLiteral("Image1"));
    auto *fill = new QVBoxLayout(Panel2);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(picture);
    Image1 = picture;

    keys = new QButtonGroup(this);
    std::vector<KeyButton *> buttons;
    for (const qirvan::OnScreenKey &key : qirvan::onScreenKeys()) {
        buttons.push_back(new KeyButton(key, Panel2));
        keys->addButton(buttons.back(), key.number);
    }
    connect(keys, &QButtonGroup::idClicked, this, [this](int n) { runGuarded([this, n] { onScreenKeyClicked(n); }); });

    // Each key shows the Latin keys that type it through the current key table, so Ta3reeb
    // is learnt by looking. A right click on the keyboard switches them off and on.
    auto *hintSwitch = new QAction(QStringLiteral("Afficher les touches latines"), Panel2);
    hintSwitch->setObjectName(QStringLiteral("latinKeyHints"));
    hintSwitch->setCheckable(true);
    hintSwitch->setChecked(preference(qirvan::preferences::latinKeyHints));
    Panel2->addAction(hintSwitch);
    Panel2->setContextMenuPolicy(Qt::ActionsContextMenu);
    // A key repaints only when its own hint changes.
    const auto showHints = [this, hintSwitch, buttons] {
        for (KeyButton *button : buttons) {
            QString hint;
            if (hintSwitch->isChecked())
                for (char16_t latin : qirvan::latinKeysFor(session_.keyTable(), button->key().text))
                    hint += QChar(latin);
            button->setLatinHint(hint);
        }
    };
    connect(hintSwitch, &QAction::toggled, this, [showHints](bool on) {
        setPreference(qirvan::preferences::latinKeyHints, on);
        showHints();
    });
    connect(&session_, &Session::cellChanged, this, [showHints](int column, int) {
        if (qirvan::KeyTable::isValueColumn(column)) // labels type nothing
            showHints();
    });
    connect(&session_, &Session::keyTableReplaced, this, showHints);
    showHints();
}

void MainWindow::onScreenKeyClicked(int n)
{
    const auto all = qirvan::onScreenKeys();
    if (n < 1 || n > static_cast<int>(all.size()))
        return;
    const qirvan::OnScreenKey &key = all[static_cast<std::size_t>(n - 1)];
    switch (key.action) {
    case qirvan::KeyAction::Append:
        appendText(QString::fromUtf16(key.text.data(), qsizetype(key.text.size())));
        break;
    // Backspace and return act where the caret is, as the keys of the keyboard do.
    case qirvan::KeyAction::Backspace:
        Memo1->pressKey(Qt::Key_Backspace);
        break;
    case qirvan::KeyAction::Return:
        Memo1->pressKey(Qt::Key_Return);
        break;
    // Undoable, so a slip onto a clear key costs nothing: Ctrl+Z brings the text back.
    case qirvan::KeyAction::Clear:
        Memo1->clearUndoable();
        break;
    case qirvan::KeyAction::SelectAll:
        Memo1->selectAll();
        break;
    }
}

void MainWindow::buildWebLinks()
{
    // Search group, at the right end of the toolbar: read from the right, the magnifier
    // says "search in", then Google, YouTube, Wikipedia and Facebook.
    SpeedButton103 = new LinkButton(Panel5, "SpeedButton103", {515, 0, 43, 41}, picture("search-facebook"),
                                    QStringLiteral("Facebook"));
    SpeedButton92 = new LinkButton(Panel5, "SpeedButton92", {555, 0, 43, 41}, picture("search-wikipedia"),
                                   QStringLiteral("Wikipédia"));
    SpeedButton94 =
        new LinkButton(Panel5, "SpeedButton94", {593, 0, 43, 41}, picture("search-youtube"), QStringLiteral("YouTube"));
    SpeedButton93 =
        new LinkButton(Panel5, "SpeedButton93", {631, 0, 43, 41}, picture("search-google"), QStringLiteral("Google"));
    Image3 = new Picture(picture("search-in"), Panel5);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->setGeometry(678, 4, 152, 33);

    // Translate column: the heading picture under seven language buttons.
    Image2 = new Picture(picture("translate-to"), Panel4);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(0, 0, 106, 279);
    struct Language {
        QAbstractButton *MainWindow::*button;
        const char *name;
        const char *picture;
        int top;
        const char *tip;
    };
    const Language languages[] = {
        {&MainWindow::SpeedButton95, "SpeedButton95", "translate-ar", 43, "Traduire en arabe"},
        {&MainWindow::SpeedButton96, "SpeedButton96", "translate-fr", 75, "Traduire en français"},
        {&MainWindow::SpeedButton97, "SpeedButton97", "translate-en", 108, "Traduire en anglais"},
        {&MainWindow::SpeedButton98, "SpeedButton98", "translate-es", 141, "Traduire en espagnol"},
        {&MainWindow::SpeedButton99, "SpeedButton99", "translate-it", 175, "Traduire en italien"},
        {&MainWindow::SpeedButton100, "SpeedButton100", "translate-de", 208, "Traduire en allemand"},
        {&MainWindow::SpeedButton101, "SpeedButton101", "translate-tr", 240, "Traduire en turc"},
    };
    for (const Language &l : languages)
        this->*l.button =
            new LinkButton(Panel4, l.name, {2, l.top, 96, 29}, picture(l.picture), QString::fromUtf8(l.tip));

    // Link strip: the product logo and the media picture with its three click zones.
    Image5 = new Picture(picture("logo"), Panel3);
    Image5->setObjectName(QStringLiteral("Image5"));
    Image5->setGeometry(49, 0, 328, 64);
    markAsLink(Image5, QStringLiteral("Site de Qirvan"));
    Image6 = new Picture(picture("media"), Panel3);
    Image6->setObjectName(QStringLiteral("Image6"));
    Image6->setGeometry(410, -1, 357, 64);
    SpeedButton107 = new LinkButton(Panel3, "SpeedButton107", {523, 7, 84, 67}); // the newspaper
    SpeedButton106 = new LinkButton(Panel3, "SpeedButton106", {610, 1, 72, 65}); // the radio
    SpeedButton105 = new LinkButton(Panel3, "SpeedButton105", {681, 0, 86, 65}); // the television

    // One handler for the whole series, each control bound to its row.
    const std::pair<QAbstractButton *, int> buttons[] = {
        {SpeedButton93, 1},   {SpeedButton94, 2},   {SpeedButton92, 3},   {SpeedButton103, 4},  {SpeedButton95, 5},
        {SpeedButton96, 6},   {SpeedButton97, 7},   {SpeedButton98, 8},   {SpeedButton99, 9},   {SpeedButton100, 10},
        {SpeedButton101, 11}, {SpeedButton107, 14}, {SpeedButton106, 15}, {SpeedButton105, 16},
    };
    for (const auto &[button, row] : buttons)
        connect(button, &QAbstractButton::clicked, this, guarded([this, row = row] { openLink(row); }));
    const std::pair<Picture *, int> pictures[] = {{Image4, 12}, {Image5, 13}};
    for (const auto &[pic, row] : pictures)
        connect(pic, &Picture::clicked, this, guarded([this, row = row] { openLink(row); }));
}

void MainWindow::appendDisplayedLines(qirvan::UrlBuilder &url) const
{
    // A blank text sends nothing; otherwise lines are laid out only as far as the URL has
    // room for them.
    if (!qirvan::isBlankText(Memo1->text().toStdU16String()))
        Memo1->visitDisplayedLines([&url](const QString &line) { return url.appendLine(line.toStdU16String()); });
}

QString MainWindow::encodedDisplayedLines() const
{
    qirvan::UrlBuilder lines(u"");
    appendDisplayedLines(lines);
    return QString::fromStdU16String(lines.url());
}

void MainWindow::openLink(int row)
{
    const qirvan::Link &link = qirvan::link(row);
    qirvan::UrlBuilder url(link);
    switch (link.appended) {
    case qirvan::Appended::RawText:
        url.append(Memo1->text().toStdU16String());
        break;
    case qirvan::Appended::DisplayedLines:
        appendDisplayedLines(url);
        break;
    case qirvan::Appended::Nothing:
        break;
    }
    OpenLink(QString::fromStdU16String(url.url()));
}

void MainWindow::buildTextMenu()
{
    // The list lies over the window, above every panel, next to the word being typed.
    Suggestions = new SuggestionList(this);
    QFont face = Memo1->font();
    face.setPixelSize(20);
    Suggestions->setFont(face);
    suggestions_ = new WordSuggestions(session_, Memo1, Suggestions, learnedWordsFile(), this);
    // Said over the text (once a run): the words go on being learned for this run.
    auto *notice = new Notice(Memo1, this);
    connect(suggestions_, &WordSuggestions::choicesNotKept, notice, [notice](const QString &why) {
        notice->showMessage(QStringLiteral("Vos choix de mots n'ont pas pu être enregistrés : %1").arg(why));
    });
    suggestions_->setEnabled(preference(qirvan::preferences::wordSuggestions));

    auto *suggest = new QAction(QStringLiteral("Suggestions de mots"), this);
    suggest->setCheckable(true);
    suggest->setChecked(suggestions_->isEnabled());
    connect(suggest, &QAction::toggled, this, [this](bool on) {
        suggestions_->setEnabled(on);
        setPreference(qirvan::preferences::wordSuggestions, on);
    });
    // Off by default: the letters typed stay as they are until a word is picked.
    auto *spaceTakes = new QAction(QStringLiteral("Espace choisit le premier mot"), this);
    spaceTakes->setObjectName(QStringLiteral("spaceTakesFirstWord"));
    spaceTakes->setCheckable(true);
    spaceTakes->setChecked(preference(qirvan::preferences::spaceTakesFirstWord));
    suggestions_->setSpaceTakesFirst(spaceTakes->isChecked());
    connect(spaceTakes, &QAction::toggled, this, [this](bool on) {
        suggestions_->setSpaceTakesFirst(on);
        setPreference(qirvan::preferences::spaceTakesFirstWord, on);
    });
    auto convert = [this](const QString &caption, std::u16string (*table)(std::u16string_view)) {
        auto *action = new QAction(caption, this);
        connect(action, &QAction::triggered, this, [this, table] {
            Memo1->convertSelectionOrAll(
                [table](const QString &text) { return QString::fromStdU16String(table(text.toStdU16String())); });
        });
        return action;
    };
    // Chat messages written in Latin letters, pasted: each word becomes its first suggestion.
    auto *arabizi = new QAction(QStringLiteral("Convertir : arabizi \u2192 arabe"), this);
    connect(arabizi, &QAction::triggered, this, [this] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        Memo1->convertSelectionOrAll([this](const QString &text) { return suggestions_->convertArabizi(text); });
        QApplication::restoreOverrideCursor();
    });
    Memo1->setContextActions(
        {suggest, spaceTakes, arabizi,
         convert(QStringLiteral("Convertir : clavier latin \u2192 arabe"), &qirvan::latinLayoutToArabic),
         convert(QStringLiteral("Convertir : clavier arabe \u2192 latin"), &qirvan::arabicLayoutToLatin)});
}

void MainWindow::startUpdateTimer()
{
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(3000);
    Timer1->setSingleShot(true); // one tick, one check
    connect(Timer1, &QTimer::timeout, this, &MainWindow::updateCheckDue);
    Timer1->start();
}
