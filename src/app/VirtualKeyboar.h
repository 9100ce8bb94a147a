#pragma once

#include <QFrame>
#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QPushButton;
class QTimer;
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

    // Web look-ups and outbound links (WebLinks.cpp).
    // The text's displayed lines joined by "%0A", each encoded for a URL; "" for a blank text.
    QString docline() const;
    // The one click handler of the search, translate and link controls: opens the row
    // of the link table (1 to 16) with the text it carries.
    void LinkClick(int row);
    // Every request to close the window: opens the two closing pages, grants the close.
    void FormCloseQuery(bool &CanClose);
    // The update check: one GET of the version file; the update window shows when it
    // holds another version. Every failure goes unnoticed.
    void Checkforupdate();
    // The one tick of Timer1, three seconds after start: one check, then the timer stops.
    void Timer1Timer();
    QTimer *Timer1 = nullptr;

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
    // Search group of the toolbar, translate column, link strip.
    QAbstractButton *SpeedButton92 = nullptr, *SpeedButton93 = nullptr, *SpeedButton94 = nullptr;
    QAbstractButton *SpeedButton103 = nullptr;
    QAbstractButton *SpeedButton95 = nullptr, *SpeedButton96 = nullptr, *SpeedButton97 = nullptr;
    QAbstractButton *SpeedButton98 = nullptr, *SpeedButton99 = nullptr, *SpeedButton100 = nullptr;
    QAbstractButton *SpeedButton101 = nullptr;
    QAbstractButton *SpeedButton105 = nullptr, *SpeedButton106 = nullptr, *SpeedButton107 = nullptr;
    Picture *Image2 = nullptr, *Image3 = nullptr, *Image5 = nullptr, *Image6 = nullptr;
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
    void buildWebLinks();
    void buildOnScreenKeyboard();
    void updateModeButtons();
    bool shown_ = false;
    void createTimer1();
    bool updateOffered_ = false;
};

extern TfrmMain *frmMain;
