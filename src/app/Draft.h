// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class QPlainTextEdit;

// The text area's text, kept for the next run in a file under the user's data folder. It
// is written whole (a crash leaves the previous draft, never half of one) a moment after
// the typing pauses, and at the end of the run; an empty text removes the file, so
// clearing the text clears the draft.
class Draft : public QObject {
    Q_OBJECT
  public:
    // Puts the draft into the (empty) editor, with nothing to undo, and follows it.
    Draft(const QString &path, QPlainTextEdit &editor, QObject *parent = nullptr);
    ~Draft() override;

    // Writes now what waits to be written.
    void flush();

    // How long the typing must pause before the draft is written.
    static constexpr int pauseMs = 700;

  private:
    void restore();

    QString path_;
    QPlainTextEdit &editor_;
    QTimer pause_;
    bool pending_ = false;
};
