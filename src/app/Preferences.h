// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PreferenceKeys.h"

#include <QString>

// The switches and the few words a user sets in the menus, kept between runs in
// qirvan/qirvan.ini under the user's configuration folder (XDG_CONFIG_HOME), a file the
// other programs of Qirvan share (see PreferencesFile). The preferences of the table
// (PreferenceKeys.h) come with their defaults.
bool preference(const qirvan::preferences::Switch &which);
void setPreference(const qirvan::preferences::Switch &which, bool on);
QString preference(const qirvan::preferences::Text &which);
void setPreference(const qirvan::preferences::Text &which, const QString &value);

// Any key, "group/name".
bool preference(const QString &key, bool byDefault);
void setPreference(const QString &key, bool value);
QString preference(const QString &key, const QString &byDefault);
void setPreference(const QString &key, const QString &value);
// A string literal would pick the switch: say QStringLiteral("...").
bool preference(const QString &key, const char *byDefault) = delete;
void setPreference(const QString &key, const char *value) = delete;

// Where the learned words are kept (learned-words.txt under the user's data folder, in
// the folder named after the application); "" when the user has no folder at all.
QString learnedWordsFile();
// Where the text area's text waits for the next run (draft.txt beside the learned words);
// "" when the user has no folder at all.
QString draftFile();

// The start of main(), before any application object: with HOME unset, Qt would take the
// root of the disk for the user's folders; it is given the home folder the password
// database names instead.
void setUpUserFolders();

// The table's keys as texts, for the tests and the former settings.
namespace preferenceKeys {
inline const QString wordSuggestions = QString::fromLatin1(qirvan::preferences::wordSuggestions.key);
inline const QString spaceTakesFirstWord = QString::fromLatin1(qirvan::preferences::spaceTakesFirstWord.key);
inline const QString dialect = QString::fromLatin1(qirvan::preferences::dialect.key);
inline const QString latinKeyHints = QString::fromLatin1(qirvan::preferences::latinKeyHints.key);
inline const QString keyboardFileFolder = QString::fromLatin1(qirvan::preferences::keyboardFileFolder.key);
inline const QString keyboardEverywhere = QString::fromLatin1(qirvan::preferences::keyboardEverywhere.key);
inline const QString keyboardLastFile = QString::fromLatin1(qirvan::preferences::keyboardLastFile.key);
} // namespace preferenceKeys
