// SPDX-License-Identifier: GPL-3.0-or-later
#include "UserFolders.h"

#include "Files.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace qirvan {

UserLookup systemLookup()
{
    return {[](const char *name) -> std::optional<std::string> {
                const char *value = std::getenv(name);
                return value ? std::optional<std::string>(value) : std::nullopt;
            },
            []() -> std::optional<std::string> {
                const long hint = ::sysconf(_SC_GETPW_R_SIZE_MAX);
                std::vector<char> buffer(hint > 0 ? std::size_t(hint) : 16384);
                struct passwd entry {};
                struct passwd *found = nullptr;
                if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
                    !found->pw_dir)
                    return std::nullopt;
                return std::string(found->pw_dir);
            }};
}

namespace {

std::string absolute(const std::optional<std::string> &path)
{
    return path && path->starts_with('/') ? *path : std::string();
}

} // namespace

UserFolders userFolders(const UserLookup &lookup)
{
    UserFolders folders;
    folders.home = absolute(lookup.environment("HOME"));
    // The root is no one's home: a program started with HOME=/ or a passwd entry of "/"
    // would fill the top of the disk.
    if (folders.home.empty() || folders.home == "/")
        folders.home = absolute(lookup.passwordHome());
    if (folders.home == "/")
        folders.home.clear();
    const auto underHome = [&](const char *rest) { return folders.home.empty() ? std::string() : folders.home + rest; };
    folders.config = absolute(lookup.environment("XDG_CONFIG_HOME"));
    if (folders.config.empty())
        folders.config = underHome("/.config");
    folders.data = absolute(lookup.environment("XDG_DATA_HOME"));
    if (folders.data.empty())
        folders.data = underHome("/.local/share");
    return folders;
}

std::string preferencesPath(const UserFolders &folders)
{
    return folders.config.empty() ? std::string() : folders.config + "/qirvan/qirvan.ini";
}

std::string learnedWordsPath(const UserFolders &folders, std::string_view applicationName)
{
    return folders.data.empty() ? std::string()
                                : folders.data + "/" + std::string(applicationName) + "/learned-words.txt";
}

std::string learnedPairsPath(const std::string &learnedWordsPath)
{
    return learnedWordsPath.empty() ? std::string() : parentFolder(learnedWordsPath) + "/learned-pairs.txt";
}

} // namespace qirvan
