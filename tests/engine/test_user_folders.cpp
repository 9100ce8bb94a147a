// SPDX-License-Identifier: GPL-3.0-or-later
// Where the user's files go: the XDG folders, HOME, else the password database; never
// the root of the disk.
#include "UserFolders.h"

#include <gtest/gtest.h>

#include <map>

using namespace qirvan;

TEST(UserFolders, FromTheEnvironmentElseThePasswordDatabaseElseNowhere)
{
    struct Case {
        const char *name;
        std::map<std::string, std::string> environment;
        std::optional<std::string> passwordHome;
        std::string config, data;
    };
    const Case cases[] = {
        {"HOME", {{"HOME", "/home/amal"}}, "/home/other", "/home/amal/.config", "/home/amal/.local/share"},
        {"XDG folders",
         {{"HOME", "/home/amal"}, {"XDG_CONFIG_HOME", "/cfg"}, {"XDG_DATA_HOME", "/data"}},
         std::nullopt,
         "/cfg",
         "/data"},
        {"relative or empty XDG folders are ignored",
         {{"HOME", "/home/amal"}, {"XDG_CONFIG_HOME", "cfg"}, {"XDG_DATA_HOME", ""}},
         std::nullopt,
         "/home/amal/.config",
         "/home/amal/.local/share"},
        {"HOME unset: the password database", {}, "/root", "/root/.config", "/root/.local/share"},
        {"HOME empty or the root", {{"HOME", "/"}}, "/home/amal", "/home/amal/.config", "/home/amal/.local/share"},
        {"no home at all: nowhere", {}, std::nullopt, "", ""},
        {"a home of / is none", {}, "/", "", ""},
        {"no home, but XDG folders", {{"XDG_CONFIG_HOME", "/cfg"}, {"XDG_DATA_HOME", "/data"}}, "/", "/cfg", "/data"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const UserLookup lookup{[&](const char *name) -> std::optional<std::string> {
                                    const auto it = c.environment.find(name);
                                    return it == c.environment.end() ? std::nullopt : std::optional(it->second);
                                },
                                [&] { return c.passwordHome; }};
        const UserFolders folders = userFolders(lookup);
        EXPECT_EQ(folders.config, c.config);
        EXPECT_EQ(folders.data, c.data);
        EXPECT_EQ(preferencesPath(folders), c.config.empty() ? "" : c.config + "/qirvan/qirvan.ini");
        EXPECT_EQ(learnedWordsPath(folders, "qirvan.com"),
                  c.data.empty() ? "" : c.data + "/qirvan.com/learned-words.txt");
        EXPECT_EQ(learnedPairsPath(learnedWordsPath(folders, "qirvan.com")),
                  c.data.empty() ? "" : c.data + "/qirvan.com/learned-pairs.txt");
    }
}

// The real lookup, as root with HOME unset: the password database's home, not "/".
TEST(UserFolders, TheRealLookupTakesThePasswordDatabasesHome)
{
    const UserLookup system = systemLookup();
    const auto home = system.passwordHome();
    if (!home || home->empty() || *home == "/")
        GTEST_SKIP() << "this user has no home folder in the password database";
    UserLookup noHome = system;
    noHome.environment = [&](const char *name) {
        return std::string_view(name) == "HOME" ? std::nullopt : system.environment(name);
    };
    EXPECT_EQ(userFolders(noHome).home, *home);
}
