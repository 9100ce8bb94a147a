// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class KeyTableModel;
class QMessageBox;
class Picture;
class QFileDialog;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class Session;

// Where the file dialogs open when no keyboard file was opened or saved yet (else they
// open in the folder used last): the program's own folder when the user may write there
// (a program run from its build or unpacked folder), else the user's documents folder
// (an installed program lives in a system folder).
QString fileDialogFolder(const QString &programFolder);

// The configuration window (object name "Formconfig"): shows the session's key table in
// Grid1, restores the defaults, opens and saves keyboard files. Modeless; closing it only
// hides it.
class ConfigWindow : public QDialog {
    Q_OBJECT
  public:
    explicit ConfigWindow(Session &session, QWidget *parent = nullptr);

    // Hides the window, after asking whether to save a changed keyboard; false when the
    // user chose to stay (Annuler, or a save dialog left without a name).
    bool closeAfterAsking();

  public slots:
    void reject() override;

  protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private slots:
    void restoreDefaults();
    void openKeyboardFile();
    void saveKeyboardFile();
    void openPublisherPage();
    // The keyboard file last opened or saved here becomes every application's, through
    // the input method.
    void useKeyboardEverywhere();
    // Editing is on in value cells and off in label cells; every cell can be selected.
    void selectCell(int column);

  private:
    void buildPanels();
    void buildGrid();
    void keyboardFileUsed(const QString &fileName);
    void showKeyboardFileState();
    QMessageBox *saveChangesBox();
    QFileDialog *openDialog();
    QFileDialog *saveDialog();
    // The file name the user chose, or an empty string when the dialog was cancelled.
    static QString chooseFile(QFileDialog *dialog);

    Session &session_;
    // The controls, each with its object name.
    QFrame *body_ = nullptr;                  // Panel1
    QFrame *bottomBar_ = nullptr;             // Panel2
    QFrame *buttonBar_ = nullptr;             // Panel3
    QFrame *helpPanel_ = nullptr;             // Panel4
    QLabel *caption_ = nullptr;               // Panel5
    QPushButton *defaultsButton_ = nullptr;   // SpeedButton1
    QPushButton *openButton_ = nullptr;       // SpeedButton2
    QPushButton *saveButton_ = nullptr;       // SpeedButton3
    QPushButton *okButton_ = nullptr;         // Button1
    QPushButton *everywhereButton_ = nullptr; // EverywhereButton: "Utiliser ce clavier partout"
    Picture *publisherLink_ = nullptr;        // Image4
    QTableView *grid_ = nullptr;              // Grid1
    QPlainTextEdit *help_ = nullptr;          // Memo1
    QFileDialog *openDialog_ = nullptr;       // OpenDialog1
    QFileDialog *saveDialog_ = nullptr;       // SaveDialog1
    // Which keyboard file the table stands for, and whether it changed since.
    QLabel *keyboardFileLabel_ = nullptr;
    // "Enregistrer les modifications du clavier ?", built when first asked.
    QMessageBox *saveChangesBox_ = nullptr;
    KeyTableModel *model_ = nullptr;
    bool shownOnce_ = false;
    QString lastKeyboardFile_; // absolute; empty until a file is opened or saved
    // The user said "Ne pas enregistrer" to the table as it is: not asked again until it changes.
    bool changesDismissed_ = false;
};
