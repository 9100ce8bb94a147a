// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The switches and the few words a user sets in the menus, kept between runs in
// qirvan/qirvan.ini under the user's configuration folder (XDG_CONFIG_HOME), a file the
// other programs of Qirvan share (see PreferencesFile). Keys are "group/name".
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

namespace preferenceKeys {
inline const QString wordSuggestions = QStringLiteral("text/wordSuggestions");
inline const QString spaceTakesFirstWord = QStringLiteral("text/spaceTakesFirstWord");
inline const QString latinKeyHints = QStringLiteral("keyboard/latinKeyHints");
// The folder of the keyboard file last opened or saved.
inline const QString keyboardFileFolder = QStringLiteral("keyboard/fileFolder");
// The keyboard file every application types with, through the input method.
inline const QString keyboardEverywhere = QStringLiteral("keyboard/everywhere");
// The keyboard file last opened or saved in the window, which the next start types with.
inline const QString keyboardLastFile = QStringLiteral("keyboard/lastFile");
} // namespace preferenceKeys
