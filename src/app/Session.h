// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Composer.h"
#include "KeyTable.h"

#include <QObject>
#include <QString>

// The typing state of a run, as the windows see it: the one key table, the
// transliteration switch and the word switches, which the typing engine reads. Every
// window that types, shows or edits them holds this object by reference and follows its
// signals; nothing else owns them.
class Session : public QObject {
    Q_OBJECT
  public:
    explicit Session(QObject *parent = nullptr);

    const qirvan::KeyTable &keyTable() const { return state_.table; }
    bool transliterating() const { return state_.transliterating; }
    // What the typing engine types with.
    const qirvan::TypingState &typingState() const { return state_; }

    void setTransliterating(bool on);
    void setSuggesting(bool on) { state_.suggestions = on; }
    void setSpaceTakesFirst(bool on) { state_.spaceTakesFirst = on; }
    void setCell(int column, int row, const QString &text);
    // The built-in layout (the counts stay as they are).
    void restoreDefaultLayout();
    // Reads a keyboard file into the table; throws qirvan::Error with the message the user
    // sees (a missing file has its own). After a failure the table holds what was read up
    // to it, and says so.
    void loadKeyboardFile(const QString &fileName);
    // Writes the table to a new file; an existing name is refused. Saving cuts long cells
    // in the table itself, so the table says it changed.
    void saveKeyboardFile(const QString &fileName);
    // The keyboard file the table was last read from or saved to (absolute; empty for
    // the built-in layout), and whether the table changed since.
    const QString &keyboardFile() const { return keyboardFile_; }
    bool keyboardModified() const { return keyboardModified_; }

  signals:
    void transliterationChanged(bool on);
    // One value or label cell changed.
    void cellChanged(int column, int row);
    // Anything else: counts and any number of cells.
    void keyTableReplaced();
    // keyboardFile() or keyboardModified() changed.
    void keyboardFileStateChanged();

  private:
    void setKeyboardFileState(const QString &file, bool modified);

    qirvan::TypingState state_;
    QString keyboardFile_;
    bool keyboardModified_ = false;
};
