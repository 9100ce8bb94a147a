// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConfigWindow.h"

#include "Fonts.h"

#include "ErrorBox.h"
#include "KeyTableModel.h"
#include "Picture.h"
#include "Placement.h"
#include "Preferences.h"
#include "Session.h"
#include "platform/OpenLink.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextOption>

namespace {

constexpr int clientWidth = 675;
constexpr int clientHeight = 460;
constexpr int bottomBarHeight = 48;
constexpr int buttonBarHeight = 41;
constexpr int captionBarHeight = 23;
constexpr int helpHeight = 89;
// A cell of 40 × 24 pixels plus the 1-pixel grid line on its right and bottom.
constexpr int cellWidth = 40 + 1;
constexpr int cellHeight = 24 + 1;

const QColor teal(0, 128, 128);

struct FileFilter {
    QString description;
    QString pattern;
};
const QList<FileFilter> openFilters = {{QStringLiteral("fichier Qirvan"), QStringLiteral("*.clav")},
                                       {QStringLiteral("Tous les fichiers"), QStringLiteral("*")}};
const QList<FileFilter> saveFilters = {
    {QStringLiteral("fichier Qirvan  (ajouter l'extension .clav)"), QStringLiteral("*.clav")},
    {QStringLiteral("Tous les fichiers"), QStringLiteral("*")}};

// The dialog's list of file types, where the user picks a filter.
QComboBox *fileTypes(QFileDialog *dialog)
{
    return dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
}

const QString helpText = QStringLiteral("إستخدم  ' (المقابل ل 4) لتحويل  الحروف:\n"
                                        "تحويل ت إلى ة أو تحويله الى ث (يمكن إستخدامه مرتين أو أكثر )\n"
                                        "تحويل ى إلى ئ ...إلخ\n"
                                        "Utiliser l'apostrophe ' pour  transformer quelques lettres arabes");

QFrame *makePanel(QWidget *parent, const char *name, QRect geometry)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(1);
    panel->setGeometry(geometry);
    return panel;
}

// A plain button with a 32 × 32 picture left of its caption. A click leaves the focus
// where it is, so the grid keeps it (and its editor its text) while the button works;
// Tab reaches it, for those who work from the keyboard.
QPushButton *makePictureButton(QWidget *parent, const char *name, int x, const QString &caption, const QString &picture)
{
    auto *button = new QPushButton(QIcon(picture), caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setFocusPolicy(Qt::TabFocus);
    button->setAutoDefault(false);
    button->setIconSize(QSize(32, 32));
    button->setGeometry(x, 3, 209, 36);
    return button;
}

QFileDialog *makeFileDialog(QWidget *parent, const char *name, QFileDialog::AcceptMode mode,
                            const QList<FileFilter> &filters)
{
    auto *dialog = new QFileDialog(parent);
    dialog->setObjectName(QLatin1String(name));
    // Qt's own dialog everywhere: the same dialog on every desktop, and one that keeps
    // the name exactly as typed.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    dialog->setAcceptMode(mode);
    dialog->setFileMode(QFileDialog::AnyFile); // the window itself checks that the file exists
    QStringList nameFilters;
    for (const FileFilter &f : filters)
        nameFilters << f.description + QStringLiteral(" (") + f.pattern + QLatin1Char(')');
    dialog->setNameFilters(nameFilters);
    // Qt tidies the descriptions (it folds doubled spaces); the list shows ours as written.
    if (QComboBox *types = fileTypes(dialog)) {
        for (int i = 0; i < filters.size() && i < types->count(); ++i)
            types->setItemText(i, filters[i].description);
    }
    const bool save = mode == QFileDialog::AcceptSave;
    // A name saved without a suffix gets ".clav", so the open dialog's filter shows it;
    // a name with any suffix is kept as typed.
    dialog->setDefaultSuffix(save ? QStringLiteral("clav") : QString());
    if (save)
        dialog->setOption(QFileDialog::DontConfirmOverwrite); // the window refuses existing names itself
    dialog->setWindowTitle(save ? QStringLiteral("Enregistrer sous") : QStringLiteral("Ouvrir"));
    dialog->setLabelText(QFileDialog::LookIn, QStringLiteral("Dossier :"));
    dialog->setLabelText(QFileDialog::FileName, QStringLiteral("Nom du fichier :"));
    dialog->setLabelText(QFileDialog::FileType, QStringLiteral("Type :"));
    dialog->setLabelText(QFileDialog::Accept, save ? QStringLiteral("Enregistrer") : QStringLiteral("Ouvrir"));
    dialog->setLabelText(QFileDialog::Reject, QStringLiteral("Annuler"));
    return dialog;
}

} // namespace

