// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a sentence: the model on small texts, and the converter and the suggestions in
// context on the shipped word data and the real dictionary.
#include "DictionaryLexicon.h"
#include "LearnedWords.h"
#include "SentenceModel.h"
#include "Sentences.h"
#include "Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using qirvan::Dialect;
using qirvan::SentenceModel;

namespace {

std::string utf8(std::u16string_view s)
{
    std::string out;
    qirvan::appendUtf8(out, s);
    return out;
}

// Three varieties' words in the columns of ar-varieties.txt: msa eg lev gulf ma dz tn.
SentenceModel smallModel()
{
    SentenceModel model;
    model.addVarieties("#\tmsa eg lev gulf ma dz tn\n"
                       "#total\t1000000 1000000 1000000 1000000 1000000 1000000 1000000\n"
                       "\u0641\u064a\t5000 5000 5000 5000 5000 5000 5000\n"        // في: everyone's
                       "\u062f\u0647\t0 4000 0 100 0 0 0\n"                        // ده: Egyptian
                       "\u062f\u0644\u0648\u0642\u062a\u064a\t0 2000 0 0 0 0 0\n"  // دلوقتي
                       "\u0647\u0644\u0642\t0 0 3000 0 0 0 0\n"                    // هلق: Levantine
                       "\u0635\u0648\u062a\t2000 2000 2000 2000 2000 2000 2000\n"  // صوت
                       "\u0639\u0644\u064a\t9000 9000 9000 9000 9000 9000 9000\n"  // علي
                       "\u0639\u0627\u0644\u064a\t500 500 500 500 500 500 500\n"); // عالي
    model.addPairs("\u0635\u0648\u062a \u0639\u0627\u0644\u064a\t300\n");          // صوت عالي
    model.addDialectTags("# arabic\tdialects\n\u0631\u062d\tlev\t1\tgoing to\n");
    model.addLatinWords("meeting\t142.45\t3.59\nfatigu\u00e9\t0.00\t40.31\n");
    model.finish();
    return model;
}

const qirvan::DictionaryLexicon *realLexicon()
{
    static const auto loaded = qirvan::DictionaryLexicon::load(qirvan::findWordsData(qirvan::executableDir()));
    return loaded.lexicon.get();
}

const SentenceModel *realModel()
{
    static const auto loaded = [] {
        const auto paths = qirvan::findWordsData(qirvan::executableDir());
        return SentenceModel::load(paths.commonWords.parent_path(), paths.lexiconDir);
    }();
    return loaded.model.get();
}

qirvan::KeyTable defaultTable()
{
    qirvan::KeyTable table;
    qirvan::setDefaultLayout(table);
    return table;
}

} // namespace

TEST(SentenceModel, DialectNamesBothWaysAndNothingElse)
{
    for (std::size_t i = 0; i < qirvan::dialectCount; ++i) {
        const auto d = static_cast<Dialect>(i);
        EXPECT_EQ(qirvan::parseDialect(qirvan::dialectLabel(d)), d);
        EXPECT_EQ(qirvan::parseDialect(qirvan::dialectCode(d)), d);
    }
    EXPECT_EQ(qirvan::parseDialect("EG"), Dialect::Egyptian);
    EXPECT_EQ(qirvan::parseDialect("Égyptien"), Dialect::Egyptian);
    EXPECT_EQ(qirvan::parseDialect("levantin"), Dialect::Levantine);
    for (const char *bad : {"", "egypt", "automatic", "lev ", "msa,eg"})
        EXPECT_EQ(qirvan::parseDialect(bad), std::nullopt) << bad;
}

TEST(SentenceModel, PairsLeanOnlyWhereSeenAndHamzaSeatsFold)
{
    const SentenceModel model = smallModel();
    EXPECT_GT(model.pairBonus(u"صوت", u"عالي"), 1.0f);
    EXPECT_EQ(model.pairBonus(u"عالي", u"صوت"), 0.0f);
    EXPECT_EQ(model.pairBonus(u"في", u"عالي"), 0.0f);
    // Counts filed under a bare alef answer for أ إ آ too.
    SentenceModel alef;
    alef.addVarieties("\u0627\u0646\u0627\t10 10 10 10 10 10 10\n");
    alef.finish();
    EXPECT_GT(alef.perMillion(u"أنا"), 0.0f);
    EXPECT_EQ(alef.perMillion(u"أنت"), 0.0f);
}

