// SPDX-License-Identifier: GPL-3.0-or-later
#include "WordForms.h"

#include "RankingCosts.h"

#include <algorithm>
#include <string>

namespace qirvan {

using namespace search;

namespace {

// Clitics: one-letter words and the article before a word, pronouns after it.
constexpr std::u16string_view cliticsBefore[] = {
    u"\u0648",                   // و
    u"\u0641",                   // ف
    u"\u0628",                   // ب
    u"\u0644",                   // ل
    u"\u0643",                   // ك
    u"\u0627\u0644",             // ال
    u"\u0648\u0627\u0644",       // وال
    u"\u0641\u0627\u0644",       // فال
    u"\u0628\u0627\u0644",       // بال
    u"\u0643\u0627\u0644",       // كال
    u"\u0644\u0644",             // لل
    u"\u0648\u0628",             // وب
    u"\u0648\u0644",             // ول
    u"\u0641\u0628",             // فب
    u"\u0641\u0644",             // فل
    u"\u0648\u0644\u0644",       // ولل
    u"\u0648\u0628\u0627\u0644", // وبال
};
constexpr std::u16string_view cliticsAfter[] = {
    u"\u0647",             // ه
    u"\u0647\u0627",       // ها
    u"\u0647\u0645",       // هم
    u"\u0647\u0646",       // هن
    u"\u0647\u0645\u0627", // هما
    u"\u0646\u0627",       // نا
    u"\u0643",             // ك
    u"\u0643\u0645",       // كم
    u"\u0643\u0646",       // كن
    u"\u064A",             // ي
    u"\u0646\u064A",       // ني
};
// Before a present-tense verb (which starts with ي ت ن or أ): b- (Egypt, the Levant),
// ha-, 7a- (the future), ka-, ta- (Morocco), gha- (the Moroccan future).
struct VerbPrefix {
    std::u16string_view text;
    float cost; // besides costs.clitic
};
constexpr VerbPrefix verbPrefixes[] = {
    {u"\u0628", 0.0f},       // ب
    {u"\u0647", 0.0f},       // ه
    {u"\u062D", 0.0f},       // ح
    {u"\u0643", 0.0f},       // ك
    {u"\u062A", 0.0f},       // ت
    {u"\u063A\u0627", 0.0f}, // غا
    {u"\u063A", 0.0f},       // غ
    // ka-, ta- are mostly written without their vowel (كنقول، تنمشي)
    {u"\u0643\u0627", costs.vowelledPrefix}, // كا
    {u"\u062A\u0627", costs.vowelledPrefix}, // تا
};
constexpr std::u16string_view presentTenseLetters = u"\u064A\u062A\u0646\u0623\u0627"; // ي ت ن أ ا
constexpr std::u16string_view pluralEndings[] = {
    u"\u0627\u062A", // ات
    u"\u0648\u0646", // ون
    u"\u064A\u0646", // ين
};
// The endings of a verb with its subject the lists seldom hold: the dialects' past
// (شربتي، شربتو، شربو) and the present's plural (كنشربو، يشربوا); read off the verb's
// stem, as the pronouns are.
constexpr std::u16string_view verbEndings[] = {
    u"\u062A\u064A", // تي
    u"\u062A\u0648", // تو
    u"\u0648",       // و
    u"\u0648\u0627", // وا
};
// The letters of the person before a stem: ن ت ي (the first person's أ is Standard, and
// the lists hold its forms).
constexpr std::u16string_view personLetters = u"\u064A\u062A\u0646";
constexpr std::u16string_view negationBefore = u"\u0645\u0627"; // ما
constexpr char16_t negationAfter = u'\u0634';                   // ش

// The rank of the stem, a ta before a pronoun read as the ta marbuta it was
// (مدرستها: مدرسة); 0 when it is no common word.
std::uint32_t stemRank(std::u16string_view stem, bool pronounAfter, const Lexicon &lexicon, std::u16string &scratch)
{
    if (stem.size() < minStemLength)
        return 0;
    if (const std::uint32_t rank = lexicon.commonRank(stem))
        return rank;
    if (pronounAfter && stem.back() == taLetter) {
        scratch.assign(stem);
        scratch.back() = taMarbutaLetter;
        return lexicon.commonRank(scratch);
    }
    return 0;
}

// The best reading of the spelling as a common word with pronouns after it: the cost
// of the pronoun plus the stem's rarity. A verb's ending is likelier once a verb's
// prefix was read.
float withPronounScore(std::u16string_view word, const Lexicon &lexicon, std::u16string &scratch, bool verb = false)
{
    float best = noStem;
    if (const std::uint32_t rank = stemRank(word, false, lexicon, scratch))
        best = rarity(rank);
    for (std::u16string_view after : cliticsAfter) {
        if (word.size() < after.size() + minStemLength || word.substr(word.size() - after.size()) != after)
            continue;
        if (const std::uint32_t rank = stemRank(word.substr(0, word.size() - after.size()), true, lexicon, scratch))
            best = std::min(best, costs.pronoun + rarity(rank));
    }
    // The sound plurals: معلمون, معلمين from معلم; معلمات from معلم or معلمة.
    for (std::u16string_view ending : pluralEndings) {
        if (word.size() < ending.size() + minStemLength || word.substr(word.size() - ending.size()) != ending)
            continue;
        const std::u16string_view stem = word.substr(0, word.size() - ending.size());
        std::uint32_t rank = lexicon.commonRank(stem);
        if (!rank && ending == pluralEndings[0]) {
            scratch.assign(stem);
            scratch += taMarbutaLetter;
            rank = lexicon.commonRank(scratch);
        }
        if (rank)
            best = std::min(best, costs.pronoun + rarity(rank));
    }
    for (std::u16string_view ending : verbEndings) {
        if (word.size() < ending.size() + minStemLength || word.substr(word.size() - ending.size()) != ending)
            continue;
        if (const std::uint32_t rank = lexicon.commonRank(word.substr(0, word.size() - ending.size())))
            best = std::min(best, costs.pronoun + (verb ? 0.0f : costs.nounEnding) + rarity(rank));
    }
    return best;
}

// The best reading of the spelling as a present-tense verb with its prefix, or as a word
// with pronouns after it.
float withVerbPrefixScore(std::u16string_view word, const Lexicon &lexicon, std::u16string &scratch)
{
    float best = withPronounScore(word, lexicon, scratch);
    for (const VerbPrefix &verbPrefix : verbPrefixes) {
        const std::u16string_view prefix = verbPrefix.text;
        if (word.size() < prefix.size() + minStemLength || word.substr(0, prefix.size()) != prefix ||
            presentTenseLetters.find(word[prefix.size()]) == std::u16string_view::npos)
            continue;
        const float rest = withPronounScore(word.substr(prefix.size()), lexicon, scratch, true);
        if (rest < noStem)
            best = std::min(best, costs.clitic + verbPrefix.cost + rest);
    }
    // The person's letter before a stem the lexicon knows, with or without the prefix:
    // كنلعنو is ك ن لعن و, نشربو is ن شرب و. The stem is the verb as the lists hold it
    // (the Standard past, a dialect stem).
    const auto personAndStem = [&](std::size_t at, float before) {
        if (word.size() < at + 1 + minStemLength || personLetters.find(word[at]) == std::u16string_view::npos)
            return;
        const float rest = withPronounScore(word.substr(at + 1), lexicon, scratch, true);
        if (rest < noStem)
            best = std::min(best, before + costs.person + rest);
    };
    // Without a prefix, only the plural's or the feminine's ending tells a verb (نشربو،
    // تشربي) from a word that merely starts with one of the letters (تعام is no verb).
    if (word.ends_with(u'\u0648') || word.ends_with(u"\u0648\u0627") || word.ends_with(u'\u064A'))
        personAndStem(0, 0.0f);
    for (const VerbPrefix &verbPrefix : verbPrefixes)
        if (word.size() > verbPrefix.text.size() && word.substr(0, verbPrefix.text.size()) == verbPrefix.text)
            personAndStem(verbPrefix.text.size(), costs.clitic + verbPrefix.cost);
    // ha-, b- before the first person swallow its hamza: ha3mel هعمل, from أعمل.
    for (const VerbPrefix &verbPrefix : verbPrefixes) {
        const std::u16string_view prefix = verbPrefix.text;
        if (word.size() < prefix.size() + minStemLength || word.substr(0, prefix.size()) != prefix)
            continue;
        std::u16string firstPerson = u"\u0623"; // أ
        firstPerson += word.substr(prefix.size());
        if (const std::uint32_t rank = lexicon.commonRank(firstPerson))
            best = std::min(best, costs.clitic + verbPrefix.cost + rarity(rank));
    }
    return best;
}

} // namespace

float search::cliticScore(std::u16string_view word, const Lexicon &lexicon)
{
    std::u16string scratch;
    float best = withVerbPrefixScore(word, lexicon, scratch);
    for (std::u16string_view before : cliticsBefore) {
        if (word.size() < before.size() + minStemLength || word.substr(0, before.size()) != before)
            continue;
        const float rest = withVerbPrefixScore(word.substr(before.size()), lexicon, scratch);
        if (rest < noStem)
            best = std::min(best, costs.clitic + rest);
    }
    // The negation around a word and its pronoun: ما فهمت ش, ما عند ي ش, written as one
    // word (مافهمتش, ماعنديش).
    if (word.size() > negationBefore.size() + 1 && word.substr(0, negationBefore.size()) == negationBefore &&
        word.back() == negationAfter) {
        const std::u16string_view inner = word.substr(negationBefore.size(), word.size() - negationBefore.size() - 1);
        float rest = withVerbPrefixScore(inner, lexicon, scratch);
        // Some of the dialects' commonest words are two letters long (ما جا ش, ما كا ش).
        if (inner.size() == 2 && lexicon.isDialect(inner))
            if (const std::uint32_t rank = lexicon.commonRank(inner))
                rest = std::min(rest, rarity(rank));
        for (std::u16string_view after : cliticsAfter)
            if (inner.size() >= after.size() + minStemLength && inner.substr(inner.size() - after.size()) == after)
                rest =
                    std::min(rest, withVerbPrefixScore(inner.substr(0, inner.size() - after.size()), lexicon, scratch));
        if (rest < noStem)
            best = std::min(best, costs.clitic + rest);
    }
    return best;
}

bool search::isDialectWithArticle(std::u16string_view word, const Lexicon &lexicon)
{
    for (std::u16string_view before : cliticsBefore) {
        // Not كال: كاليما is no ka- and the article before يما.
        const bool article = (before.ends_with(u"\u0627\u0644") && !before.starts_with(u'\u0643')) ||
                             before == u"\u0644\u0644" || before == u"\u0648\u0644\u0644";
        if (article && word.size() >= before.size() + minStemLength && word.starts_with(before) &&
            lexicon.isDialect(word.substr(before.size())))
            return true;
    }
    return false;
}

NisbaBase search::nisbaBase(std::u16string_view word, const Lexicon &lexicon)
{
    constexpr char16_t ya = u'\u064A';
    constexpr std::u16string_view awi = u"\u0627\u0648\u064A"; // اوي
    NisbaBase best;
    if (word.size() < minStemLength + 1 || word.back() != ya)
        return best;
    std::u16string base;
    // A word that is no name makes a family name with -awi alone (الشرقاوي): with -i it
    // is likelier a given name the keys spell another way (Hani هاني, not الحاني).
    const auto consider = [&](std::u16string_view stem, bool words) {
        for (const bool withTaMarbuta : {false, true}) {
            base.assign(stem);
            if (withTaMarbuta)
                base += taMarbutaLetter;
            if (const std::uint32_t rank = lexicon.commonRank(base)) {
                const bool name = lexicon.isName(base);
                const float score = rarity(rank) + (name ? 0.0f : costs.nisbaOfWord);
                if ((name || words) && score < best.score)
                    best = {score, name};
            }
        }
    };
    consider(word.substr(0, word.size() - 1), false);
    if (word.size() >= awi.size() + 2 && word.ends_with(awi))
        consider(word.substr(0, word.size() - awi.size()), true);
    return best;
}

} // namespace qirvan
