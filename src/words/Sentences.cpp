// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sentences.h"

#include "LearnedPairs.h"
#include "LearnedWords.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>

namespace qirvan {

namespace {

// Every cost of reading a sentence, in one place. Costs are in the units of the log of a
// frequency ratio; lower is likelier.
struct SentenceCosts {
    // Each place down suggestWords' list.
    float rankStep = 0.3f;
    // How much the word's frequency in the running texts (of the dialect, when known)
    // counts, against the first candidate's.
    float frequencyWeight = 0.6f;
    // hal typed apart: joined as the dialects' "this" to its word's article, or apart as
    // the question's هل.
    float demonstrativeCost = 0.0f;
    float questionApartCost = 0.0f;
    // In a dialect, a spelling with bare alefs stands where its hamza-seated twin does, and
    // this much before it.
    bool bareAlefInDialect = true;
    float bareAlefBonus = 0.1f;
    // A word that leaves out the final vowel the keys type, in a dialect.
    float droppedFinalVowel = 2.0f;
    // ...in Standard Arabic or no dialect known: the final a or i of a word with its article.
    float droppedFinalA = 1.0f;
    // How much each point of suggestWords' score behind the first counts, up to a cap.
    float scoreWeight = 0.3f;
    float scoreCap = 4.0f;
    // How much a word's pair with the word before counts.
    float pairWeight = 0.6f;
    // How much a word's lean to the sentence's dialect counts.
    float dialectWeight = 0.3f;
    // Keeping a token Latin, before its English/French and Arabic frequencies are weighed.
    float latinBias = 1.5f;
    // A Latin word next to a Latin word: people switch languages a phrase at a time.
    float latinRunBonus = 4.0f;
    // A token of one or two letters (la, ma, w, ya) is Arabizi more often than its counts say.
    float shortLatinCost = 2.5f;
    // ...but less so beside a Latin word, each Latin neighbour taking this much of it off.
    float shortLatinBeside = 1.0f;
    // Each mark of an English or French spelling Arabizi hardly writes (p, v, -ing, -tion).
    float spellingMarkBonus = 2.5f;
    // A word with French accents that the French list holds.
    float accentedFrenchBonus = 6.0f;
    // With no word around, the user of an Arabic keyboard more likely means Arabic.
    float latinAloneCost = 1.0f;
    // Keeping a Latin word the English and French lists do not hold.
    float unknownLatinCost = 12.0f;
    // The digits Arabizi writes letters with (3 7 2 5 9) rule out a Latin word.
    float digitLetterCost = 40.0f;
    // A word of the running texts the common-word list lacks: how often it must be written
    // at the least (per million words), and how many times rarer it counts than a listed
    // word of its frequency.
    float corpusWordPerMillion = 1.0f;
    float corpusWordRarer = 1.0f;
    // How many of suggestWords' words each token weighs.
    std::size_t candidates = 6;
};
constexpr SentenceCosts costs;

// How often an Arabic word of this common rank is written, per million words: the lists
// behind the ranks put the 300th word at about 300 per million.
float perMillionOfRank(std::uint32_t rank)
{
    return rank ? 85000.0f / static_cast<float>(rank) : 0.1f;
}

bool isAsciiLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// The Latin letters with accents French and the other Latin-script languages write.
bool isAccented(char16_t c)
{
    return (c >= 0x00C0 && c <= 0x00FF && c != 0x00D7 && c != 0x00F7) || c == 0x0152 || c == 0x0153;
}

bool isWordChar(char16_t c)
{
    return isAsciiLetter(c) || isDigit(c) || c == u'\'' || isAccented(c);
}

char16_t lowerLatin(char16_t c)
{
    if ((c >= u'A' && c <= u'Z') || (c >= 0x00C0 && c <= 0x00DE && c != 0x00D7))
        return static_cast<char16_t>(c + 0x20);
    if (c == 0x0152)
        return 0x0153;
    return c;
}

std::u16string lowered(std::u16string_view word)
{
    std::u16string out(word);
    for (char16_t &c : out)
        c = lowerLatin(c);
    return out;
}

bool isSentenceEnd(char16_t c)
{
    return c == u'.' || c == u'!' || c == u'?' || c == u'\n' || c == u'\u061F'; // ؟
}

bool isSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\u00A0';
}

// The keys an accented letter stands for in Arabizi (é: e, ç: s); empty for one that
// stands for none.
std::u16string_view keysOfAccented(char16_t c)
{
    switch (c) {
    case u'\u00e0':
    case u'\u00e2':
    case u'\u00e4':
    case u'\u00e1':
        return u"a";
    case u'\u00e9':
    case u'\u00e8':
    case u'\u00ea':
    case u'\u00eb':
        return u"e";
    case u'\u00ee':
    case u'\u00ef':
    case u'\u00ed':
        return u"i";
    case u'\u00f4':
    case u'\u00f6':
    case u'\u00f3':
        return u"o";
    case u'\u00f9':
    case u'\u00fb':
    case u'\u00fc':
    case u'\u00fa':
        return u"ou";
    case u'\u00e7':
        return u"s";
    case u'\u00f1':
        return u"n";
    case u'\u0153':
        return u"oe";
    case u'\u00e6':
        return u"ae";
    default:
        return {};
    }
}

// The Arabizi keys of a token: its accented letters read as the letters they stand for,
// its case kept. Empty when a letter stands for nothing Arabizi writes.
std::u16string arabiziKeys(std::u16string_view token)
{
    std::u16string out;
    for (const char16_t c : token) {
        if (!isAccented(c)) {
            out += c;
            continue;
        }
        const std::u16string_view keys = keysOfAccented(lowerLatin(c));
        if (keys.empty())
            return {};
        out += keys;
    }
    return out;
}

// Marks of an English or French spelling that Arabizi hardly writes.
int spellingMarks(std::u16string_view w)
{
    int marks = 0;
    if (w.find(u'p') != std::u16string_view::npos || w.find(u'v') != std::u16string_view::npos)
        ++marks;
    for (std::size_t i = 0; i < w.size(); ++i)
        if (w[i] == u'c' && (i + 1 == w.size() || w[i + 1] != u'h')) {
            ++marks;
            break;
        }
    for (const std::u16string_view m : {u"tion", u"ght", u"ck", u"wh", u"ph", u"qu", u"oi", u"eau"})
        if (w.find(m) != std::u16string_view::npos)
            ++marks;
    // An apostrophe between letters: English and French contractions (I'm, j'ai, d'embauche).
    for (std::size_t i = 1; i + 1 < w.size(); ++i)
        if (w[i] == u'\'' && !isDigit(w[i - 1]) && w[i + 1] != u'\'') {
            ++marks;
            break;
        }
    if (w.size() > 4 && (w.ends_with(u"ing") || w.ends_with(u"ment") || w.ends_with(u"ness")))
        ++marks;
    return marks;
}

bool isShortToken(std::u16string_view word)
{
    return word.size() <= 2;
}

bool hasDigitLetters(std::u16string_view w)
{
    bool digit = false, letter = false;
    for (const char16_t c : w) {
        digit = digit || isDigit(c);
        letter = letter || isAsciiLetter(c) || isAccented(c);
    }
    return digit && letter;
}

constexpr std::u16string_view articleLetters = u"\u0627\u0644"; // ال

bool startsWithArticle(std::u16string_view word)
{
    return word.size() > 2 && word.starts_with(articleLetters);
}

// Whether the keys type the article (el beit, lbab, ddar: what the search reads as one).
bool startsWithArticleKeys(std::u16string_view keys)
{
    return keys.size() > 2 && (keys[0] == u'a' || keys[0] == u'e' || keys[0] == u'i' || keys[0] == u'l' ||
                               (keys[0] == keys[1] && keys[0] != u'a' && keys[0] != u'e' && keys[0] != u'i'));
}

// A word with a short word typed apart before it, as Arabic writes them, and what it costs:
// w, f, b are joined (وعصير، فالدار، بهالموضوع); l is joined, taking the article's alef
// (للسوق، لخالتك); hal, the dialects' "this", is joined to the article it says (هالجمعة),
// or is the question's هل, apart, before a word with no article of its own.
std::optional<std::pair<std::u16string, float>> joinedForm(std::u16string_view joiner, const std::u16string &word,
                                                           bool article, bool articleTyped)
{
    if (joiner == u"w" || joiner == u"wa" || joiner == u"we" || joiner == u"wi")
        return std::pair{u"\u0648" + word, 0.0f}; // و
    if (joiner == u"f")
        return std::pair{u"\u0641" + word, 0.0f}; // ف
    if (joiner == u"b")
        return std::pair{u"\u0628" + word, 0.0f}; // ب
    if (joiner == u"l")
        return std::pair{article ? u"\u0644\u0644" + word.substr(2) : u"\u0644" + word, 0.0f}; // لل، ل
    if (joiner == u"hal") {
        if (article && !articleTyped)
            return std::pair{u"\u0647" + word, costs.demonstrativeCost}; // ه
        if (!startsWithArticle(word) || articleTyped)
            return std::pair{u"\u0647\u0644 " + word, costs.questionApartCost}; // هل
    }
    return std::nullopt;
}

bool isJoiner(std::u16string_view lower)
{
    for (const std::u16string_view j : {u"w", u"wa", u"we", u"wi", u"f", u"b", u"l", u"hal"})
        if (lower == j)
            return true;
    return false;
}

// The lexicon, with the words the running texts write often enough that the common-word
// list lacks (the dialects' participles and spellings: دايرة، قايمة): a common word of the
// rank their frequency gives, made rarer by corpusWordRarer. Words with a hamza seat are
// left to the lexicon: the counts file them under the bare alef.
class CorpusLexicon final : public Lexicon {
  public:
    CorpusLexicon(const Lexicon &base, const SentenceModel *model) : base_(base), model_(model) {}
    std::uint32_t commonRank(std::u16string_view word) const override
    {
        if (const std::uint32_t rank = base_.commonRank(word))
            return rank;
        return corpusRank(word);
    }
    // A word of the texts is a word; what the lexicon lists stays what it says of it.
    bool isWord(std::u16string_view word) const override
    {
        return base_.isWord(word) || (!base_.commonRank(word) && corpusRank(word));
    }
    std::u16string shownAs(std::u16string_view word) const override { return base_.shownAs(word); }
    std::vector<std::u16string> listedFor(std::u16string_view latin) const override { return base_.listedFor(latin); }
    std::vector<std::u16string> listedLike(std::u16string_view latin) const override { return base_.listedLike(latin); }
    bool isName(std::u16string_view word) const override { return base_.isName(word); }
    bool isDialect(std::u16string_view word) const override { return base_.isDialect(word); }