QString fileDialogFolder(const QString &programFolder)
{
    const QFileInfo folder(programFolder);
    if (folder.isDir() && folder.isWritable())
        return programFolder;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

ConfigWindow::ConfigWindow(Session &session, QWidget *parent) : QDialog(parent), session_(session)
{
    setObjectName(QStringLiteral("Formconfig"));
    setWindowTitle(QStringLiteral("Configuration"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(false);
    setFont(tahomaFont(11, false));
    setFixedSize(clientWidth, clientHeight);
    centreOnScreen(this);

    buildPanels();
    buildGrid();
    setTabOrder(grid_, help_);
    setTabOrder(help_, okButton_);
    setTabOrder(okButton_, saveButton_);
    setTabOrder(saveButton_, openButton_);
    setTabOrder(openButton_, defaultsButton_);
    setTabOrder(defaultsButton_, grid_);
}

void ConfigWindow::buildPanels()
{
    bottomBar_ = makePanel(this, "Panel2", {0, clientHeight - bottomBarHeight, clientWidth, bottomBarHeight});
    okButton_ = new QPushButton(QStringLiteral("Ok!"), bottomBar_);
    okButton_->setObjectName(QStringLiteral("Button1"));
    // Only a click (or Space on it) closes the window: Enter belongs to the grid's cells.
    okButton_->setAutoDefault(false);
    okButton_->setGeometry(284, 5, 83, 35);
    connect(okButton_, &QPushButton::clicked, this, guarded([this] { closeAfterAsking(); }));
    everywhereButton_ = new QPushButton(QStringLiteral("Utiliser ce clavier partout"), bottomBar_);
    everywhereButton_->setObjectName(QStringLiteral("EverywhereButton"));
    everywhereButton_->setAutoDefault(false);
    everywhereButton_->setGeometry(8, 5, 230, 35);
    everywhereButton_->setEnabled(false); // until a keyboard file is opened or saved
    everywhereButton_->setToolTip(QStringLiteral("Ouvrez ou enregistrez d'abord un fichier clavier"));
    connect(everywhereButton_, &QPushButton::clicked, this, guarded([this] { useKeyboardEverywhere(); }));
    keyboardFileLabel_ = new QLabel(bottomBar_);
    keyboardFileLabel_->setObjectName(QStringLiteral("KeyboardFileLabel"));
    keyboardFileLabel_->setGeometry(375, 5, clientWidth - 44 - 8 - 375, 35);
    keyboardFileLabel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    keyboardFileLabel_->setWordWrap(false);
    showKeyboardFileState();
    connect(&session_, &Session::keyboardFileStateChanged, this, [this] { showKeyboardFileState(); });
    // Any change to the table is one the user has not yet said to drop.
    connect(&session_, &Session::cellChanged, this, [this] { changesDismissed_ = false; });
    connect(&session_, &Session::keyTableReplaced, this, [this] { changesDismissed_ = false; });
    publisherLink_ = new Picture(QStringLiteral(":/pictures/heart.svg"), bottomBar_);
    publisherLink_->setObjectName(QStringLiteral("Image4"));
    publisherLink_->setGeometry(clientWidth - 1 - 43, 1, 43, 46);
    publisherLink_->setCursor(Qt::PointingHandCursor);
    connect(publisherLink_, &Picture::clicked, this, guarded([this] { openPublisherPage(); }));

    body_ = makePanel(this, "Panel1", {0, 0, clientWidth, clientHeight - bottomBarHeight});
    const int inner = clientWidth - 2;
    buttonBar_ = makePanel(body_, "Panel3", {1, 1, inner, buttonBarHeight});
    saveButton_ = makePictureButton(buttonBar_, "SpeedButton3", 8, QStringLiteral("Enregistrer le clavier"),
                                    QStringLiteral(":/pictures/floppy-disk.svg"));
    openButton_ = makePictureButton(buttonBar_, "SpeedButton2", 232, QStringLiteral("Ouvrir un Qirvan personel"),
                                    QStringLiteral(":/pictures/folder-open.svg"));
    defaultsButton_ = makePictureButton(buttonBar_, "SpeedButton1", 459, QStringLiteral("Ta3reeb (Valeurs par défaut)"),
                                        QStringLiteral(":/pictures/keyboard-ain.svg"));
    connect(defaultsButton_, &QPushButton::clicked, this, guarded([this] { restoreDefaults(); }));
    connect(openButton_, &QPushButton::clicked, this, guarded([this] { openKeyboardFile(); }));
    connect(saveButton_, &QPushButton::clicked, this, guarded([this] { saveKeyboardFile(); }));

    caption_ = new QLabel(
        QStringLiteral(
            "Vous pouvez changer les touches de votre Qirvan puis enregistrer le fichier! يمكن تغيير قيمة الحروف  "),
        body_);
    caption_->setObjectName(QStringLiteral("Panel5"));
    caption_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    caption_->setAlignment(Qt::AlignCenter);
    caption_->setGeometry(1, 1 + buttonBarHeight, inner, captionBarHeight);

    const int panel1Height = clientHeight - bottomBarHeight;
    helpPanel_ = makePanel(body_, "Panel4", {1, panel1Height - 1 - helpHeight, inner, helpHeight});
    help_ = new QPlainTextEdit(helpPanel_);
    help_->setObjectName(QStringLiteral("Memo1"));
    help_->setGeometry(1, 1, inner - 2, helpHeight - 2);
    help_->setFont(tahomaFont(15, true));
    QPalette memoPalette = help_->palette();
    memoPalette.setColor(QPalette::Text, teal);
    help_->setPalette(memoPalette);
    help_->setLayoutDirection(Qt::RightToLeft);
    QTextOption option = help_->document()->defaultTextOption();
    option.setTextDirection(Qt::RightToLeft);
    option.setAlignment(Qt::AlignRight);
    help_->document()->setDefaultTextOption(option);
    // The four help lines fill the box exactly: each line gets a quarter of it, whatever
    // height the fonts standing in for Tahoma would give their Arabic lines, so the last
    // line keeps its descenders.
    help_->document()->setDocumentMargin(1);
    help_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    help_->setTabChangesFocus(true);
    help_->setPlainText(helpText);
    const int frame = 2 * help_->frameWidth();
    const qreal lineHeight = (helpHeight - 2 - frame - 2 * help_->document()->documentMargin()) / 4.0;
    QTextCursor all(help_->document());
    all.select(QTextCursor::Document);
    QTextBlockFormat lines;
    lines.setLineHeight(lineHeight, QTextBlockFormat::FixedHeight);
    all.mergeBlockFormat(lines);
    help_->document()->clearUndoRedoStacks();
}

void ConfigWindow::buildGrid()
{
    const int top = 1 + buttonBarHeight + captionBarHeight;
    const int bottom = clientHeight - bottomBarHeight - 1 - helpHeight;
    grid_ = new QTableView(body_);
    grid_->setObjectName(QStringLiteral("Grid1"));
    grid_->setGeometry(1, top, clientWidth - 2, bottom - top);
    grid_->setFont(tahomaFont(13, true));
    QPalette gridPalette = grid_->palette();
    gridPalette.setColor(QPalette::Text, teal);
    grid_->setPalette(gridPalette);

    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    for (QHeaderView *header : {grid_->horizontalHeader(), grid_->verticalHeader()}) {
        header->setMinimumSectionSize(1);
        header->setSectionResizeMode(QHeaderView::Fixed);
        header->setSectionsMovable(false);
    }
    grid_->horizontalHeader()->setDefaultSectionSize(cellWidth);
    grid_->verticalHeader()->setDefaultSectionSize(cellHeight);
    grid_->setShowGrid(true);
    grid_->setGridStyle(Qt::SolidLine);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid_->setTabKeyNavigation(false); // Tab leaves the grid for the help text
    grid_->setWordWrap(false);
    grid_->installEventFilter(this);

    model_ = new KeyTableModel(session_, this);
    grid_->setModel(model_);
    grid_->setItemDelegate(new KeyTableDelegate(grid_));
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &current) {
        if (current.isValid())
            selectCell(current.column());
    });
    grid_->setCurrentIndex(model_->index(0, 0));
}

// The file dialogs are costly to build, and most runs never open this window: they are
// made when it is first shown (or at first use), then kept.
QFileDialog *ConfigWindow::openDialog()
{
    if (!openDialog_)
        openDialog_ = makeFileDialog(this, "OpenDialog1", QFileDialog::AcceptOpen, openFilters);
    return openDialog_;
}

QFileDialog *ConfigWindow::saveDialog()
{
    if (!saveDialog_)
        saveDialog_ = makeFileDialog(this, "SaveDialog1", QFileDialog::AcceptSave, saveFilters);
    return saveDialog_;
}

void ConfigWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!shownOnce_) {
        shownOnce_ = true;
        grid_->setFocus();
        openDialog();
        saveDialog();
    }
}