TEST(SentenceModel, DialectReadFromTheWords)
{
    const SentenceModel model = smallModel();
    const struct {
        std::vector<std::u16string> words;
        Dialect dialect;
    } cases[] = {
        {{u"ده", u"دلوقتي"}, Dialect::Egyptian},
        {{u"في", u"هلق"}, Dialect::Levantine},
        {{u"رح"}, Dialect::Levantine},         // the hand-written list's tag alone
        {{u"في", u"صوت"}, Dialect::Automatic}, // everyone's words say nothing
        {{}, Dialect::Automatic},
        {{u"كلمة"}, Dialect::Automatic}, // unknown
    };
    for (const auto &c : cases)
        EXPECT_EQ(model.detect(c.words), c.dialect) << utf8(c.words.empty() ? u"" : c.words.front());
    EXPECT_GT(model.dialectLean(u"ده", Dialect::Egyptian), 0.5f);
    EXPECT_LT(model.dialectLean(u"ده", Dialect::Levantine), -0.5f);
    EXPECT_EQ(model.dialectLean(u"ده", Dialect::Automatic), 0.0f);
}

TEST(SentenceModel, AFewSightingsSayLessOfADialectThanMany)
{
    SentenceModel model;
    model.addVarieties("#\tmsa eg lev gulf ma dz tn\n"
                       "#total\t1000000 1000000 1000000 1000000 1000000 1000000 1000000\n"
                       "\u0643\u0644\u0645\u0629\t0 0 2 0 0 0 0\n"     // كلمة: seen twice
                       "\u0628\u0632\u0627\u0641\t0 0 0 0 600 500 0\n" // بزاف: the Maghreb's
                       "\u0634\u0648\u0641\t0 0 2000 0 0 0 0\n");      // شوف: seen often
    model.finish();
    EXPECT_GT(model.dialectLean(u"كلمة", Dialect::Levantine), 0.0f);
    EXPECT_LT(model.dialectLean(u"كلمة", Dialect::Levantine), model.dialectLean(u"شوف", Dialect::Levantine) - 0.2f);
    // A word of two of the Maghreb's dialects says the Maghreb: its first, not nothing.
    EXPECT_EQ(model.detect(std::vector<std::u16string>{u"بزاف"}), Dialect::Moroccan);
}

TEST(Sentences, TheWordBeforeChoosesAWord)
{
    const auto *lexicon = realLexicon();
    ASSERT_NE(lexicon, nullptr);
    const SentenceModel model = smallModel();
    const auto table = defaultTable();
    const auto alone = qirvan::suggestInContext(table, u"3ali", *lexicon, nullptr, &model, {});
    ASSERT_FALSE(alone.empty());
    ASSERT_NE(alone.front(), u"عالي") << "pick keys whose first word alone is not عالي";
    const auto after = qirvan::suggestInContext(table, u"3ali", *lexicon, nullptr, &model, {{u"صوت"}});
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after.front(), u"عالي");
    // The keys as typed are always offered: last when they are no English or French word.
    EXPECT_EQ(alone.back(), u"3ali");
    EXPECT_LE(alone.size(), 9u);
}