    // Whether only the running texts know the word, not the lexicon.
    bool onlyInTexts(std::u16string_view word) const
    {
        return !base_.commonRank(word) && !base_.isWord(word) && corpusRank(word);
    }

  private:
    std::uint32_t corpusRank(std::u16string_view word) const
    {
        if (!model_ || word.find_first_of(u"\u0623\u0625\u0622") != std::u16string_view::npos)
            return 0;
        const float perMillion = model_->perMillion(word);
        if (perMillion < costs.corpusWordPerMillion)
            return 0;
        const float rank = 85000.0f / perMillion * costs.corpusWordRarer;
        return static_cast<std::uint32_t>(std::min(rank, 4.0e9f));
    }
    const Lexicon &base_;
    const SentenceModel *model_;
};

// One token's readings: its Arabic candidates, best first, and the cost of keeping it as
// typed, against its first Arabic word.
struct Reading {
    std::u16string keys; // what they were read from
    std::vector<std::u16string> arabic;
    // suggestWords' score of each (lower is likelier).
    std::vector<float> score;
    float latinCost = 0.0f;
};

class Reader {
  public:
    // `textWords`: whether the running texts' words the lexicon lacks are read too.
    Reader(const KeyTable &table, const Lexicon &lexicon, const LearnedWords *learned, const SentenceModel *model,
           bool textWords)
        : table_(table), corpus_(lexicon, textWords ? model : nullptr), lexicon_(corpus_), learned_(learned),
          model_(model)
    {
    }

