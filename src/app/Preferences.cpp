// SPDX-License-Identifier: GPL-3.0-or-later
#include "Preferences.h"

#include "PreferencesFile.h"
#include "UserFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>

namespace {

// One file, named here and nowhere else, read once and then again only when changed.
qirvan::PreferencesFile &preferences()
{
    // Built at the first call and kept for the whole run, so the path is worked out once: a later
    // change of the user's folders does not move the file.
    static qirvan::PreferencesFile file(qirvan::preferencesPath(qirvan::userFolders()));
    return file;
}

// A failed write ends here as a line on stderr. The setters return nothing, so their callers go on
// as if the value had been kept.
void save(std::string_view key, std::string_view value)
{
    if (const auto why = preferences().setValue(key, value))
        std::fprintf(stderr, "Préférences non enregistrées : %s\n", why->c_str());
}

} // namespace

bool preference(const QString &key, bool byDefault)
{
    // The default serves only a key with no value: one that is present but that isOn() refuses
    // reads as false, even when byDefault is true.
    const auto value = preferences().value(key.toStdString());
    return value ? qirvan::PreferencesFile::isOn(*value) : byDefault;
}

void setPreference(const QString &key, bool value)
{
    save(key.toStdString(), value ? qirvan::PreferencesFile::on : qirvan::PreferencesFile::off);
}

QString preference(const QString &key, const QString &byDefault)
{
    const auto value = preferences().value(key.toStdString());
    return value ? QString::fromStdString(*value) : byDefault;
}

void setPreference(const QString &key, const QString &value)
{
    save(key.toStdString(), value.toStdString());
}

bool preference(const qirvan::preferences::Switch &which)
{
    return preferences().value(which);
}

void setPreference(const qirvan::preferences::Switch &which, bool on)
{
    save(which.key, on ? qirvan::PreferencesFile::on : qirvan::PreferencesFile::off);
}

QString preference(const qirvan::preferences::Text &which)
{
    return QString::fromStdString(preferences().value(which));
}

void setPreference(const qirvan::preferences::Text &which, const QString &value)
{
    save(which.key, value.toStdString());
}

QString learnedWordsFile()
{
    const std::string path =
        qirvan::learnedWordsPath(qirvan::userFolders(), QCoreApplication::applicationName().toStdString());
    return QFile::decodeName(QByteArray::fromStdString(path));
}

QString draftFile()
{
    // The empty path is tested first because QFileInfo of an empty name has the current folder as
    // its dir(), and the draft would land there.
    const QString learned = learnedWordsFile();
    return learned.isEmpty() ? QString() : QFileInfo(learned).dir().filePath(QStringLiteral("draft.txt"));
}

void setUpUserFolders()
{
    // An empty HOME counts as unset.
    const char *home = std::getenv("HOME");
    if (home && *home)
        return;
    const qirvan::UserFolders folders = qirvan::userFolders();
    // setenv changes the environment of the whole process and is not safe beside a getenv in
    // another thread, so this must run before any thread starts.
    if (!folders.home.empty())
        ::setenv("HOME", folders.home.c_str(), 1);
}
