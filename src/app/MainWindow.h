// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <QWidget>

#include <array>

class QAbstractButton;
class QButtonGroup;
class QMenu;
class QPushButton;
class QTimer;
class QToolButton;
class FocusFrame;
class KeyboardPicture;
class Picture;
class Session;
class SuggestionList;
class WordSuggestions;
class TextArea;

namespace qirvan {
class UrlBuilder;
}

// The main window (object name "frmMain"): the text area, the toolbar, the translate
// column, the on-screen keyboard and the link strip. It types through the session and
// asks the application for the other windows.
class MainWindow : public QWidget {
    Q_OBJECT
  public:
    explicit MainWindow(Session &session, QWidget *parent = nullptr);

    // Appends at the end of the text, brings the end into view and puts the caret
    // there. The text area's undo can take the append back.
    void appendText(const QString &text);
    // The text's displayed lines joined by "%0A", each encoded for a URL; "" for a blank
    // text. What the translate buttons send.
    QString encodedDisplayedLines() const;
    WordSuggestions *wordSuggestions() const { return suggestions_; }
    // The text, which the draft keeps from one run to the next.
    TextArea *textArea() const { return textArea_; }

  signals:
    void aboutRequested();
    void configurationRequested();
    // Timer1's one tick, three seconds after the start.
    void updateCheckDue();

  protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // Ctrl+Tab and Ctrl+Shift+Tab move the focus through the controls, Escape takes it
    // back to the text, Enter presses the focused control.
    void keyPressEvent(QKeyEvent *event) override;

  private slots:
    // The one click handler of the 91 on-screen keys; n is the key's number.
    void onScreenKeyClicked(int n);
    // The one click handler of the search, translate and link controls: opens the row
    // of the link table (1 to 16) with the text it carries.
    void openLink(int row);
    void toggleTransliteration();
    void switchTransliterationOff();
    void showTransliterationState(bool on);

  private:
    void buildPanels();
    void buildToolbar();
    void buildWebLinks();
    void buildOnScreenKeyboard();
    void startUpdateTimer();
    void appendDisplayedLines(qirvan::UrlBuilder &url) const;
    void buildTextMenu();
    // "Mon arabe", set as the preferences say.
    QMenu *buildDialectMenu();
    void buildKeyboardPath();
    // The designed size or place at the window's scale.
    int scaled(int designed) const;
    QRect scaled(const QRect &designed) const;
    void applyScale();

    Session &session_;
    // The controls; their object names (in comments) are the ones tests and tools look up.
    QTimer *updateTimer_ = nullptr;              // Timer1
    QFrame *topPanel_ = nullptr;                 // Panel1: the toolbar over the text
    QFrame *toolbar_ = nullptr;                  // Panel5
    TextArea *textArea_ = nullptr;               // Memo1
    QFrame *translateColumn_ = nullptr;          // Panel4
    QFrame *keyboardPanel_ = nullptr;            // Panel2
    QFrame *linkStrip_ = nullptr;                // Panel3
    QToolButton *aboutButton_ = nullptr;         // SpeedButton102
    QToolButton *configButton_ = nullptr;        // SpeedButton104
    QPushButton *switchOffFace_ = nullptr;       // BtnNotActive: Ta3reeb's switch, off
    QPushButton *switchOnFace_ = nullptr;        // BtnActive: Ta3reeb's switch, on
    QPushButton *powerButton_ = nullptr;         // BitBtn1
    Picture *supportLink_ = nullptr;             // Image4, the heart
    Picture *searchHeading_ = nullptr;           // Image3
    QAbstractButton *googleSearch_ = nullptr;    // SpeedButton93
    QAbstractButton *youTubeSearch_ = nullptr;   // SpeedButton94
    QAbstractButton *wikipediaSearch_ = nullptr; // SpeedButton92
    QAbstractButton *facebookSearch_ = nullptr;  // SpeedButton103
    Picture *translateHeading_ = nullptr;        // Image2
    // SpeedButton95 to SpeedButton101: Arabic, French, English, Spanish, Italian, German, Turkish.
    std::array<QAbstractButton *, 7> translateButtons_{};
    KeyboardPicture *keyboardPicture_ = nullptr; // Image1
    QButtonGroup *keyButtons_ = nullptr;         // the on-screen keys, SpeedButton1 to SpeedButton91, by number
    Picture *logoLink_ = nullptr;                // Image5
    Picture *mediaPicture_ = nullptr;            // Image6
    QAbstractButton *newspaperZone_ = nullptr;   // SpeedButton107
    QAbstractButton *radioZone_ = nullptr;       // SpeedButton106
    QAbstractButton *televisionZone_ = nullptr;  // SpeedButton105
    SuggestionList *suggestionList_ = nullptr;   // WordSuggestions
    WordSuggestions *suggestions_ = nullptr;
    bool shown_ = false;
    qreal scale_ = 1; // below 1 on a screen too small for the designed size
    FocusFrame *focusFrame_ = nullptr;
};