    // `keys`: what the Arabic is read from; `typed`: the token as it stands (the Latin
    // word it may be).
    const Reading &read(const std::u16string &keys, const std::u16string &typed, std::size_t max)
    {
        const std::u16string cacheKey = keys + u'\x1f' + typed;
        auto found = cache_.find(cacheKey);
        if (found != cache_.end())
            return found->second;
        Reading r;
        r.keys = keys;
        if (!keys.empty())
            for (ScoredWord &w : suggestScoredWords(table_, keys, lexicon_, learned_, max)) {
                r.arabic.push_back(std::move(w.word));
                r.score.push_back(w.score);
            }
        r.latinCost = latinCost(typed, r.arabic);
        return cache_.emplace(cacheKey, std::move(r)).first->second;
    }

    // The same, with the short words typed apart before it (w, l, hal: `joiners`, the
    // first typed first), each joined to it as Arabic writes it.
    const Reading &read(std::span<const std::u16string> joiners, const std::u16string &keys,
                        const std::u16string &typed, std::size_t max)
    {
        if (joiners.empty())
            return read(keys, typed, max);
        std::u16string cacheKey = keys + u'\x1f' + typed;
        for (const std::u16string &j : joiners)
            cacheKey += u'\x1f' + j;
        auto found = cache_.find(cacheKey);
        if (found != cache_.end())
            return found->second;
        const std::u16string last(typed.substr(typed.rfind(u' ') + 1));
        const Reading &inner = read(joiners.subspan(1), keys, last, max);
        // The article, when the keys do not type it, for the joiners that take it.
        const Reading *withArticle = nullptr;
        const bool articleTyped =
            !inner.arabic.empty() && startsWithArticle(inner.arabic.front()) && startsWithArticleKeys(keys);
        if (!articleTyped && (joiners.front() == u"l" || joiners.front() == u"hal"))
            withArticle = &read(joiners.subspan(1), u"el" + keys, last, max);
        Reading r;
        r.keys = keys;
        struct Joined {
            float score;
            std::u16string word;
        };
        std::vector<Joined> joined;
        const auto add = [&](const Reading &from, bool article) {
            for (std::size_t j = 0; j < from.arabic.size(); ++j) {
                const std::u16string &w = from.arabic[j];
                const bool hasArticle = startsWithArticle(w);
                if (article && !hasArticle)
                    continue;
                if (auto form = joinedForm(joiners.front(), w, hasArticle && (article || articleTyped), articleTyped))
                    joined.push_back({from.score[j] + form->second, std::move(form->first)});
            }
        };
        add(inner, false);
        if (withArticle)
            add(*withArticle, true);
        std::stable_sort(joined.begin(), joined.end(),
                         [](const Joined &a, const Joined &b) { return a.score < b.score; });
        for (Joined &j : joined) {
            if (r.arabic.size() >= max)
                break;
            if (std::find(r.arabic.begin(), r.arabic.end(), j.word) != r.arabic.end())
                continue;
            r.arabic.push_back(std::move(j.word));
            r.score.push_back(j.score);
        }
        r.latinCost = latinCost(typed, r.arabic);
        return cache_.emplace(cacheKey, std::move(r)).first->second;
    }

