// SPDX-License-Identifier: GPL-3.0-or-later
#include "ErrorBox.h"
#include "TableLexicon.h"
#include "WordSuggestions.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The windows keep preferences and learned words: never in the real user's folders.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    // A small table of words: no dictionary to wait for (the end-to-end tests use the real one).
    setLexiconLoader([] {
        return LoadedLexicon{
            std::make_shared<TableLexicon>(std::map<std::u16string, std::uint32_t, std::less<>>{{u"سلام", 1},
                                                                                                {u"سلم", 20},
                                                                                                {u"سالم", 30},
                                                                                                {u"مرحبا", 2},
                                                                                                {u"شكرا", 3},
                                                                                                {u"كيت", 50},
                                                                                                {u"كتاب", 4},
                                                                                                {u"كتب", 9},
                                                                                                {u"عربي", 5},
                                                                                                {u"ثلج", 60},
                                                                                                {u"خبز", 7},
                                                                                                {u"أهلا", 6},
                                                                                                {u"كلب", 40},
                                                                                                {u"باب", 8},
                                                                                                {u"صباح", 10}}),
            {}};
    });
    ::testing::InitGoogleTest(&argc, argv);
    GuardedApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
