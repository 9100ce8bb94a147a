// SPDX-License-Identifier: GPL-3.0-or-later
// The last stage of the word search: the spellings ranked as words. Every cost it adds is
// in RankingCosts.h.
#include "ArabiziWords.h"
#include "LearnedWords.h"
#include "RankingCosts.h"
#include "SpellingRules.h"
#include "WordForms.h"

#include <algorithm>
#include <string>

namespace qirvan {

using namespace search;

namespace {

// Whether the keys write each long vowel inside the word (between two letters) with a
// vowel of their own, in order, and at least one: an a for alef (rajel راجل, rah راه,
// m3ak معاك, but not ktab for كتاب), i, ee, ii or ei for ya (meen مين, kima كيما), o, u,
// ou or oo for waw. A lone e is mostly short; y and w are the consonants ي and و. A final
// long vowel tells nothing: Standard Arabic leaves out the final a it says (هو); but a
// final vowel typed must be the word's.
bool keysWriteItsLongVowels(std::u16string_view keys, std::u16string_view word)
{
    constexpr char16_t alef = u'\u0627', ya = u'\u064A', waw = u'\u0648';
    if (word.size() < 3)
        return false;
    // Nor a word that leaves out the final vowel typed (fiha is فيها, not فيه).
    const char16_t lastKey = lower(keys.back());
    const std::u16string_view endings = lastKey == u'a'                      ? u"\u0627\u0629\u0649" // ا ة ى
                                        : lastKey == u'i'                    ? u"\u064A"             // ي
                                        : lastKey == u'o' || lastKey == u'u' ? u"\u0648\u0647"       // و ه
                                                                             : u"";
    if (!endings.empty() && endings.find(word.back()) == std::u16string_view::npos)
        return false;
    // The active participle (فاعل: راجل, عامل) says i or e after its alef's consonant:
    // rajel, 3amel; rajul and 3amal are another word (رجل, عمل), and so, as often as not,
    // is a word with no second vowel (sahl: سهل). Not so the past's she (قالت: 2alat).
    const auto isLongVowel = [&](char16_t c) { return c == alef || c == ya || c == waw; };
    if (word.size() == 4 && word[1] == alef && !isLongVowel(word[2]) && !isLongVowel(word[3]) && word[3] != taLetter) {
        std::size_t runs = 0;
        for (std::size_t i = 1; i + 1 < keys.size(); ++i) {
            if (!isVowelKey(keys[i]) || isVowelKey(keys[i - 1]))
                continue;
            if (++runs == 2 && lower(keys[i]) != u'e' && lower(keys[i]) != u'i')
                return false;
        }
        if (runs < 2)
            return false;
    }
    // A vowel before a doubled consonant (3ammi, homma) closes its syllable: Arabic says
    // it short. Before two other consonants it may be long all the same, in the Maghreb
    // above all (kant كانت, dart دارت).
    const auto closedAfter = [&](std::size_t next) {
        return next + 1 < keys.size() && !isLatinVowelOrHyphen(keys[next]) && lower(keys[next]) != u'y' &&
               lower(keys[next]) != u'w' && lower(keys[next]) == lower(keys[next + 1]);
    };
    // The long vowels the keys write, in order; a consonant y or w as its letter, marked.
    struct Written {
        char16_t letter;
        bool vowel;
    };
    std::vector<Written> written;
    for (std::size_t i = 1; i < keys.size();) {
        const char16_t c = lower(keys[i]);
        if (c == u'y' || c == u'w') {
            written.push_back({c == u'y' ? ya : waw, false});
            ++i;
            continue;
        }
        if (!isVowelKey(c) &&
            std::u16string_view(u"\u00e0\u00e2\u00ee\u00f4\u00fb").find(c) == std::u16string_view::npos) {
            ++i;
            continue;
        }
        std::size_t end = i;
        std::u16string run;
        while (end < keys.size() && (isVowelKey(keys[end]) ||
                                     std::u16string_view(u"\u00e0\u00e2\u00ee\u00f4\u00fb").find(lower(keys[end])) !=
                                         std::u16string_view::npos))
            run += lower(keys[end++]);
        i = end;
        if (closedAfter(end))
            continue;
        char16_t letter = 0;
        if (run == u"a" || run == u"aa" || run == u"\u00e0" || run == u"\u00e2")
            letter = alef;
        else if (run == u"i" || run == u"ee" || run == u"ii" || run == u"ei" || run == u"\u00ee")
            letter = ya;
        else if (run == u"o" || run == u"u" || run == u"ou" || run == u"oo" || run == u"uu" || run == u"\u00f4" ||
                 run == u"\u00fb")
            letter = waw;
        // A vowel before its own glide is the glide's (huwa: هو, hiya: هي).
        const char16_t after = end < keys.size() ? lower(keys[end]) : u'\0';
        if (letter && !(letter == waw && after == u'w') && !(letter == ya && after == u'y'))
            written.push_back({letter, true});
    }
    std::size_t next = 0;
    bool anyVowel = false;
    for (std::size_t j = 1; j + 1 < word.size(); ++j) {
        const char16_t c = word[j];
        if (c != alef && c != ya && c != waw)
            continue;
        while (next < written.size() && written[next].letter != c)
            ++next;
        if (next == written.size())
            return false;
        anyVowel = anyVowel || written[next].vowel;
        ++next;
    }
    return anyVowel;
}

// The keys of the article alone: al, el, il, with or without a hyphen.
bool isArticleAlone(std::u16string_view keys)
{
    if (!keys.empty() && keys.back() == u'-')
        keys.remove_suffix(1);
    return keys.size() == 2 && isVowelKey(keys[0]) && lower(keys[0]) != u'o' && lower(keys[0]) != u'u' &&
           lower(keys[1]) == u'l';
}

} // namespace

std::vector<std::u16string> suggestWords(const KeyTable &table, std::u16string_view latinKeys, const Lexicon &lexicon,
                                         const LearnedWords *learned, std::size_t max)
{
    std::vector<std::u16string> words;
    for (ScoredWord &w : suggestScoredWords(table, latinKeys, lexicon, learned, max))
        words.push_back(std::move(w.word));
    return words;
}

std::vector<ScoredWord> suggestScoredWords(const KeyTable &table, std::u16string_view latinKeys, const Lexicon &lexicon,
                                           const LearnedWords *learned, std::size_t max)
{
    std::vector<ScoredWord> words;
    if (latinKeys.empty() || max == 0)
        return words;
    std::size_t picks = 0;
    if (learned)
        for (std::u16string &p : learned->picks(latinKeys))
            words.push_back({std::move(p), 0.0f});
    picks = words.size();
    if (words.size() >= max) {
        words.resize(max);
        return words;
    }
    const auto has = [&](const std::u16string &word) {
        return std::any_of(words.begin(), words.end(), [&](const ScoredWord &w) { return w.word == word; });
    };

    struct Ranked {
        std::u16string word;
        float score;
        std::size_t order;
    };
    std::vector<Ranked> found;

    const bool capital = latinKeys.front() >= u'A' && latinKeys.front() <= u'Z';
    if (isArticleAlone(latinKeys))
        found.push_back({std::u16string(article), costs.articleAlone, found.size()});
    if (latinKeys.size() <= maxSuggestKeys) {
        std::u16string latin(latinKeys);
        for (char16_t &c : latin)
            c = lower(c);
        const auto addListed = [&](std::vector<std::u16string> listedWords, float cost) {
            for (std::u16string &word : listedWords) {
                const std::u16string key = withoutSpaces(word);
                const std::uint32_t rank = lexicon.commonRank(key);
                const bool isName = lexicon.isName(key);
                const float name = capital && isName ? costs.capitalNameBonus : 0.0f;
                const float listed = key.size() != word.size() && !isName ? costs.listedPhrase : costs.listed;
                found.push_back(
                    {std::move(word), cost + listed + (rank ? rarity(rank) : costs.uncommonWord) - name, found.size()});
            }
        };
        addListed(lexicon.listedFor(latin), 0.0f);
        // A phrase's keys with other vowels: salamou3alaykoum for salamalikoum.
        if (found.empty() || (found.size() == 1 && isArticleAlone(latinKeys)))
            addListed(lexicon.listedLike(latin), costs.otherVowels);
    }

    std::size_t checks = 0;
    std::u16string withArticle;
    for (Spelling &s : arabicSpellings(table, latinKeys, beamWidth)) {
        // Names of people and places often carry an article their Latin spelling leaves
        // out (Masri: المصري, rbat: الرباط).
        if (s.arabic.size() >= 2 && s.arabic.substr(0, article.size()) != article) {
            withArticle.assign(article);
            withArticle += s.arabic;
            if (const std::uint32_t rank = lexicon.commonRank(withArticle)) {
                // So do phrases said without it (salamou3alaykoum: السلام عليكم).
                std::u16string shown = lexicon.shownAs(withArticle);
                if (shown != withArticle)
                    found.push_back({std::move(shown), s.cost + costs.omittedArticle + rarity(rank), found.size()});
                else if (lexicon.isName(withArticle))
                    found.push_back({std::move(shown),
                                     s.cost + costs.omittedArticle + rarity(rank) +
                                         (capital ? -costs.capitalNameBonus : costs.lowerName),
                                     found.size()});
            }
        }
        // Family names: the article, a name, a place or a word, and the nisba (Idrissi,
        // Tazi: الإدريسي, التازي), typed with a capital; a name's or a place's with the
        // article typed, whatever the case (elfassi: الفاسي). Their Latin spelling mostly
        // leaves the article out: that costs nothing here.
        if ((capital && !lexicon.isName(s.arabic)) || !lexicon.commonRank(s.arabic)) {
            const bool typedArticle = s.arabic.starts_with(article);
            const std::u16string_view bare =
                typedArticle ? std::u16string_view(s.arabic).substr(article.size()) : std::u16string_view(s.arabic);
            if (capital || typedArticle)
                if (const NisbaBase base = nisbaBase(bare, lexicon); base.score < noStem && (capital || base.name)) {
                    withArticle.assign(article);
                    withArticle += bare;
                    found.push_back(
                        {withArticle, s.cost + base.score - (capital ? costs.capitalNameBonus : 0.0f), found.size()});
                }
        }
        if (const std::uint32_t rank = lexicon.commonRank(s.arabic)) {
            const float name = capital && lexicon.isName(s.arabic) ? costs.capitalNameBonus : 0.0f;
            // A dialect word is spelled as said; the keys' a where it writes an alef says
            // it is meant rather than the Standard word its consonants also spell (راجل,
            // not رجل).
            const bool dialect = lexicon.isDialect(s.arabic);
            const float said =
                (dialect || isDialectWithArticle(s.arabic, lexicon)) && keysWriteItsLongVowels(latinKeys, s.arabic)
                    ? costs.dialectVowelBonus
                    : 0.0f;
            const float score = s.cost + rarity(rank) - name - said;
            std::u16string shown = lexicon.shownAs(s.arabic);
            // A dialect word spelled as a phrase is without its spaces is both (شوفي, شو في).
            if (dialect && shown != s.arabic)
                found.push_back({s.arabic, score, found.size()});
            found.push_back({std::move(shown), score, found.size()});
        } else if (const float clitics = cliticScore(s.arabic, lexicon); clitics < noStem) {
            const float said = isDialectWithArticle(s.arabic, lexicon) && keysWriteItsLongVowels(latinKeys, s.arabic)
                                   ? costs.dialectVowelBonus
                                   : 0.0f;
            found.push_back({std::move(s.arabic), s.cost + clitics - said, found.size()});
        } else if (checks < dictionaryChecks && plausibleSpelling(s.arabic)) {
            ++checks;
            if (lexicon.isWord(s.arabic))
                found.push_back({std::move(s.arabic), s.cost + costs.uncommonWord, found.size()});
        }
    }
    // Equal scores keep the spelling order (std::stable_sort would do, but its buffer
    // trips AddressSanitizer's new/delete check with libstdc++ 12).
    const auto better = [](const Ranked &a, const Ranked &b) {
        return a.score != b.score ? a.score < b.score : a.order < b.order;
    };
    std::sort(found.begin(), found.end(), better);
    // Among the best, a word the dictionary knows is likelier than a name or a loan
    // word the counts hold alone.
    if (costs.standardBonus > 0) {
        // Only those the bonus may lift to the first place are worth asking about.
        std::size_t head = 0;
        while (head < found.size() && head < standardChecks &&
               found[head].score <= found[0].score + costs.standardBonus)
            ++head;
        for (std::size_t i = 0; i < head; ++i)
            if (found[i].word.find(u' ') == std::u16string::npos && lexicon.isWord(found[i].word))
                found[i].score -= costs.standardBonus;
        std::sort(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(head), better);
    }
    for (Ranked &r : found) {
        if (words.size() >= max)
            break;
        if (!has(r.word))
            words.push_back({std::move(r.word), r.score});
    }
    // The user's picks stand level with the best word found.
    const float best = words.size() > picks ? words[picks].score : 0.0f;
    for (std::size_t i = 0; i < picks; ++i)
        words[i].score = best;
    return words;
}

std::u16string withoutSpaces(std::u16string_view text)
{
    std::u16string out;
    for (const char16_t c : text)
        if (c != u' ')
            out += c;
    return out;
}

} // namespace qirvan