    float latinCost(std::u16string_view typed, const std::vector<std::u16string> &arabic) const
    {
        // Words joined to an article are weighed as their last word (el class: class).
        std::u16string word =
            lowered(typed.substr(typed.rfind(u' ') == std::u16string_view::npos ? 0 : typed.rfind(u' ') + 1));
        while (!word.empty() && word.back() == u'\'')
            word.pop_back();
        if (arabic.empty() || std::none_of(arabic.begin(), arabic.end(), [&](const std::u16string &w) {
                return !corpus_.onlyInTexts(withoutSpaces(w));
            })) {
            // Nothing else to write, or only words the running texts alone know: an English or
            // French word is the likely reading.
            const auto [en, fr] = model_ ? model_->latinPerMillion(word) : std::pair{0.0f, 0.0f};
            return en > 0 || fr > 0 ? -1.0f : 0.0f;
        }
        if (hasDigitLetters(word))
            return costs.digitLetterCost;
        if (!model_)
            return costs.unknownLatinCost;
        auto [en, fr] = model_->latinPerMillion(word);
        // French elision: l'école, j'ai, qu'il are their last word's.
        if (en == 0 && fr == 0)
            if (const std::size_t apostrophe = word.find(u'\''); apostrophe != std::u16string::npos && apostrophe <= 2)
                std::tie(en, fr) = model_->latinPerMillion(std::u16string_view(word).substr(apostrophe + 1));
        // English contractions are listed as their letters (let's: lets, don't: dont).
        if (en == 0 && fr == 0 && word.find(u'\'') != std::u16string::npos) {
            std::u16string letters = word;
            std::erase(letters, u'\'');
            std::tie(en, fr) = model_->latinPerMillion(letters);
        }
        const bool accented = std::any_of(word.begin(), word.end(), isAccented);
        const float latin = std::max(en, fr);
        if (latin <= 0)
            return costs.unknownLatinCost;
        const std::u16string key = withoutSpaces(arabic.front());
        const float arabicPerMillion = std::max(model_->perMillion(key), perMillionOfRank(lexicon_.commonRank(key)));
        float cost = costs.latinBias + std::log(arabicPerMillion + 1.0f) - std::log(latin + 1.0f);
        if (isShortToken(word))
            cost += costs.shortLatinCost;
        cost -= costs.spellingMarkBonus * static_cast<float>(spellingMarks(word));
        if (accented && fr > 0)
            cost -= costs.accentedFrenchBonus;
        return cost;
    }

  private:
    const KeyTable &table_;
    CorpusLexicon corpus_;
    const Lexicon &lexicon_;
    const LearnedWords *learned_;
    const SentenceModel *model_;
    std::unordered_map<std::u16string, Reading> cache_;
};

bool isArabicLetter(char16_t c)
{
    return c >= 0x0621 && c <= 0x06FF;
}

bool isArabicWord(std::u16string_view w)
{
    return !w.empty() && std::all_of(w.begin(), w.end(), [](char16_t c) { return isArabicLetter(c) || c == u' '; });
}

// How a word written before leans the next: its pair with it, when both are Arabic.
float pairCost(const SentenceModel &model, std::u16string_view before, std::u16string_view word)
{
    if (!isArabicWord(before) || !isArabicWord(word))
        return 0.0f;
    // A phrase is its last word to the word after, its first to the word before.
    const std::size_t lastSpace = before.rfind(u' ');
    if (lastSpace != std::u16string_view::npos)
        before = before.substr(lastSpace + 1);
    word = word.substr(0, word.find(u' '));
    return -costs.pairWeight * model.pairBonus(before, word);
}

float dialectCost(const SentenceModel &model, std::u16string_view word, Dialect dialect)
{
    if (dialect == Dialect::Automatic || !isArabicWord(word))
        return 0.0f;
    return -costs.dialectWeight * model.dialectLean(withoutSpaces(word), dialect);
}

// Whether a word leaves out the final vowel the keys type: a final vowel typed is mostly
// the word's own letter (l7ala: الحالة, not الحال; kilo: كيلو, not كلا).
bool dropsFinalVowel(std::u16string_view keys, std::u16string_view word)
{
    if (keys.empty() || word.empty())
        return false;
    word = word.substr(word.rfind(u' ') == std::u16string_view::npos ? 0 : word.rfind(u' ') + 1);
    const char16_t key = lowerLatin(keys.back());
    const std::u16string_view endings = key == u'a'   ? u"\u0627\u0629\u0649\u0647\u0621"    // ا ة ى ه ء
                                        : key == u'e' ? u"\u0629\u0647\u064A"                // ة ه ي
                                        : key == u'i' ? u"\u064A\u0649"                      // ي ى
                                        : key == u'o' || key == u'u' ? u"\u0648\u0627\u0647" // و ا ه
                                                                     : u"";
    if (endings.empty() || word.size() < 2)
        return false;
    return endings.find(word.back()) == std::u16string_view::npos;
}

// A dialect writes the final vowels it says (l7ala: الحالة); Standard Arabic typed with its
// endings does not write the short ones (katabta: كتبت).
float finalVowelCost(const Reading &r, std::size_t j, Dialect dialect)
{
    if (!isArabicWord(r.arabic[j]))
        return 0.0f;
    if (dialect == Dialect::Automatic || dialect == Dialect::Standard) {
        // A noun with its article is seldom typed with its case ending: a final a or i is
        // mostly its ta marbuta or its nisba's ya (al-maktaba: المكتبة, al-ra2isi: الرئيسي).
        const std::u16string_view w = r.arabic[j];
        const bool definite = w.starts_with(articleLetters) && w.find(u' ') == std::u16string_view::npos;
        return definite && !r.keys.empty() &&
                       (lowerLatin(r.keys.back()) == u'a' || lowerLatin(r.keys.back()) == u'i') &&
                       dropsFinalVowel(r.keys, w)
                   ? costs.droppedFinalA
                   : 0.0f;
    }
    return dropsFinalVowel(r.keys, r.arabic[j]) ? costs.droppedFinalVowel : 0.0f;
}

// Whether a word writes no hamza seat on its alefs (انت, not أنت).
bool bareAlefs(std::u16string_view word)
{
    return word.find_first_of(u"\u0623\u0625\u0622") == std::u16string_view::npos;
}

// The candidate a dialect's text weighs in a candidate's place: chat in the dialects
// writes the alef bare (انت، اكل، ان), so of the spellings that differ only in their hamza
// seats, the bare one takes the place of the best.
std::size_t placeInDialect(const Reading &r, std::size_t j, Dialect dialect)
{
    if (!costs.bareAlefInDialect || dialect == Dialect::Automatic || dialect == Dialect::Standard ||
        !bareAlefs(r.arabic[j]) || !isArabicWord(r.arabic[j]))
        return j;
    const std::uint64_t key = sentenceKey(withoutSpaces(r.arabic[j]));
    for (std::size_t k = 0; k < j; ++k)
        if (!bareAlefs(r.arabic[k]) && isArabicWord(r.arabic[k]) && sentenceKey(withoutSpaces(r.arabic[k])) == key)
            return k;
    return j;
}

// What suggestWords says of a candidate against the first: its place and its score.
float searchCost(const Reading &r, std::size_t j, Dialect dialect = Dialect::Automatic)
{
    const std::size_t place = placeInDialect(r, j, dialect);
    const float bare = place != j ? costs.bareAlefBonus : 0.0f;
    j = place;
    return -bare + costs.rankStep * static_cast<float>(j) +
           costs.scoreWeight * std::min(r.score[j] - r.score[0], costs.scoreCap);
}

// How much likelier the running texts make a candidate than the first one.
float frequencyCost(const SentenceModel &model, const std::vector<std::u16string> &arabic, std::size_t j,
                    Dialect dialect)
{
    // With no dialect known, the running texts are no better a guide than the lists behind
    // suggestWords' order.
    if (j == 0 || dialect == Dialect::Automatic || !isArabicWord(arabic[j]) || !isArabicWord(arabic[0]))
        return 0.0f;
    const float first = model.perMillion(withoutSpaces(arabic[0]), dialect);
    const float here = model.perMillion(withoutSpaces(arabic[j]), dialect);
    return -costs.frequencyWeight * (std::log(here + 1.0f) - std::log(first + 1.0f));
}

} // namespace

