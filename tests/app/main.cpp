// SPDX-License-Identifier: GPL-3.0-or-later
#include "ErrorBox.h"
#include "SentenceModel.h"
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
    // A small table of words and a small model of the words around them: no dictionary to
    // wait for (the end-to-end tests use the real one).
    setLexiconLoader([] {
        auto sentences = std::make_shared<qirvan::SentenceModel>();
        sentences->addVarieties("#\tmsa eg lev gulf ma dz tn\n"
                                "#total\t1000000 1000000 1000000 1000000 1000000 1000000 1000000\n"
                                "\u0633\u0644\u0627\u0645\t900 900 900 900 900 900 900\n"     // سلام
                                "\u0633\u0627\u0644\u0645\t100 100 100 100 100 100 100\n"     // سالم
                                "\u0635\u0628\u0627\u062d\t100 100 100 100 100 100 100\n"     // صباح
                                "\u0643\u062a\u0627\u0628\t1000 0 1000 1000 1000 1000 1000\n" // كتاب
                                "\u0643\u062a\u0628\t0 3000 0 0 0 0 0\n"                      // كتب: Egyptian
                                "\u062f\u0644\u0648\u0642\u062a\u064a\t0 2000 0 0 0 0 0\n"    // دلوقتي: Egyptian
                                "\u0647\u0644\u0642\t0 0 3000 0 0 0 0\n");                    // هلق: Levantine
        sentences->addPairs("\u0635\u0628\u0627\u062d \u0633\u0627\u0644\u0645\t500\n");      // صباح سالم
        sentences->addLatinWords("meeting\t142.45\t3.59\n");
        sentences->finish();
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
            {},
            std::move(sentences),
            {}};
    });
    ::testing::InitGoogleTest(&argc, argv);
    GuardedApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
