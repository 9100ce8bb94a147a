// SPDX-License-Identifier: GPL-3.0-or-later
#include "Draft.h"

#include "Files.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <cstdio>

namespace {

// A draft is a text a person typed or pasted; anything far beyond is not ours to load.
constexpr std::size_t draftLimit = 256u * 1024 * 1024;

} // namespace

Draft::Draft(const QString &path, QPlainTextEdit &editor, QObject *parent)
    : QObject(parent), path_(path), editor_(editor)
{
    pause_.setSingleShot(true);
    pause_.setInterval(pauseMs);
    connect(&pause_, &QTimer::timeout, this, &Draft::flush);
    restore();
    connect(editor_.document(), &QTextDocument::contentsChanged, this, [this] {
        pending_ = true;
        pause_.start();
    });
}

Draft::~Draft()
{
    flush();
}

void Draft::restore()
{
    if (path_.isEmpty() || !editor_.document()->isEmpty())
        return;
    const qirvan::FileRead read = qirvan::readFile(QFile::encodeName(path_).toStdString(), draftLimit);
    if (read.status != qirvan::FileRead::Status::Open || read.bytes.empty())
        return;
    editor_.setPlainText(QString::fromUtf8(read.bytes.data(), qsizetype(read.bytes.size())));
    editor_.document()->clearUndoRedoStacks();
    editor_.moveCursor(QTextCursor::End);
}

void Draft::flush()
{
    pause_.stop();
    if (!pending_ || path_.isEmpty())
        return;
    pending_ = false;
    const QByteArray text = editor_.toPlainText().toUtf8();
    const std::string path = QFile::encodeName(path_).toStdString();
    if (text.isEmpty()) {
        QFile::remove(path_);
        return;
    }
    qirvan::WriteOptions options;
    options.makeFolders = true;
    if (const int error =
            qirvan::writeFileAtomically(path, std::string_view(text.constData(), std::size_t(text.size())), options))
        std::fprintf(stderr, "Brouillon non enregistré : %s\n", qirvan::describeFileError(error, path).c_str());
}
