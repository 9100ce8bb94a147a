// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qirvan {

// Where this user's files go, as the desktop says (XDG base directories): the
// configuration folder and the data folder. Empty when there is nowhere to write.
struct UserFolders {
    std::string home;
    std::string config; // $XDG_CONFIG_HOME, else HOME/.config
    std::string data;   // $XDG_DATA_HOME, else HOME/.local/share
};

// How the folders are found, apart so that tests can give their own.
struct UserLookup {
    // An environment variable; nothing when unset.
    std::function<std::optional<std::string>(const char *)> environment;
    // The home folder the password database gives the user running the program.
    std::function<std::optional<std::string>()> passwordHome;
};
UserLookup systemLookup();

// HOME, else the password database's home folder. A variable that is not an absolute
// path is ignored, as the XDG rules say. With no home at all, and no absolute XDG
// variable, the folders are empty: nothing is written (never at the root of the disk).
UserFolders userFolders(const UserLookup &lookup = systemLookup());

// The files kept there; "" when the folder is unknown.
std::string preferencesPath(const UserFolders &folders);
std::string learnedWordsPath(const UserFolders &folders, std::string_view applicationName);
// The user's phrases, learned-pairs.txt beside the learned words; "" with no such file.
std::string learnedPairsPath(const std::string &learnedWordsPath);

} // namespace qirvan
