#pragma once

#include "KeyTable.h"

#include <QDialog>

class KeyTableModel;
class Picture;
class QFileDialog;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableView;

// The configuration window. It owns the one key table, which the main window reads at
// every typed key, shows it in Grid1, restores the defaults, opens and saves keyboard
// files. Modeless; closing it only hides it.
class TFormconfig : public QDialog {
    Q_OBJECT
  public:
    explicit TFormconfig(QWidget *parent = nullptr);

    // Writes the built-in layout into the table.
    void SetZoziridConfig();
    // Reads a keyboard file into the table; the grid shows its counts and cells at once.
    void LoadStringGrid(const QString &FileName);
    // Writes the table to a new keyboard file. An existing file is never replaced: the
    // name is refused with its message, even if the file appeared a moment ago.
    void SaveStringGrid(const QString &FileName);

    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void Button1Click();
    void Image4Click();
    // Editing is on in value cells and off in label cells; every cell can be selected.
    // The drawing rule lives in KeyTableDelegate.
    void Grid1SelectCell(int ACol, int ARow);

    qirvan::KeyTable KeyTable;

    QFrame *Panel1 = nullptr;
    QFrame *Panel2 = nullptr;
    QFrame *Panel3 = nullptr;
    QFrame *Panel4 = nullptr;
    QLabel *Panel5 = nullptr;
    QPushButton *SpeedButton1 = nullptr;
    QPushButton *SpeedButton2 = nullptr;
    QPushButton *SpeedButton3 = nullptr;
    QPushButton *Button1 = nullptr;
    Picture *Image4 = nullptr;
    QTableView *Grid1 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QFileDialog *OpenDialog1 = nullptr;
    QFileDialog *SaveDialog1 = nullptr;

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    void FormCreate();
    void buildPanels();
    void buildGrid();
    QFileDialog *openDialog();
    QFileDialog *saveDialog();
    // The file name the user chose, or an empty string when the dialog was cancelled.
    static QString chooseFile(QFileDialog *dialog);

    KeyTableModel *model_ = nullptr;
    bool shownOnce_ = false;
};

extern TFormconfig *Formconfig;