bool ConfigWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Enter on the grid starts editing a value cell and does nothing else: it must not
    // reach the window, where it would close it. (In the editor it commits the edit.)
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            const QModelIndex current = grid_->currentIndex();
            // grid_->hasFocus(): not an Enter that the cell's editor passed on.
            if (grid_->hasFocus() && current.isValid() && qirvan::KeyTable::isValueColumn(current.column()))
                grid_->edit(current);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ConfigWindow::selectCell(int column)
{
    grid_->setEditTriggers(qirvan::KeyTable::isValueColumn(column)
                               ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                     QAbstractItemView::AnyKeyPressed
                               : QAbstractItemView::NoEditTriggers);
}

QString ConfigWindow::chooseFile(QFileDialog *dialog)
{
    // The folder used last, in this run or an earlier one, while it is still there.
    const QString last = preference(qirvan::preferences::keyboardFileFolder);
    dialog->setDirectory(
        !last.isEmpty() && QFileInfo(last).isDir() ? last : fileDialogFolder(QCoreApplication::applicationDirPath()));
    dialog->selectFile(QString());
    // Every time the dialog opens, the first filter is the one in use.
    if (QComboBox *types = fileTypes(dialog); types && types->currentIndex() != 0) {
        types->setCurrentIndex(0);
        emit types->activated(0);
    }
    if (dialog->exec() != QDialog::Accepted)
        return {};
    const QString chosen = dialog->selectedFiles().value(0);
    if (!chosen.isEmpty())
        setPreference(qirvan::preferences::keyboardFileFolder, QFileInfo(chosen).absolutePath());
    return chosen;
}

