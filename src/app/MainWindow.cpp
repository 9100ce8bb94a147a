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
#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <iterator>
#include <tuple>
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
    // The list is above every other child from the start: raised only as it first shows,
    // it would move in the window's children, which screen readers are not told of.
    suggestionList_->raise();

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
    topPanel_ = makePanel(this, "Panel1", buttonFace, false);
    toolbar_ = makePanel(topPanel_, "Panel5", buttonFace, true);
    linkStrip_ = makePanel(this, "Panel3", Qt::white, false);
    linkStrip_->setCursor(Qt::PointingHandCursor);
    translateColumn_ = makePanel(this, "Panel4", Qt::black, false);
    keyboardPanel_ = makePanel(this, "Panel2", QColor(80, 98, 226), true);
    // The keys keep their places whatever the application's direction.
    keyboardPanel_->setLayoutDirection(Qt::LeftToRight);

    textArea_ = new TextArea(topPanel_);
    textArea_->setObjectName(QStringLiteral("Memo1"));
    // A naskh face for the text itself: the most legible Arabic at this size.
    textArea_->setFont(fontOf({QStringLiteral("Noto Naskh Arabic UI"), QStringLiteral("Tahoma"),
                               QStringLiteral("Noto Sans Arabic UI"), QStringLiteral("DejaVu Sans")},
                              21));
    textArea_->setAccessibleName(QStringLiteral("Texte"));
    setFocusProxy(textArea_);
}

void MainWindow::buildToolbar()
{
    aboutButton_ = makeFlatButton(toolbar_, "SpeedButton102", {14, -2, 34, 37}, QStringLiteral(":/pictures/about.svg"));
    aboutButton_->setToolTip(QStringLiteral("À propos"));
    connect(aboutButton_, &QToolButton::clicked, this, &MainWindow::aboutRequested);
    configButton_ =
        makeFlatButton(toolbar_, "SpeedButton104", {57, 2, 37, 37}, QStringLiteral(":/pictures/config.svg"));
    configButton_->setToolTip(QStringLiteral("Configuration"));
    connect(configButton_, &QToolButton::clicked, this, &MainWindow::configurationRequested);

    auto *off = makeBitmapButton<SwitchFaceButton>(toolbar_, "BtnNotActive", {110, 2, 156, 36},
                                                   QStringLiteral(" Ta3reeb (غير مشغل)"),
                                                   QStringLiteral(":/pictures/mode-off.svg"));
    switchOffFace_ = off;
    switchOffFace_->setEnabled(false);
    switchOffFace_->hide();
    auto *on =
        makeBitmapButton<SwitchFaceButton>(toolbar_, "BtnActive", {111, 2, 156, 36}, QStringLiteral(" Ta3reeb (مشغل)"),
                                           QStringLiteral(":/pictures/mode-on.svg"));
    // The two faces of one switch: a screen reader sees one toggle, checked or not.
    for (SwitchFaceButton *face : {on, off}) {
        face->setAccessibleName(QStringLiteral("Ta3reeb"));
        markAsSwitchFace(face, face == on);
    }
    switchOnFace_ = on;
    connect(switchOnFace_, &QPushButton::clicked, this, &MainWindow::switchTransliterationOff);
    powerButton_ =
        makeBitmapButton(toolbar_, "BitBtn1", {268, -1, 54, 42}, QString(), QStringLiteral(":/pictures/power.svg"));
    powerButton_->setIconSize(QSize(32, 32));
    powerButton_->setCursor(Qt::PointingHandCursor);
    powerButton_->setToolTip(QStringLiteral("Ta3reeb (Ctrl+Espace)"));
    // The switch from the keyboard, wherever the focus is in the window.
    auto *toggle = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Space), this);
    connect(toggle, &QShortcut::activated, this, &MainWindow::toggleTransliteration);
    connect(powerButton_, &QPushButton::clicked, this, &MainWindow::toggleTransliteration);

    supportLink_ = new Picture(QStringLiteral(":/pictures/heart.svg"), toolbar_);
    supportLink_->setObjectName(QStringLiteral("Image4"));
    supportLink_->setGeometry(323, 4, 33, 33);
    supportLink_->setCursor(Qt::PointingHandCursor);
    markAsLink(supportLink_, QStringLiteral("Soutenir Qirvan"));
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    const int top = scaled(topPanelHeight), toolbar = scaled(toolbarHeight), strip = scaled(linkStripHeight);
    const int column = scaled(translateColumnWidth);
    const int middle = std::max(0, h - top - strip);
    topPanel_->setGeometry(0, 0, w, top);
    toolbar_->setGeometry(0, 0, w, toolbar);
    textArea_->setGeometry(0, toolbar, w, top - toolbar);
    linkStrip_->setGeometry(0, h - strip, w, strip);
    translateColumn_->setGeometry(0, top, column, middle);
    keyboardPanel_->setGeometry(column, top, std::max(0, w - column), middle);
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
    for (QFrame *panel : {toolbar_, translateColumn_, linkStrip_, keyboardPanel_})
        for (QObject *child : panel->children())
            if (auto *w = qobject_cast<QWidget *>(child); w && w != keyboardPicture_)
                w->setGeometry(scaled(w->geometry()));
    keyboardPicture_->setScale(scale_);
    setFont(tahomaFont(scaled(11)));
    for (QWidget *w : {static_cast<QWidget *>(textArea_), static_cast<QWidget *>(suggestionList_)}) {
        QFont f = w->font();
        f.setPixelSize(scaled(f.pixelSize()));
        w->setFont(f);
    }
    for (QToolButton *b : {aboutButton_, configButton_})
        b->setIconSize(b->size() - QSize(4, 4));
    for (QPushButton *b : {switchOnFace_, switchOffFace_, powerButton_})
        b->setIconSize(QSize(scaled(b->iconSize().width()), scaled(b->iconSize().height())));
}

