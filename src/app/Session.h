// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "KeyTable.h"
#include "Typing.h"

#include <QObject>
#include <QString>

// The typing state of a run: the one key table and the transliteration switch. Every
// window that types, shows or edits them holds this object by reference and follows its
// signals; nothing else owns either.
class Session : public QObject {
    Q_OBJECT
  public:
    explicit Session(QObject *parent = nullptr);

    const qirvan::KeyTable &keyTable() const { return table_; }
    bool transliterating() const { return transliterating_; }

    // What a typed character does under the current table and switch.
    qirvan::TypedKey typedKey(char16_t key) const { return qirvan::typedKey(table_, transliterating_, key); }

    void setTransliterating(bool on);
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

  signals:
    void transliterationChanged(bool on);
    // One value or label cell changed.
    void cellChanged(int column, int row);
    // Anything else: counts and any number of cells.
    void keyTableReplaced();

  private:
    qirvan::KeyTable table_;
    bool transliterating_ = true;
};