void ConfigWindow::restoreDefaults()
{
    session_.restoreDefaultLayout();
}

void ConfigWindow::openKeyboardFile()
{
    const QString fileName = chooseFile(openDialog());
    if (fileName.isEmpty())
        return;
    session_.loadKeyboardFile(fileName);
    keyboardFileUsed(fileName);
}

void ConfigWindow::saveKeyboardFile()
{
    const QString fileName = chooseFile(saveDialog());
    if (fileName.isEmpty())
        return;
    session_.saveKeyboardFile(fileName);
    keyboardFileUsed(fileName);
}

void ConfigWindow::keyboardFileUsed(const QString &fileName)
{
    lastKeyboardFile_ = QFileInfo(fileName).absoluteFilePath();
    const bool already = preference(qirvan::preferences::keyboardEverywhere) == lastKeyboardFile_;
    everywhereButton_->setEnabled(!already);
    everywhereButton_->setToolTip(lastKeyboardFile_);
}

void ConfigWindow::showKeyboardFileState()
{
    const QString &file = session_.keyboardFile();
    QString text = file.isEmpty() ? QStringLiteral("Clavier : par défaut")
                                  : QStringLiteral("Clavier : %1").arg(QFileInfo(file).fileName());
    if (session_.keyboardModified())
        text += QStringLiteral(" (modifié)");
    keyboardFileLabel_->setText(
        keyboardFileLabel_->fontMetrics().elidedText(text, Qt::ElideMiddle, keyboardFileLabel_->width()));
    keyboardFileLabel_->setToolTip(file.isEmpty() ? text : file);
    keyboardFileLabel_->setAccessibleName(text);
}