Dialect dialectOf(const SentenceModel *model, const WordContext &context)
{
    if (context.dialect != Dialect::Automatic || !model)
        return context.dialect;
    std::vector<std::u16string> arabic;
    for (const std::u16string &w : context.before)
        if (isArabicWord(w))
            arabic.push_back(withoutSpaces(w));
    return model->detect(arabic);
}

std::vector<std::u16string> suggestInContext(const KeyTable &table, std::u16string_view latinKeys,
                                             const Lexicon &lexicon, const LearnedWords *learned,
                                             const SentenceModel *model, const WordContext &context, std::size_t max)
{
    std::vector<std::u16string> out;
    if (latinKeys.empty() || max == 0)
        return out;
    const std::u16string typed(latinKeys);
    const std::u16string keys = arabiziKeys(typed);
    // A word's own list has no neighbours to weigh the texts' rarer words against: the
    // lexicon's alone.
    Reader reader(table, lexicon, learned, model, false);
    const std::size_t wanted = std::max(max, costs.candidates);
    const Reading &reading = reader.read(keys, typed, wanted);
    std::vector<std::u16string> arabic = reading.arabic;
    // The user's own picks for these keys stay where suggestWords put them: first.
    std::size_t picked = 0;
    if (learned)
        for (const std::u16string &p : learned->picks(keys))
            if (picked < arabic.size() && arabic[picked] == p)
                ++picked;
    // The keys as typed, picked before: at their place among the user's picks.
    std::optional<std::size_t> typedPicked;
    if (learned) {
        std::size_t arabicBefore = 0;
        for (const std::u16string &p : learned->picks(keys)) {
            if (p == typed) {
                typedPicked = arabicBefore;
                break;
            }
            if (arabicBefore < picked && arabic[arabicBefore] == p)
                ++arabicBefore;
        }
    }
    if (context.pairs && !context.before.empty())
        picked = context.pairs->putFirst(context.before.back(), arabic, picked);
    float latinCost = reading.latinCost;
    if (model && !arabic.empty()) {
        const Dialect dialect = dialectOf(model, context);
        const std::u16string *before = context.before.empty() ? nullptr : &context.before.back();
        std::vector<std::pair<float, std::size_t>> order;
        for (std::size_t i = picked; i < arabic.size(); ++i) {
            float cost = searchCost(reading, i, dialect) + finalVowelCost(reading, i, dialect) +
                         dialectCost(*model, arabic[i], dialect) + frequencyCost(*model, arabic, i, dialect);
            if (before)
                cost += pairCost(*model, *before, arabic[i]) -
                        (context.pairs ? context.pairs->bonus(*before, arabic[i]) : 0.0f);
            order.emplace_back(cost, i);
        }
        std::sort(order.begin(), order.end());
        std::vector<std::u16string> ranked(arabic.begin(), arabic.begin() + static_cast<std::ptrdiff_t>(picked));
        for (const auto &[cost, i] : order)
            ranked.push_back(arabic[i]);
        if (!order.empty())
            latinCost -= order.front().first - searchCost(reading, order.front().second, dialect) -
                         finalVowelCost(reading, order.front().second, dialect);
        arabic = std::move(ranked);
        // After a Latin word, another is likelier.
        if (before && !before->empty() && !isArabicWord(*before) && !hasDigitLetters(*before))
            latinCost -= costs.latinRunBonus +
                         costs.shortLatinBeside * static_cast<float>(isShortToken(typed) + isShortToken(*before));
    }
    if (context.before.empty() && !arabic.empty())
        latinCost += costs.latinAloneCost;
    // Where the keys as typed go: among the picks where the user picked them, first when
    // they read as an English or French word, else last.
    std::size_t latinAt = std::u16string::npos;
    if (typedPicked)
        latinAt = std::min(*typedPicked, picked);
    else if (picked == 0 && latinCost < 0.0f)
        latinAt = 0;
    bool latinIn = false;
    for (std::u16string &w : arabic) {
        if (out.size() == latinAt) {
            out.push_back(typed);
            latinIn = true;
        }
        if (out.size() + (latinIn ? 0 : 1) >= max)
            break;
        if (w != typed)
            out.push_back(std::move(w));
    }
    if (!latinIn)
        out.push_back(typed);
    return out;
}