void MainWindow::buildKeyboardPath()
{
    // Every control has a name for screen readers; the tooltips say it where they exist.
    for (QAbstractButton *b : findChildren<QAbstractButton *>())
        if (b->accessibleName().isEmpty() && !b->toolTip().isEmpty())
            b->setAccessibleName(b->toolTip());
    newspaperZone_->setAccessibleName(QStringLiteral("Journaux"));
    radioZone_->setAccessibleName(QStringLiteral("Radio"));
    televisionZone_->setAccessibleName(QStringLiteral("Télévision"));
    // A name of its own: the switch beside it, which it also works, is "Ta3reeb".
    powerButton_->setAccessibleName(QStringLiteral("Activer ou désactiver Ta3reeb (Ctrl+Espace)"));
    const std::pair<QWidget *, const char *> names[] = {{toolbar_, "Barre d'outils"},
                                                        {translateColumn_, "Traduction"},
                                                        {keyboardPanel_, "Clavier arabe"},
                                                        {linkStrip_, "Liens"},
                                                        {searchHeading_, "Rechercher dans"},
                                                        {translateHeading_, "Traduire en"},
                                                        {mediaPicture_, "Journaux, radio et télévision"},
                                                        {keyboardPicture_, "Clavier arabe"}};
    for (const auto &[w, name] : names)
        w->setAccessibleName(QString::fromUtf8(name));
    for (Picture *link : {supportLink_, logoLink_})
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
    std::vector<QWidget *> chain = {textArea_,        aboutButton_,   configButton_, switchOffFace_,
                                    switchOnFace_,    powerButton_,   supportLink_,  facebookSearch_,
                                    wikipediaSearch_, youTubeSearch_, googleSearch_};
    chain.insert(chain.end(), translateButtons_.begin(), translateButtons_.end());
    for (const qirvan::OnScreenKey *k : order)
        chain.push_back(keyButtons_->button(k->number));
    for (QWidget *w : {static_cast<QWidget *>(logoLink_), static_cast<QWidget *>(newspaperZone_),
                       static_cast<QWidget *>(radioZone_), static_cast<QWidget *>(televisionZone_)})
        chain.push_back(w);
    for (std::size_t i = 0; i + 1 < chain.size(); ++i)
        setTabOrder(chain[i], chain[i + 1]);
    focusFrame_ = new FocusFrame(this, textArea_);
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
    if (key == Qt::Key_Escape && mods == Qt::NoModifier && focus != textArea_) {
        textArea_->setFocus(Qt::ShortcutFocusReason);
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
        textArea_->setFocus();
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
    textArea_->appendAtEnd(text);
}

void MainWindow::showTransliterationState(bool on)
{
    switchOnFace_->setVisible(on);
    switchOffFace_->setVisible(!on);
    if (QAccessible::isActive()) {
        QAccessible::State checked;
        checked.checked = true;
        QAccessibleStateChangeEvent change(on ? switchOnFace_ : switchOffFace_, checked);
        QAccessible::updateAccessibility(&change);
    }
}

void MainWindow::toggleTransliteration()
{
    session_.setTransliterating(!session_.transliterating());
    textArea_->setFocus();
}

void MainWindow::switchTransliterationOff()
{
    session_.setTransliterating(false);
    textArea_->setFocus();
}

void MainWindow::buildOnScreenKeyboard()
{
    // The picture fills the panel inside its bevel, whatever the window's size; the keys,
    // created after it, lie over it at their fixed places.
    auto *picture = new KeyboardPicture(keyboardPanel_);
    picture->setObjectName(QStringLiteral("Image1"));
    auto *fill = new QVBoxLayout(keyboardPanel_);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(picture);
    keyboardPicture_ = picture;

    keyButtons_ = new QButtonGroup(this);
    std::vector<KeyButton *> buttons;
    for (const qirvan::OnScreenKey &key : qirvan::onScreenKeys()) {
        buttons.push_back(new KeyButton(key, keyboardPanel_));
        keyButtons_->addButton(buttons.back(), key.number);
    }
    connect(keyButtons_, &QButtonGroup::idClicked, this,
            [this](int n) { runGuarded([this, n] { onScreenKeyClicked(n); }); });

    // Each key shows the Latin keys that type it through the current key table, so Ta3reeb
    // is learnt by looking. A right click on the keyboard switches them off and on.
    auto *hintSwitch = new QAction(QStringLiteral("Afficher les touches latines"), keyboardPanel_);
    hintSwitch->setObjectName(QStringLiteral("latinKeyHints"));
    hintSwitch->setCheckable(true);
    hintSwitch->setChecked(preference(qirvan::preferences::latinKeyHints));
    keyboardPanel_->addAction(hintSwitch);
    keyboardPanel_->setContextMenuPolicy(Qt::ActionsContextMenu);
    // A key repaints only when its own hint changes.
    // Screen readers hear them after the key's name, shown or not.
    const auto showHints = [this, hintSwitch, buttons] {
        for (KeyButton *button : buttons) {
            QString latin;
            for (char16_t k : qirvan::latinKeysFor(session_.keyTable(), button->key().text))
                latin += QChar(k);
            button->setLatinHint(hintSwitch->isChecked() ? latin : QString());
            const QString name = keyAccessibleName(
                QString::fromUtf16(button->key().name.data(), qsizetype(button->key().name.size())), latin);
            if (button->accessibleName() != name)
                button->setAccessibleName(name);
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
    // A word being typed ends as a space would end it, before the key types.
    if (key.action == qirvan::KeyAction::Append || key.action == qirvan::KeyAction::Return)
        textArea_->endWordAsSpace();
    switch (key.action) {
    case qirvan::KeyAction::Append:
        appendText(QString::fromUtf16(key.text.data(), qsizetype(key.text.size())));
        break;
    // Backspace and return act where the caret is, as the keys of the keyboard do.
    case qirvan::KeyAction::Backspace:
        textArea_->pressKey(Qt::Key_Backspace);
        break;
    case qirvan::KeyAction::Return:
        textArea_->pressKey(Qt::Key_Return);
        break;
    // Undoable, so a slip onto a clear key costs nothing: Ctrl+Z brings the text back.
    case qirvan::KeyAction::Clear:
        textArea_->clearUndoable();
        break;
    case qirvan::KeyAction::SelectAll:
        textArea_->selectAll();
        break;
    }
}

void MainWindow::buildWebLinks()
{
    // Search group, at the right end of the toolbar: read from the right, the magnifier
    // says "search in", then Google, YouTube, Wikipedia and Facebook.
    facebookSearch_ = new LinkButton(toolbar_, "SpeedButton103", {515, 0, 43, 41}, picture("search-facebook"),
                                     QStringLiteral("Facebook"));
    wikipediaSearch_ = new LinkButton(toolbar_, "SpeedButton92", {555, 0, 43, 41}, picture("search-wikipedia"),
                                      QStringLiteral("Wikipédia"));
    youTubeSearch_ = new LinkButton(toolbar_, "SpeedButton94", {593, 0, 43, 41}, picture("search-youtube"),
                                    QStringLiteral("YouTube"));
    googleSearch_ =
        new LinkButton(toolbar_, "SpeedButton93", {631, 0, 43, 41}, picture("search-google"), QStringLiteral("Google"));
    searchHeading_ = new Picture(picture("search-in"), toolbar_);
    searchHeading_->setObjectName(QStringLiteral("Image3"));
    searchHeading_->setGeometry(678, 4, 152, 33);

    // Translate column: the heading picture under seven language buttons.
    translateHeading_ = new Picture(picture("translate-to"), translateColumn_);
    translateHeading_->setObjectName(QStringLiteral("Image2"));
    translateHeading_->setGeometry(0, 0, 106, 279);
    struct Language {
        const char *name;
        const char *picture;
        int top;
        const char *tip;
    };
    // In the order of translateButtons_, and of their link rows (5 to 11).
    const Language languages[] = {
        {"SpeedButton95", "translate-ar", 43, "Traduire en arabe"},
        {"SpeedButton96", "translate-fr", 75, "Traduire en français"},
        {"SpeedButton97", "translate-en", 108, "Traduire en anglais"},
        {"SpeedButton98", "translate-es", 141, "Traduire en espagnol"},
        {"SpeedButton99", "translate-it", 175, "Traduire en italien"},
        {"SpeedButton100", "translate-de", 208, "Traduire en allemand"},
        {"SpeedButton101", "translate-tr", 240, "Traduire en turc"},
    };
    static_assert(std::size(languages) == std::tuple_size_v<decltype(translateButtons_)>);
    for (std::size_t i = 0; i < std::size(languages); ++i) {
        const Language &l = languages[i];
        translateButtons_[i] =
            new LinkButton(translateColumn_, l.name, {2, l.top, 96, 29}, picture(l.picture), QString::fromUtf8(l.tip));
    }

    // Link strip: the product logo and the media picture with its three click zones.
    logoLink_ = new Picture(picture("logo"), linkStrip_);
    logoLink_->setObjectName(QStringLiteral("Image5"));
    logoLink_->setGeometry(49, 0, 328, 64);
    markAsLink(logoLink_, QStringLiteral("Site de Qirvan"));
    mediaPicture_ = new Picture(picture("media"), linkStrip_);
    mediaPicture_->setObjectName(QStringLiteral("Image6"));
    mediaPicture_->setGeometry(410, -1, 357, 64);
    newspaperZone_ = new LinkButton(linkStrip_, "SpeedButton107", {523, 7, 84, 67});  // the newspaper
    radioZone_ = new LinkButton(linkStrip_, "SpeedButton106", {610, 1, 72, 65});      // the radio
    televisionZone_ = new LinkButton(linkStrip_, "SpeedButton105", {681, 0, 86, 65}); // the television

    // One handler for the whole series, each control bound to its row.
    std::vector<std::pair<QAbstractButton *, int>> buttons = {
        {googleSearch_, 1},   {youTubeSearch_, 2}, {wikipediaSearch_, 3}, {facebookSearch_, 4},
        {newspaperZone_, 14}, {radioZone_, 15},    {televisionZone_, 16},
    };
    for (std::size_t i = 0; i < translateButtons_.size(); ++i)
        buttons.emplace_back(translateButtons_[i], 5 + int(i));
    for (const auto &[button, row] : buttons)
        connect(button, &QAbstractButton::clicked, this, guarded([this, row = row] { openLink(row); }));
    const std::pair<Picture *, int> pictures[] = {{supportLink_, 12}, {logoLink_, 13}};
    for (const auto &[pic, row] : pictures)
        connect(pic, &Picture::clicked, this, guarded([this, row = row] { openLink(row); }));
}

void MainWindow::appendDisplayedLines(qirvan::UrlBuilder &url) const
{
    // A blank text sends nothing; otherwise lines are laid out only as far as the URL has
    // room for them.
    if (!qirvan::isBlankText(textArea_->text().toStdU16String()))
        textArea_->visitDisplayedLines([&url](const QString &line) { return url.appendLine(line.toStdU16String()); });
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
        url.append(textArea_->text().toStdU16String());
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
    suggestionList_ = new SuggestionList(this);
    QFont face = textArea_->font();
    face.setPixelSize(20);
    suggestionList_->setFont(face);
    suggestions_ = new WordSuggestions(session_, textArea_, suggestionList_, learnedWordsFile(), this);
    // Said over the text (once a run): the words go on being learned for this run.
    auto *notice = new Notice(textArea_, this);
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
    suggestionList_->setSpaceTakesFirst(spaceTakes->isChecked());
    connect(spaceTakes, &QAction::toggled, this, [this](bool on) {
        suggestions_->setSpaceTakesFirst(on);
        suggestionList_->setSpaceTakesFirst(on);
        setPreference(qirvan::preferences::spaceTakesFirstWord, on);
    });
    // The list's foot says it with its key: F2 anywhere in the window, or a click there.
    spaceTakes->setShortcut(QKeySequence(Qt::Key_F2));
    spaceTakes->setShortcutContext(Qt::WindowShortcut);
    addAction(spaceTakes);
    connect(suggestionList_, &SuggestionList::spaceSwitchClicked, spaceTakes, &QAction::toggle);
    QMenu *myArabic = buildDialectMenu();
    auto convert = [this](const QString &caption, std::u16string (*table)(std::u16string_view)) {
        auto *action = new QAction(caption, this);
        connect(action, &QAction::triggered, this, [this, table] {
            textArea_->convertSelectionOrAll(
                [table](const QString &text) { return QString::fromStdU16String(table(text.toStdU16String())); });
        });
        return action;
    };
    // Chat messages written in Latin letters, pasted: each word becomes its first suggestion.
    auto *arabizi = new QAction(QStringLiteral("Convertir : arabizi \u2192 arabe"), this);
    connect(arabizi, &QAction::triggered, this, [this] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        textArea_->convertSelectionOrAll([this](const QString &text) { return suggestions_->convertArabizi(text); });
        QApplication::restoreOverrideCursor();
    });
    textArea_->setContextActions(
        {suggest, spaceTakes, myArabic->menuAction(), arabizi,
         convert(QStringLiteral("Convertir : clavier latin \u2192 arabe"), &qirvan::latinLayoutToArabic),
         convert(QStringLiteral("Convertir : clavier arabe \u2192 latin"), &qirvan::arabicLayoutToLatin)});
}

QMenu *MainWindow::buildDialectMenu()
{
    // The Arabic the user writes, for the list and the conversion; Automatique reads it
    // from the words already written.
    auto *menu = new QMenu(QStringLiteral("Mon arabe"), this);
    menu->setObjectName(QStringLiteral("myArabic"));
    const QString kept = preference(qirvan::preferences::dialect);
    const qirvan::Dialect chosen = qirvan::parseDialect(kept.toStdString()).value_or(qirvan::Dialect::Automatic);
    suggestions_->setDialect(chosen);
    auto *dialects = new QActionGroup(menu);
    dialects->setExclusive(true);
    for (std::size_t i = 0; i < qirvan::dialectCount; ++i) {
        const auto dialect = static_cast<qirvan::Dialect>(i);
        const std::string_view label = qirvan::dialectLabel(dialect);
        QAction *action = menu->addAction(QString::fromUtf8(label.data(), qsizetype(label.size())));
        action->setCheckable(true);
        action->setChecked(dialect == chosen);
        dialects->addAction(action);
        connect(action, &QAction::triggered, this, [this, dialect] {
            suggestions_->setDialect(dialect);
            const std::string_view code = qirvan::dialectCode(dialect);
            setPreference(qirvan::preferences::dialect, QString::fromLatin1(code.data(), qsizetype(code.size())));
        });
    }
    return menu;
}

void MainWindow::startUpdateTimer()
{
    updateTimer_ = new QTimer(this);
    updateTimer_->setObjectName(QStringLiteral("Timer1"));
    updateTimer_->setInterval(3000);
    updateTimer_->setSingleShot(true); // one tick, one check
    connect(updateTimer_, &QTimer::timeout, this, &MainWindow::updateCheckDue);
    updateTimer_->start();
}
