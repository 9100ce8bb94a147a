// SPDX-License-Identifier: GPL-3.0-or-later
#include "Session.h"

#include "Error.h"
#include "KeyboardFile.h"

#include <QFile>
#include <QFileInfo>

namespace {

std::string filePath(const QString &fileName)
{
    // The file functions take bytes in the file system's encoding, which encodeName() gives.
    return QFile::encodeName(fileName).toStdString();
}

// Runs a change of the whole table and says so, also when it fails half-way: the table
// then holds what was done up to the failure.
template <typename F> void changeWhole(Session *session, F &&change)
{
    try {
        change();
    } catch (...) {
        // Sent before the exception goes on, so the windows already follow the half-changed table
        // when the caller handles the error.
        emit session->keyTableReplaced();
        throw;
    }
    emit session->keyTableReplaced();
}

} // namespace

Session::Session(QObject *parent) : QObject(parent)
{
}

void Session::setTransliterating(bool on)
{
    // No signal without a change: a window that sets the switch back from its own slot does not
    // start a loop.
    if (on == state_.transliterating)
        return;
    state_.transliterating = on;
    emit transliterationChanged(on);
}

void Session::setCell(int column, int row, const QString &text)
{
    const std::u16string value = text.toStdU16String();
    if (state_.table.cell(column, row) == value)
        return;
    state_.table.setCell(column, row, value);
    emit cellChanged(column, row);
    setKeyboardFileState(keyboardFile_, true);
}

void Session::restoreDefaultLayout()
{
    changeWhole(this, [this] { qirvan::setDefaultLayout(state_.table); });
    // Against a keyboard file, the built-in layout is a change like any other.
    setKeyboardFileState(keyboardFile_, !keyboardFile_.isEmpty());
}

void Session::loadKeyboardFile(const QString &fileName)
{
    const std::string path = filePath(fileName);
    if (!qirvan::fileExists(path))
        throw qirvan::Error(qirvan::keyboardFileMissingMessage);
    try {
        changeWhole(this, [&] { qirvan::loadKeyboardFile(state_.table, path); });
    } catch (...) {
        // The table holds part of the file now: no longer what it stood for.
        setKeyboardFileState(keyboardFile_, true);
        throw;
    }
    setKeyboardFileState(QFileInfo(fileName).absoluteFilePath(), false);
}

void Session::saveKeyboardFile(const QString &fileName)
{
    const std::string path = filePath(fileName);
    if (qirvan::fileExists(path))
        throw qirvan::Error(qirvan::keyboardFileExistsMessage);
    changeWhole(this, [&] { qirvan::saveKeyboardFile(state_.table, path, qirvan::SaveMode::CreateNew); });
    setKeyboardFileState(QFileInfo(fileName).absoluteFilePath(), false);
}

void Session::setKeyboardFileState(const QString &file, bool modified)
{
    if (file == keyboardFile_ && modified == keyboardModified_)
        return;
    keyboardFile_ = file;
    keyboardModified_ = modified;
    emit keyboardFileStateChanged();
}