namespace {

constexpr std::u16string_view topLevelDomains[] = {
    u"com",  u"org", u"net", u"fr", u"ma", u"dz", u"tn", u"eg",  u"sa",  u"ae", u"io", u"edu", u"gov",
    u"info", u"co",  u"uk",  u"de", u"lb", u"jo", u"qa", u"kw",  u"me",  u"tv", u"ly", u"ps",  u"sy",
    u"iq",   u"om",  u"bh",  u"be", u"ch", u"ca", u"us", u"app", u"dev", u"ai", u"ly", u"gl"};

bool isDomain(std::u16string_view s)
{
    const std::size_t slash = s.find(u'/');
    const std::u16string_view host = s.substr(0, slash);
    const std::size_t dot = host.rfind(u'.');
    if (dot == std::u16string_view::npos || dot == 0 || dot + 1 >= host.size())
        return false;
    for (const char16_t c : host)
        if (!isAsciiLetter(c) && !isDigit(c) && c != u'-' && c != u'.')
            return false;
    const std::u16string tld = lowered(host.substr(dot + 1));
    return std::find(std::begin(topLevelDomains), std::end(topLevelDomains), tld) != std::end(topLevelDomains);
}

// A number, a time, a date or an amount (06, 10:30, 10h30, 12/05, 3.5, 2eme, 50%).
bool isNumberLike(std::u16string_view s)
{
    std::size_t i = 0;
    if (i >= s.size() || !isDigit(s[i]))
        return false;
    while (i < s.size()) {
        while (i < s.size() && isDigit(s[i]))
            ++i;
        if (i + 1 < s.size() &&
            (s[i] == u':' || s[i] == u'h' || s[i] == u'.' || s[i] == u',' || s[i] == u'/' || s[i] == u'-') &&
            isDigit(s[i + 1])) {
            ++i;
            continue;
        }
        break;
    }
    const std::u16string unit = lowered(s.substr(i));
    constexpr std::u16string_view units[] = {u"",   u"h",  u"%",  u"k",   u"km",       u"kg", u"min", u"mn", u"dh",
                                             u"da", u"dt", u"er", u"eme", u"\u00e8me", u"st", u"nd",  u"rd", u"th"};
    return std::find(std::begin(units), std::end(units), unit) != std::end(units);
}

// Whether a run of text with no space is kept whole: a web or e-mail address, a hashtag
// or a mention, a number or a time.
bool isKeptWhole(std::u16string_view run)
{
    if (run.find(u"://") != std::u16string_view::npos)
        return true;
    if (run.size() > 4 && lowered(run.substr(0, 4)) == u"www.")
        return true;
    if (const std::size_t at = run.find(u'@'); at != std::u16string_view::npos) {
        if (at == 0)
            return run.size() > 1 && isWordChar(run[1]);
        return run.find(u'.', at) != std::u16string_view::npos;
    }
    if (run.size() > 1 && run[0] == u'#' && isWordChar(run[1]))
        return true;
    // Faces: :D :) ;-) :P xD.
    if (run.size() >= 2 && run.size() <= 4 &&
        (run[0] == u':' || run[0] == u';' || run[0] == u'=' || ((run[0] == u'x' || run[0] == u'X') && run[1] == u'D')))
        return true;
    return isDomain(run) || isNumberLike(run);
}

bool isClosingSign(char16_t c)
{
    return c == u'.' || c == u',' || c == u';' || c == u':' || c == u'!' || c == u'?' || c == u')' || c == u'"' ||
           c == u'\u061F' || c == u'\u060C';
}

// A piece of the text: kept as it is, or a word (or words joined) to read.
struct Piece {
    Piece(std::size_t b, std::size_t e) : begin(b), end(e) {}
    std::size_t begin, end; // in the text
    bool word = false;
    std::u16string keys;                 // what the Arabic is read from
    std::u16string typed;                // the Latin as typed, what keeping it writes
    std::u16string_view prefix;          // written apart before its Arabic (في)
    std::vector<std::u16string> joiners; // short words typed apart before it (w, l, hal), lower case
    bool chainBreak = false;             // the piece before it is not its neighbour in the sentence
};

// What a preposition typed with the article writes before the word, which is read with the
// article: في apart (fil bait: في البيت), ع joined (3al souk: عالسوق, as the dialects say على ال).
std::u16string_view apartBefore(const std::u16string &lower)
{
    if (lower == u"fil" || lower == u"fel")
        return u"\u0641\u064a "; // في
    if (lower == u"3al")
        return u"\u0639"; // ع
    return {};
}

// The article and the conjunction typed apart, and what they join with.
std::u16string joinedKeys(const std::u16string &lower)
{
    if (!apartBefore(lower).empty())
        return u"el";
    if (lower == u"el" || lower == u"al" || lower == u"il")
        return lower;
    // The article after w, b and l (wel beit, bel leil, lel dar).
    for (const std::u16string_view j : {u"wel", u"wal", u"wil", u"bel", u"bil", u"lel", u"lil"})
        if (lower == j)
            return lower;
    return {};
}

std::vector<Piece> piecesOf(std::u16string_view text)
{
    std::vector<Piece> pieces;
    bool sentenceStart = true;
    bool chainBreak = true;
    std::size_t at = 0;
    while (at < text.size()) {
        if (isSpace(text[at])) {
            if (text[at] == u'\n')
                sentenceStart = chainBreak = true;
            pieces.emplace_back(at, at + 1);
            ++at;
            continue;
        }
        std::size_t runEnd = at;
        while (runEnd < text.size() && !isSpace(text[runEnd]))
            ++runEnd;
        std::size_t keptEnd = runEnd;
        while (keptEnd > at && isClosingSign(text[keptEnd - 1]))
            --keptEnd;
        if (keptEnd > at && isKeptWhole(text.substr(at, keptEnd - at))) {
            pieces.emplace_back(at, keptEnd);
            chainBreak = true;
            sentenceStart = false;
            at = keptEnd;
            continue;
        }
        // Within the run: words, and the signs between them.
        while (at < runEnd) {
            if (!isWordChar(text[at]) || text[at] == u'\'') {
                if (isSentenceEnd(text[at]))
                    sentenceStart = true;
                chainBreak = true;
                pieces.emplace_back(at, at + 1);
                ++at;
                continue;
            }
            std::size_t end = at;
            bool digitsOnly = true;
            // A hyphen inside a word is the word's (al-yawm, bi-khayr).
            while (end < runEnd && (isWordChar(text[end]) || (text[end] == u'-' && end + 1 < runEnd &&
                                                              isWordChar(text[end + 1]) && text[end + 1] != u'\''))) {
                digitsOnly = digitsOnly && isDigit(text[end]);
                ++end;
            }
            const std::u16string_view word = text.substr(at, end - at);
            Piece piece(at, end);
            at = end;
            if (digitsOnly || isNumberLike(word)) {
                pieces.push_back(piece);
                chainBreak = true;
                sentenceStart = false;
                continue;
            }
            piece.word = true;
            piece.typed = std::u16string(word);
            piece.keys = arabiziKeys(word);
            // A sentence's first capital is only the sentence's: read as if in lower case,
            // so that Salam stays سلام and does not become the name سالم.
            if (sentenceStart && !piece.keys.empty() && piece.keys[0] >= u'A' && piece.keys[0] <= u'Z' &&
                !(piece.keys.size() > 1 && piece.keys[1] >= u'A' && piece.keys[1] <= u'Z'))
                piece.keys[0] = lowerLatin(piece.keys[0]);
            piece.chainBreak = chainBreak;
            sentenceStart = false;
            chainBreak = false;
            pieces.push_back(std::move(piece));
        }
    }
    // Joins: an article or conjunction word, spaces, a word.
    std::vector<Piece> joined;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        Piece p = std::move(pieces[i]);
        while (p.word) {
            const std::u16string join = joinedKeys(lowered(p.keys));
            std::size_t next = i + 1;
            while (next < pieces.size() && !pieces[next].word && pieces[next].end - pieces[next].begin == 1 &&
                   text[pieces[next].begin] == u' ')
                ++next;
            if (join.empty() || next == i + 1 || next >= pieces.size() || !pieces[next].word ||
                pieces[next].chainBreak || pieces[next].keys.empty() || p.keys.size() + pieces[next].keys.size() > 24)
                break;
            Piece &q = pieces[next];
            if (p.prefix.empty())
                p.prefix = apartBefore(lowered(p.keys));
            p.keys = join + lowered(q.keys.substr(0, 1)) + q.keys.substr(1);
            p.typed = std::u16string(text.substr(p.begin, q.end - p.begin));
            p.end = q.end;
            i = next;
        }
        joined.push_back(std::move(p));
    }
    // The short words typed apart before a word (w 3aseer, l souk, b hal mawdou3) are read with it.
    std::vector<Piece> out;
    for (std::size_t i = 0; i < joined.size(); ++i) {
        std::size_t last = i;
        std::vector<std::size_t> words{i};
        while (joined[last].word && isJoiner(lowered(joined[last].typed))) {
            std::size_t next = last + 1;
            while (next < joined.size() && !joined[next].word && joined[next].end - joined[next].begin == 1 &&
                   text[joined[next].begin] == u' ')
                ++next;
            if (next == last + 1 || next >= joined.size() || !joined[next].word || joined[next].chainBreak ||
                joined[next].keys.empty() || !joined[next].prefix.empty())
                break;
            last = next;
            words.push_back(next);
        }
        if (last == i) {
            out.push_back(std::move(joined[i]));
            continue;
        }
        // Only words that are joiners lead up to the last: the last is the word itself.
        Piece p = std::move(joined[last]);
        for (std::size_t k = 0; k + 1 < words.size(); ++k)
            p.joiners.push_back(lowered(joined[words[k]].typed));
        p.chainBreak = joined[i].chainBreak;
        p.typed = std::u16string(text.substr(joined[i].begin, p.end - joined[i].begin));
        p.begin = joined[i].begin;
        out.push_back(std::move(p));
        i = last;
    }
    return out;
}