QMessageBox *ConfigWindow::saveChangesBox()
{
    if (saveChangesBox_)
        return saveChangesBox_;
    saveChangesBox_ =
        new QMessageBox(QMessageBox::Question, windowTitle(),
                        QStringLiteral("Enregistrer les modifications du clavier ?"), QMessageBox::NoButton, this);
    saveChangesBox_->setObjectName(QStringLiteral("SaveChangesBox"));
    QPushButton *save = saveChangesBox_->addButton(QStringLiteral("Enregistrer"), QMessageBox::AcceptRole);
    save->setObjectName(QStringLiteral("SaveButton"));
    saveChangesBox_->addButton(QStringLiteral("Ne pas enregistrer"), QMessageBox::DestructiveRole)
        ->setObjectName(QStringLiteral("DiscardButton"));
    QPushButton *cancel = saveChangesBox_->addButton(QStringLiteral("Annuler"), QMessageBox::RejectRole);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    saveChangesBox_->setDefaultButton(save);
    saveChangesBox_->setEscapeButton(cancel);
    return saveChangesBox_;
}

bool ConfigWindow::closeAfterAsking()
{
    if (session_.keyboardModified() && !changesDismissed_) {
        QMessageBox *box = saveChangesBox();
        box->exec();
        const QMessageBox::ButtonRole role = box->buttonRole(box->clickedButton());
        if (role == QMessageBox::RejectRole || !box->clickedButton())
            return false;
        if (role == QMessageBox::AcceptRole) {
            saveKeyboardFile();
            // Left without a name (or refused, said in its box): the window stays.
            if (session_.keyboardModified())
                return false;
        } else {
            changesDismissed_ = true;
        }
    }
    hide();
    return true;
}

void ConfigWindow::reject()
{
    runGuarded([this] { closeAfterAsking(); });
}

void ConfigWindow::closeEvent(QCloseEvent *event)
{
    // Accepted once the window is hidden: refusing a close the user agreed to would also
    // refuse the end of the program that asked for it.
    bool closed = false;
    runGuarded([&] { closed = closeAfterAsking(); });
    if (closed)
        event->accept();
    else
        event->ignore();
}

void ConfigWindow::useKeyboardEverywhere()
{
    if (lastKeyboardFile_.isEmpty())
        return;
    setPreference(qirvan::preferences::keyboardEverywhere, lastKeyboardFile_);
    everywhereButton_->setEnabled(false);
}

void ConfigWindow::openPublisherPage()
{
    OpenLinkRow(18);
}
