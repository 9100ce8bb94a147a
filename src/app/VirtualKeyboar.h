#pragma once

#include <QFrame>
#include <QWidget>

class QButtonGroup;
class QPushButton;
class QToolButton;
class Picture;
class TextArea;

// The transliteration mode: on at start, switched by BitBtn1 and BtnActive.
extern bool Ta3reebActive;

// The main window: the text area, the toolbar, the translate column, the on-screen
// keyboard and the link strip.
class TfrmMain : public QWidget {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget *parent = nullptr);

    // Appends at the end of the text, brings the end into view and puts the caret
    // there. The text area's undo can take the append back.
    void AddLetter(const QString &varchar);
    // What a typed key yields through the key table of the configuration window.
    char16_t ChangeKeyToArabe(char16_t Key) const;
    // The apostrophe: the last character of the whole text becomes its related letter.
    void ChangeLastKey();
    // Sees every character typed into Memo1; sets it to 0 to cancel it.
    void Memo1KeyPress(char16_t &Key);

    void BitBtn1Click();
    void BtnActiveClick();
    void SpeedButton102Click();
    void SpeedButton104Click();
    // The click handler of the 91 on-screen keys; n is the key's number.
    void SpeedButtonClick(int n);

    TextArea *Memo1 = nullptr;
    QFrame *Panel1 = nullptr;
    QFrame *Panel2 = nullptr;
    QFrame *Panel3 = nullptr;
    QFrame *Panel4 = nullptr;
    QFrame *Panel5 = nullptr;
    QToolButton *SpeedButton102 = nullptr;
    QToolButton *SpeedButton104 = nullptr;
    QPushButton *BtnNotActive = nullptr;
    QPushButton *BtnActive = nullptr;
    QPushButton *BitBtn1 = nullptr;
    Picture *Image4 = nullptr;
    QWidget *Image1 = nullptr;
    QButtonGroup *keys = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    void buildToolbar();
    void buildPanels();
    void buildOnScreenKeyboard();
    void updateModeButtons();
    bool shown_ = false;
};

extern TfrmMain *frmMain;
