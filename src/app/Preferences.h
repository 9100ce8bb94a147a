// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The switches a user sets in the context menus, kept between runs in qirvan/qirvan.ini
// under the user's configuration folder (XDG_CONFIG_HOME).
bool preference(const QString &key, bool byDefault);
void setPreference(const QString &key, bool value);
QString textPreference(const QString &key);
void setTextPreference(const QString &key, const QString &value);

namespace preferenceKeys {
inline const QString wordSuggestions = QStringLiteral("text/wordSuggestions");
inline const QString spaceTakesFirstWord = QStringLiteral("text/spaceTakesFirstWord");
inline const QString latinKeyHints = QStringLiteral("keyboard/latinKeyHints");
// The folder of the keyboard file last opened or saved.
inline const QString keyboardFileFolder = QStringLiteral("keyboard/fileFolder");
} // namespace preferenceKeys