TEST(Sentences, DialectOfTheWordsBeforeOrOfTheSetting)
{
    const auto *lexicon = realLexicon();
    const auto *model = realModel();
    ASSERT_NE(lexicon, nullptr);
    ASSERT_NE(model, nullptr);
    const auto table = defaultTable();
    const struct {
        qirvan::WordContext context;
        std::u16string_view first;
    } cases[] = {
        {{{u"رح", u"هلق"}, Dialect::Automatic}, u"معك"},
        {{{u"ده", u"دلوقتي"}, Dialect::Automatic}, u"معاك"},
        {{{}, Dialect::Levantine}, u"معك"},
        {{{}, Dialect::Egyptian}, u"معاك"},
        {{{u"ده", u"دلوقتي"}, Dialect::Levantine}, u"معك"}, // the setting wins
    };
    for (const auto &c : cases) {
        const auto words = qirvan::suggestInContext(table, u"ma3ak", *lexicon, nullptr, model, c.context);
        ASSERT_FALSE(words.empty());
        EXPECT_EQ(words.front(), c.first) << qirvan::dialectLabel(c.context.dialect) << " "
                                          << (c.context.before.empty() ? "" : utf8(c.context.before.front()));
    }
}

TEST(Sentences, LatinWordsFirstWhenLikelierThanArabizi)
{
    const auto *lexicon = realLexicon();
    const auto *model = realModel();
    ASSERT_NE(lexicon, nullptr);
    ASSERT_NE(model, nullptr);
    const auto table = defaultTable();
    for (const std::u16string_view latin : {u"meeting", u"please", u"fatigué"}) {
        const auto words = qirvan::suggestInContext(table, latin, *lexicon, nullptr, model, {});
        ASSERT_FALSE(words.empty());
        EXPECT_EQ(words.front(), latin) << utf8(latin);
    }
    // Digits for letters say Arabizi; so do the everyday Arabizi words.
    for (const std::u16string_view arabizi : {u"3ala", u"salam", u"ana", u"la"}) {
        const auto words = qirvan::suggestInContext(table, arabizi, *lexicon, nullptr, model, {});
        ASSERT_GE(words.size(), 2u);
        EXPECT_NE(words.front(), arabizi) << utf8(arabizi);
        EXPECT_EQ(words.back(), arabizi) << utf8(arabizi);
    }
}

TEST(Sentences, TheKeysAsTypedPickedComeWhereTheUserPickedThem)
{
    const auto *lexicon = realLexicon();
    const auto *model = realModel();
    ASSERT_NE(lexicon, nullptr);
    ASSERT_NE(model, nullptr);
    const auto table = defaultTable();
    qirvan::LearnedWords learned;
    learned.learn(u"salam", u"salam");
    auto words = qirvan::suggestInContext(table, u"salam", *lexicon, &learned, model, {});
    ASSERT_GE(words.size(), 2u);
    EXPECT_EQ(words.front(), u"salam") << "kept in Latin letters the last time";
    EXPECT_EQ(std::count(words.begin(), words.end(), u"salam"), 1);
    // An Arabic word picked since comes before it; the Latin still before the rest.
    learned.learn(u"salam", u"سلام"); // سلام
    words = qirvan::suggestInContext(table, u"salam", *lexicon, &learned, model, {});
    ASSERT_GE(words.size(), 3u);
    EXPECT_EQ(words[0], u"سلام");
    EXPECT_EQ(words[1], u"salam");
}