// The best path through the readings of a run of neighbouring words.
void choose(std::span<const Piece *const> run, std::span<const Reading *const> readings, const SentenceModel *model,
            Dialect dialect, std::vector<std::u16string> &chosen)
{
    constexpr float unreachable = std::numeric_limits<float>::infinity();
    struct State {
        const std::u16string *word;
        bool latin;
        bool shortWord; // kept Latin, a token of one or two letters
        float cost;
        std::size_t back;
    };
    std::vector<std::vector<State>> lattice(run.size());
    for (std::size_t t = 0; t < run.size(); ++t) {
        const Reading &r = *readings[t];
        auto &states = lattice[t];
        for (std::size_t j = 0; j < r.arabic.size(); ++j) {
            float emit = searchCost(r, j, dialect) + finalVowelCost(r, j, dialect);
            if (model)
                emit += dialectCost(*model, r.arabic[j], dialect) + frequencyCost(*model, r.arabic, j, dialect);
            states.push_back({&r.arabic[j], false, false, emit, 0});
        }
        states.push_back({&run[t]->typed, true, isShortToken(run[t]->typed), r.latinCost, 0});
        if (t == 0)
            continue;
        for (State &s : states) {
            float best = unreachable;
            std::size_t from = 0;
            for (std::size_t k = 0; k < lattice[t - 1].size(); ++k) {
                const State &p = lattice[t - 1][k];
                float cost = p.cost;
                if (p.latin && s.latin)
                    cost -=
                        costs.latinRunBonus + costs.shortLatinBeside * static_cast<float>(p.shortWord + s.shortWord);
                else if (!p.latin && !s.latin && model)
                    cost += pairCost(*model, *p.word, *s.word);
                if (cost < best) {
                    best = cost;
                    from = k;
                }
            }
            s.cost += best;
            s.back = from;
        }
    }
    chosen.assign(run.size(), {});
    if (run.empty())
        return;
    std::size_t k = 0;
    for (std::size_t i = 1; i < lattice.back().size(); ++i)
        if (lattice.back()[i].cost < lattice.back()[k].cost)
            k = i;
    for (std::size_t t = run.size(); t-- > 0;) {
        chosen[t] = *lattice[t][k].word;
        k = lattice[t][k].back;
    }
}

} // namespace

