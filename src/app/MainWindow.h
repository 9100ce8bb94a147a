// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QPushButton;
class QTimer;
class QToolButton;
class FocusFrame;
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

    // The controls, by their object names.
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
    SuggestionList *Suggestions = nullptr;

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
    void buildKeyboardPath();
    // The designed size or place at the window's scale.
    int scaled(int designed) const;
    QRect scaled(const QRect &designed) const;
    void applyScale();

    Session &session_;
    WordSuggestions *suggestions_ = nullptr;
    bool shown_ = false;
    qreal scale_ = 1; // below 1 on a screen too small for the designed size
    FocusFrame *focusFrame_ = nullptr;
};
