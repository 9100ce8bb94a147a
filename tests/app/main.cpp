// SPDX-License-Identifier: GPL-3.0-or-later
#include "ErrorBox.h"
#include "TableLexicon.h"
#include "WordSuggestions.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // The windows keep preferences and learned words: never in the real user's folders.
    QTemporaryDir home;
    // The offscreen screen is 800 × 600 unless told otherwise, too small for the main
    // window as designed: the tests see it on a desktop screen.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen") {
        QFile screens(home.filePath(QStringLiteral("screens.json")));
        if (screens.open(QIODevice::WriteOnly))
            screens.write(R"({"screens": [{"name": "desktop", "x": 0, "y": 0, "width": 1280, "height": 1024,
                "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        screens.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toUtf8());
    }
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