TEST(Sentences, ConverterKeepsWhatIsNoWordAndJoinsArticles)
{
    const auto *lexicon = realLexicon();
    const auto *model = realModel();
    ASSERT_NE(lexicon, nullptr);
    ASSERT_NE(model, nullptr);
    const auto table = defaultTable();
    const struct {
        std::u16string_view in, out;
    } cases[] = {
        {u"el beit", u"البيت"},
        {u"w ba3den", u"وبعدين"},
        {u"l dar", u"للدار"},
        // A short word typed apart joins its word as Arabic writes it: l with the article's
        // alef or without (لخالتي has none), f and b before the article as heard, hal as the
        // dialects' "this" before a noun, or the question's هل apart before a verb or an
        // article of its own.
        {u"w el beit", u"والبيت"},
        {u"l 5alti", u"لخالتي"},
        {u"f ssouk, f lbeit", u"فالسوق, فالبيت"},
        {u"b hal tariqa", u"بهالطريقة"},
        {u"hal shahr", u"هالشهر"},
        {u"hal tadrus?", u"هل تدرس?"},
        {u"hal al-jaww jameel?", u"هل الجو جميل?"},
        // A dialect's word the common-word list lacks, written often in the running texts.
        {u"omi nayma", u"امي نايمة"},
        {u"hiya nayma daba", u"هي نايمة دابا"},
        // In a dialect a final vowel typed is the word's letter (مريضة, not مريض).
        {u"ana mrida bzaf lyoum", u"انا مريضة بزاف اليوم"},
        // ...though not so strongly that a short one is written (انت, not انتى); and chat in
        // the dialects writes the alef bare (انت, اكل, امي).
        {u"enta mesh fahem 7aga", u"انت مش فاهم حاجة"},
        {u"ana 3ayez akol 7aga", u"انا عايز اكل حاجة"},
        // Standard Arabic typed as chat keeps its hamzas, though its first person is rarer
        // in the Standard texts than in a dialect's.
        {u"ana la a3rif madha aktub", u"أنا لا أعرف ماذا أكتب"},
        // A noun with its article typed with a final a or i, no dialect known: its ta marbuta,
        // its nisba's ya.
        {u"al-ra2isa al-jadida", u"الرئيسة الجديدة"},
        {u"al-6abaq al-ra2isi", u"الطابق الرئيسي"},
        // Each 2 of a word may be its qaf: the hamza seats of two 2s do not crowd it out.
        {u"ba3d 10 d2aye2", u"بعد 10 دقايق"},
        // An e that starts a word may be its long i (eh: ايه, as Egypt says it).
        {u"enta 3ayez eh?", u"انت عايز ايه?"},
        {u"https://www.example.com", u"https://www.example.com"},
        {u"www.example.com/salam.", u"www.example.com/salam."},
        {u"example.com", u"example.com"},
        {u"a.b@gmail.com", u"a.b@gmail.com"},
        {u"06 12 34, 10:30 10h30", u"06 12 34, 10:30 10h30"},
        {u"#salam @marhaba :D", u"#salam @marhaba :D"},
        {u"salam, marhaba!", u"سلام, مرحبا!"},
        {u"meeting", u"meeting"},
        // A short English or French word beside a Latin word is theirs (me, un, on).
        {u"please call me tomorrow", u"please call me tomorrow"},
        {u"text me ba3d shwaya", u"text me بعد شوية"},
        {u"ana 3andi un probleme", u"أنا عندي un probleme"},
        {u"on va manger daba", u"on va manger دابا"},
        {u"c'est trop fatigué", u"c'est trop fatigué"},
        // English contractions are English words: the lists hold them without their apostrophe.
        {u"let's see ba3den", u"let's see بعدين"},
        {u"ana mesh 3aref, i don't know", u"انا مش عارف, i don't know"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(utf8(qirvan::convertSentences(table, c.in, *lexicon, nullptr, model)), utf8(c.out)) << utf8(c.in);
}

TEST(Sentences, NoAccentedLetterInsideAnArabicWord)
{
    const auto *lexicon = realLexicon();
    const auto *model = realModel();
    ASSERT_NE(lexicon, nullptr);
    ASSERT_NE(model, nullptr);
    const auto table = defaultTable();
    // Accented letters read as what they stand for, or the word kept whole.
    const std::u16string out =
        qirvan::convertSentences(table, u"3lé rasi, ana mrîda lyoum w khôya fatigué, ça va", *lexicon, nullptr, model);
    std::size_t at = 0;
    while (at < out.size()) {
        std::size_t end = out.find(u' ', at);
        end = end == std::u16string::npos ? out.size() : end;
        const std::u16string_view word = std::u16string_view(out).substr(at, end - at);
        const bool arabic =
            std::any_of(word.begin(), word.end(), [](char16_t c) { return c >= 0x0600 && c <= 0x06FF; });
        const bool latin = std::any_of(word.begin(), word.end(), [](char16_t c) {
            return (c >= u'a' && c <= u'z') || (c >= 0x00C0 && c <= 0x00FF);
        });
        EXPECT_FALSE(arabic && latin) << utf8(word);
        at = end + 1;
    }
    EXPECT_NE(out.find(u"fatigué"), std::u16string::npos) << utf8(out);
}