std::u16string convertSentences(const KeyTable &table, std::u16string_view text, const Lexicon &lexicon,
                                const LearnedWords *learned, const SentenceModel *model, Dialect dialect)
{
    Reader reader(table, lexicon, learned, model, true);
    const std::size_t wanted = model ? costs.candidates : 1;
    std::u16string out;
    out.reserve(text.size());
    // A line at a time: a message's dialect is its own.
    std::size_t lineStart = 0;
    while (lineStart < text.size()) {
        std::size_t lineEnd = text.find(u'\n', lineStart);
        lineEnd = lineEnd == std::u16string_view::npos ? text.size() : lineEnd + 1;
        const std::u16string_view line = text.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd;
        const std::vector<Piece> pieces = piecesOf(line);
        std::vector<const Piece *> words;
        std::vector<const Reading *> readings;
        for (const Piece &p : pieces)
            if (p.word) {
                words.push_back(&p);
                readings.push_back(&reader.read(p.joiners, p.keys, p.typed, wanted));
            }
        // Runs of neighbours, each chosen as a whole.
        std::vector<std::u16string> chosen(words.size());
        const auto chooseAll = [&](Dialect d) {
            std::size_t begin = 0;
            while (begin < words.size()) {
                std::size_t end = begin + 1;
                while (end < words.size() && !words[end]->chainBreak)
                    ++end;
                std::vector<std::u16string> part;
                choose(std::span(words).subspan(begin, end - begin), std::span(readings).subspan(begin, end - begin),
                       model, d, part);
                std::move(part.begin(), part.end(), chosen.begin() + static_cast<std::ptrdiff_t>(begin));
                begin = end;
            }
        };
        chooseAll(dialect);
        if (model && dialect == Dialect::Automatic) {
            const Dialect found = dialectOf(model, WordContext{chosen, Dialect::Automatic});
            if (found != Dialect::Automatic)
                chooseAll(found);
        }
        std::size_t w = 0;
        for (const Piece &p : pieces) {
            if (p.word) {
                if (!p.prefix.empty() && chosen[w] != p.typed)
                    out += p.prefix;
                out += chosen[w++];
            } else
                out += line.substr(p.begin, p.end - p.begin);
        }
    }
    return out;
}

// The keys of an article or conjunction typed apart, a space and the word after it, as
// the converter reads them together ("el beit": elbeit, "l dar": leldar); other keys as
// they are, less a trailing space.
std::u16string keysJoinedApart(std::u16string_view keys)
{
    const std::size_t space = keys.find(u' ');
    if (space == std::u16string_view::npos)
        return std::u16string(keys);
    const std::u16string first = lowered(keys.substr(0, space));
    const std::u16string_view rest = keys.substr(space + 1);
    if (isJoiner(first) && !rest.empty()) // w kitab: wkitab, which the search reads as و + كتاب
        return first + lowered(rest.substr(0, 1)) + std::u16string(rest.substr(1));
    const std::u16string join = joinedKeys(first);
    if (join.empty() || !apartBefore(first).empty() || rest.empty())
        return std::u16string(keys.substr(0, space)) + std::u16string(rest);
    return join + lowered(rest.substr(0, 1)) + std::u16string(rest.substr(1));
}

bool joinsWordAfter(std::u16string_view keys)
{
    // A preposition written apart (fil: في) is no prefix of the word after it, and hal
    // alone may be the question's هل.
    const std::u16string lower = lowered(keys);
    if (keys.empty() || keys.find(u' ') != std::u16string_view::npos)
        return false;
    return (!joinedKeys(lower).empty() && apartBefore(lower).empty()) || (isJoiner(lower) && lower != u"hal");
}

} // namespace qirvan
