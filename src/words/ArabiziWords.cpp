// SPDX-License-Identifier: GPL-3.0-or-later
#include "ArabiziWords.h"

#include "LastLetterRule.h"
#include "LearnedWords.h"
#include "Utf8.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

namespace qirvan {

namespace {

// Where in the word a spelling applies.
enum class Where : std::uint8_t {
    Anywhere,
    Start,  // the word's first keys
    Middle, // neither the first nor the last keys
    End,    // the word's last keys
    Later,  // anywhere but the first keys
};

struct Rule {
    std::u16string_view keys; // lower case; matched without regard to case
    Where where;
    std::u16string_view arabic;
    float cost; // added to the path; the key's own cell costs 0
};

// How Arabic is commonly typed in Latin letters, besides the key table. Costs are
// relative: a key's cell in the table costs 0, a two-key sound below 0 beats its two
// keys read one by one.
constexpr Rule rules[] = {
    // two-key sounds
    {u"sh", Where::Anywhere, u"\u0634", -1.0f},        // ش
    {u"ch", Where::Anywhere, u"\u0634", -0.8f},        // ش
    {u"kh", Where::Anywhere, u"\u062E", -1.0f},        // خ
    {u"gh", Where::Anywhere, u"\u063A", -1.0f},        // غ
    {u"th", Where::Anywhere, u"\u062B", -1.0f},        // ث
    {u"th", Where::Anywhere, u"\u0630", -0.6f},        // ذ
    {u"dh", Where::Anywhere, u"\u0630", -1.0f},        // ذ
    {u"dh", Where::Anywhere, u"\u0636", -0.6f},        // ض
    {u"dh", Where::Anywhere, u"\u0638", -0.6f},        // ظ
    {u"dj", Where::Anywhere, u"\u062C", -1.0f},        // ج
    {u"tch", Where::Anywhere, u"\u062A\u0634", -1.0f}, // تش
    // Allah inside a phrase typed as one word (bismillah, inchallah)
    {u"allah", Where::Anywhere, u"\u0627\u0644\u0644\u0647", -1.0f}, // الله
    {u"illah", Where::Anywhere, u"\u0627\u0644\u0644\u0647", -1.0f}, // الله
    {u"ullah", Where::Anywhere, u"\u0627\u0644\u0644\u0647", -1.0f}, // الله
    // long vowels written twice, or the French way
    {u"aa", Where::Anywhere, u"\u0627", -0.5f},    // ا
    {u"aa", Where::Start, u"\u0622", -0.3f},       // آ
    {u"ee", Where::Anywhere, u"\u064A", -0.5f},    // ي
    {u"ei", Where::Anywhere, u"\u064A", -0.3f},    // ي
    {u"ai", Where::Later, u"\u064A", -0.2f},       // ي
    {u"ii", Where::Anywhere, u"\u064A", -0.5f},    // ي
    {u"oo", Where::Anywhere, u"\u0648", -0.5f},    // و
    {u"uu", Where::Anywhere, u"\u0648", -0.5f},    // و
    {u"ou", Where::Anywhere, u"\u0648", -0.5f},    // و
    {u"ou", Where::Start, u"\u0623\u0648", -0.2f}, // أو
    // the endings: tanween and ta marbuta
    {u"an", Where::End, u"\u0627", -0.5f}, // ا  (shukran: شكرا)
    {u"ah", Where::End, u"\u0629", -0.6f}, // ة
    {u"eh", Where::End, u"\u0629", -0.4f}, // ة
    {u"at", Where::End, u"\u0629", 0.4f},  // ة
    // vowels: short (no letter) or long; a word never starts with a short vowel
    {u"a", Where::Middle, u"", 0.2f},
    {u"a", Where::End, u"", 1.0f},
    {u"a", Where::Anywhere, u"\u0627", 0.2f},     // ا
    {u"a", Where::Anywhere, u"\u0639", 2.0f},     // ع
    {u"a", Where::Start, u"\u0623", 0.0f},        // أ
    {u"a", Where::Start, u"\u0625", 1.0f},        // إ
    {u"a", Where::Start, u"\u0639", 1.2f},        // ع
    {u"a", Where::Start, u"\u0622", 1.2f},        // آ
    {u"a", Where::End, u"\u0629", -0.1f},         // ة
    {u"a", Where::End, u"\u0649", 0.4f},          // ى
    {u"a", Where::End, u"\u0627\u0621", 1.2f},    // اء (صنعاء، وفاء)
    {u"a", Where::Start, u"\u0639\u0627", 1.4f},  // عا (Adel: عادل)
    {u"ai", Where::Later, u"\u0627\u0626", 0.2f}, // ائ (aljazair: الجزائر)
    // two vowels apart, the way names are spelled in French and English, hide an ain
    {u"ai", Where::Later, u"\u0639\u064A", 0.4f}, // عي (Said: سعيد)
    {u"ae", Where::Later, u"\u0639", 0.2f},       // ع (Saeed: سعيد)
    {u"a", Where::End, u"\u0647", 1.0f},          // ه
    {u"e", Where::Middle, u"", 0.0f},
    {u"e", Where::Anywhere, u"\u064A", 0.5f}, // ي
    {u"e", Where::Anywhere, u"\u0627", 0.8f}, // ا
    {u"e", Where::Start, u"\u0625", 0.2f},    // إ
    {u"e", Where::Start, u"\u0623", 0.4f},    // أ
    {u"e", Where::Start, u"\u0627", 0.5f},    // ا
    {u"e", Where::End, u"\u0629", 0.3f},      // ة
    {u"e", Where::End, u"\u0647", 0.8f},      // ه
    {u"e", Where::End, u"\u064A", 0.2f},      // ي
    {u"e", Where::End, u"", 0.6f},
    {u"i", Where::Middle, u"", 0.5f},
    {u"i", Where::Anywhere, u"\u064A", 0.1f},    // ي
    {u"i", Where::Start, u"\u0625", 0.0f},       // إ
    {u"i", Where::Start, u"\u0627", 0.3f},       // ا
    {u"i", Where::Start, u"\u0623", 0.8f},       // أ
    {u"i", Where::Start, u"\u0639", 1.2f},       // ع (Imad: عماد)
    {u"i", Where::Start, u"\u0625\u064A", 0.5f}, // إي (Iman: إيمان)
    {u"i", Where::End, u"\u064A", -0.2f},        // ي
    {u"i", Where::End, u"", 0.6f},
    {u"o", Where::Middle, u"", 0.3f},
    {u"o", Where::Anywhere, u"\u0648", 0.1f}, // و
    {u"o", Where::Start, u"\u0623", 0.0f},    // أ
    {u"o", Where::Start, u"\u0627", 0.5f},    // ا
    {u"o", Where::Start, u"\u0639", 1.0f},    // ع (Omar: عمر)
    {u"ou", Where::Start, u"\u0639", 0.5f},   // ع
    {u"ou", Where::Start, u"\u0623", 0.2f},   // أ (Oumaima: أميمة)
    {u"u", Where::Middle, u"", 0.5f},
    {u"u", Where::End, u"", 0.6f},
    {u"u", Where::Anywhere, u"\u0648", 0.1f}, // و
    {u"u", Where::Start, u"\u0623", 0.0f},    // أ
    {u"u", Where::Start, u"\u0627", 0.5f},    // ا
    {u"u", Where::Start, u"\u0639", 1.0f},    // ع
    // -o, -u: the Levantine and Egyptian "his" (bento بنته)
    {u"o", Where::End, u"\u0647", 0.4f}, // ه
    // -u, -o: the plural verb's ending, written with a silent alef (qalu: قالوا)
    {u"u", Where::End, u"\u0648\u0627", 0.3f}, // وا
    {u"o", Where::End, u"\u0648\u0627", 0.5f}, // وا
    {u"u", Where::End, u"\u0647", 0.6f},       // ه
    // French spellings: é, è, ê a short or long vowel; à, â alef; î, ô, û long vowels
    {u"\u00e9", Where::Middle, u"", 0.1f},
    {u"\u00e9", Where::Anywhere, u"\u064A", 0.3f}, // ي
    {u"\u00e9", Where::Start, u"\u0625", 0.2f},    // إ
    {u"\u00e9", Where::End, u"\u0629", 0.2f},      // ة
    {u"\u00e8", Where::Middle, u"", 0.1f},
    {u"\u00e8", Where::Anywhere, u"\u064A", 0.5f}, // ي
    {u"\u00ea", Where::Middle, u"", 0.1f},
    {u"\u00ea", Where::Anywhere, u"\u064A", 0.5f}, // ي
    {u"\u00e0", Where::Anywhere, u"\u0627", 0.2f}, // ا
    {u"\u00e2", Where::Anywhere, u"\u0627", 0.0f}, // ا
    {u"\u00ee", Where::Anywhere, u"\u064A", 0.0f}, // ي
    {u"\u00f4", Where::Anywhere, u"\u0648", 0.0f}, // و
    {u"\u00fb", Where::Anywhere, u"\u0648", 0.0f}, // و
    {u"\u00e7", Where::Anywhere, u"\u0633", 0.0f}, // س
    {u"y", Where::Anywhere, u"\u064A", 0.0f},      // ي
    {u"y", Where::End, u"\u0649", 0.4f},           // ى
    {u"w", Where::Anywhere, u"\u0648", 0.0f},      // و
    // each consonant's own sound
    {u"b", Where::Anywhere, u"\u0628", 0.0f},       // ب
    {u"d", Where::Anywhere, u"\u062F", 0.0f},       // د
    {u"f", Where::Anywhere, u"\u0641", 0.0f},       // ف
    {u"h", Where::Anywhere, u"\u0647", 0.0f},       // ه
    {u"k", Where::Anywhere, u"\u0643", 0.0f},       // ك
    {u"l", Where::Anywhere, u"\u0644", 0.0f},       // ل
    {u"m", Where::Anywhere, u"\u0645", 0.0f},       // م
    {u"n", Where::Anywhere, u"\u0646", 0.0f},       // ن
    {u"q", Where::Anywhere, u"\u0642", 0.0f},       // ق
    {u"r", Where::Anywhere, u"\u0631", 0.0f},       // ر
    {u"s", Where::Anywhere, u"\u0633", 0.0f},       // س
    {u"t", Where::Anywhere, u"\u062A", 0.0f},       // ت
    {u"z", Where::Anywhere, u"\u0632", 0.0f},       // ز
    {u"x", Where::Anywhere, u"\u0643\u0633", 0.8f}, // كس
    // consonants Latin letters do not tell apart
    {u"h", Where::Anywhere, u"\u062D", 0.6f}, // ح
    {u"h", Where::End, u"\u0629", 0.6f},      // ة
    {u"t", Where::Anywhere, u"\u0637", 0.8f}, // ط
    {u"t", Where::End, u"\u0629", 1.0f},      // ة
    {u"d", Where::Anywhere, u"\u0636", 0.8f}, // ض
    {u"s", Where::Anywhere, u"\u0635", 0.8f}, // ص
    {u"z", Where::Anywhere, u"\u0638", 1.0f}, // ظ
    {u"z", Where::Anywhere, u"\u0630", 1.0f}, // ذ
    {u"k", Where::Anywhere, u"\u0642", 1.2f}, // ق
    {u"q", Where::Anywhere, u"\u0643", 1.2f}, // ك
    // g: ج in Egypt, ق in the Maghreb and the Gulf, غ in transcribed names
    {u"g", Where::Anywhere, u"\u062C", 0.3f}, // ج
    {u"g", Where::Anywhere, u"\u063A", 0.4f}, // غ
    {u"g", Where::Anywhere, u"\u0642", 0.5f}, // ق
    {u"j", Where::Anywhere, u"\u062C", 0.0f}, // ج
    {u"c", Where::Anywhere, u"\u0643", 0.3f}, // ك
    {u"c", Where::Anywhere, u"\u0633", 0.6f}, // س
    {u"x", Where::Anywhere, u"\u0634", 0.6f}, // ش (Maghrebi)
    {u"x", Where::Anywhere, u"\u062E", 1.0f}, // خ
    {u"p", Where::Anywhere, u"\u0628", 0.0f}, // ب
    {u"v", Where::Anywhere, u"\u0641", 0.0f}, // ف
    // digits that stand for letters Latin has not
    {u"2", Where::Anywhere, u"\u0621", 0.0f}, // ء
    {u"2", Where::Later, u"\u0623", 0.1f},    // أ
    {u"2", Where::Start, u"\u0623", 0.2f},    // أ: a typed initial hamza is rarer than qaf
    {u"2", Where::Anywhere, u"\u0625", 0.4f}, // إ
    {u"2", Where::Anywhere, u"\u0626", 0.2f}, // ئ
    {u"2", Where::Anywhere, u"\u0624", 0.2f}, // ؤ
    {u"2", Where::Anywhere, u"\u0622", 0.6f}, // آ
    // 2 is also the glottal stop Cairo and Beirut say for qaf, and a written alef
    {u"2", Where::Start, u"\u0642", 0.0f},    // ق
    {u"2", Where::Anywhere, u"\u0642", 0.7f}, // ق
    {u"2", Where::Start, u"\u0627", 0.6f},    // ا
    {u"3", Where::Anywhere, u"\u0639", 0.0f}, // ع
    {u"3", Where::Anywhere, u"\u063A", 2.5f}, // غ
    {u"5", Where::Anywhere, u"\u062E", 0.0f}, // خ
    {u"6", Where::Anywhere, u"\u0637", 0.0f}, // ط
    {u"6", Where::Anywhere, u"\u0638", 1.0f}, // ظ
    {u"7", Where::Anywhere, u"\u062D", 0.0f}, // ح
    {u"8", Where::Anywhere, u"\u0642", 0.0f}, // ق
    {u"8", Where::Anywhere, u"\u063A", 0.5f}, // غ
    {u"9", Where::Anywhere, u"\u0635", 0.0f}, // ص
    {u"9", Where::Anywhere, u"\u0642", 0.5f}, // ق
    {u"9", Where::Anywhere, u"\u0636", 1.0f}, // ض
    {u"4", Where::Anywhere, u"\u0634", 0.5f}, // ش
    {u"4", Where::Anywhere, u"\u063A", 0.5f}, // غ
    // hamza sits on the letter of the vowel next to it: kasra ئ, damma ؤ
    {u"i2", Where::Anywhere, u"\u0626", -0.3f}, // ئ
    {u"2i", Where::Middle, u"\u0626", -0.3f},   // ئ
    {u"e2", Where::Anywhere, u"\u0626", -0.3f}, // ئ
    {u"u2", Where::Anywhere, u"\u0624", -0.3f}, // ؤ
    {u"o2", Where::Anywhere, u"\u0624", -0.3f}, // ؤ
    {u"2u", Where::Middle, u"\u0624", -0.3f},   // ؤ
    // the apostrophe alone: a hamza, an ain, or a mere separator
    {u"'", Where::Anywhere, u"", 0.5f},
    {u"'", Where::Anywhere, u"\u0621", 0.3f}, // ء
    {u"'", Where::Anywhere, u"\u0623", 0.5f}, // أ
    {u"'", Where::Anywhere, u"\u0626", 0.5f}, // ئ
    {u"'", Where::Anywhere, u"\u0624", 0.5f}, // ؤ
    {u"'", Where::Anywhere, u"\u0639", 1.0f}, // ع
    {u"-", Where::Anywhere, u"", 0.0f},
};

// A doubled consonant is one letter (with shadda, which nobody types).
constexpr float doubledCost = -0.6f;
// A vowel key's cell is one of its readings, no likelier than the short vowel.
constexpr float vowelCellCost = 0.2f;
// A capital that is only a capital: the lower-case key's cell.
constexpr float capitalCost = 0.2f;
// Each of a vowel typed twice read as a short vowel.
constexpr float vowelTwiceCost = 1.0f;
// A built-in cell that common Arabizi does not read the key as (e as ع, g as ع).
constexpr float builtInCellCost = 2.5f;
// An apostrophe after a letter turns it into its relative (t' ث, 7' خ, 3' غ, ...), once
// or twice round the program's own cycle.
constexpr float relativeCost = -0.5f;
constexpr float secondRelativeCost = 0.3f;
// The article: al-, el-, il- at the start, or after one of the one-letter words that
// cling to it (w-, b-, f-, k-, l-).
constexpr float articleCost = -1.0f;
// The article as heard: a sun letter written once after the vowel (eshay), or a bare l
// before the word (lbab).
constexpr float sunOnceArticleCost = -0.2f;
// A vowel and a doubled sun letter is the article far more often than a doubled letter.
constexpr float sunTwiceArticleCost = -1.4f;
constexpr float bareLArticleCost = -0.3f;
constexpr std::u16string_view article = u"\u0627\u0644"; // ال
constexpr std::u16string_view lam = u"\u0644";           // ل: l- + al- is written لل
constexpr std::u16string_view cliticsBeforeArticle[] = {u"w",  u"wa", u"b",  u"bi", u"f",
                                                        u"fa", u"k",  u"ka", u"l",  u"li"};
// Sun letters take the article's l into themselves: ash-shams, as-salam, ad-dar.
constexpr std::u16string_view sunLetterKeys[] = {u"th", u"dh", u"sh", u"ch", u"t", u"d", u"r",
                                                 u"z",  u"s",  u"n",  u"l",  u"6", u"9"};

// How many spellings the search keeps at each key, and how many of the final ones
// that are not common words it asks the dictionary about.
constexpr std::size_t beamWidth = 192;
constexpr std::size_t dictionaryChecks = 6;
// Ranking: spelling cost plus how rare the word is.
constexpr float rarityWeight = 0.25f;
constexpr float uncommonWordCost = 5.0f;
// A common word with clitics: for each clitic or negation before it, and for a pronoun
// after it.
constexpr float cliticCost = 1.3f;
constexpr float pronounCost = 1.3f;
// A verb's ending on a word with no verb's prefix: -o is likelier "his" (بنته) there.
constexpr float nounEndingCost = 0.5f;
// A verb's person letter read off before its stem (ن شرب), besides the stem's rarity.
constexpr float personCost = 1.0f;
constexpr float standardBonus = 0.4f;
// A word typed with a capital is likelier a name.
constexpr float capitalNameBonus = 1.5f;
constexpr std::size_t standardChecks = 8;
// A word the lexicon lists with the very keys typed.
constexpr float listedCost = -1.5f;
// A phrase listed with the very keys typed: a set way of writing it (inchallah).
constexpr float listedPhraseCost = -3.0f;
// A dialect word whose alefs the keys write with their a.
constexpr float dialectVowelBonus = 0.8f;
// A word listed with the keys typed but for their vowels.
constexpr float otherVowelsCost = 1.5f;
// A name's article left out of its Latin spelling.
constexpr float omittedArticleCost = 0.6f;
// A family name made of a word that is no name (الشرقاوي from شرق).
constexpr float nisbaOfWordCost = 1.0f;
// A name typed without its capital, when its article is left out too.
constexpr float lowerNameCost = 0.8f;

char16_t lower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool matchesAt(std::u16string_view keys, std::size_t at, std::u16string_view pattern)
{
    if (keys.size() - at < pattern.size())
        return false;
    for (std::size_t k = 0; k < pattern.size(); ++k)
        if (lower(keys[at + k]) != pattern[k])
            return false;
    return true;
}

bool isVowelKey(char16_t c)
{
    c = lower(c);
    return c == u'a' || c == u'e' || c == u'i' || c == u'o' || c == u'u';
}

// One step of the lattice: so many keys read as so many Arabic letters.
struct Unit {
    std::uint8_t keys;
    std::uint8_t length;
    char16_t arabic[6];
    float cost;
};

class UnitList {
  public:
    explicit UnitList(std::vector<Unit> &out) : out_(out) {}
    void add(std::size_t keys, std::u16string_view arabic, float cost)
    {
        if (arabic.size() > std::size(Unit{}.arabic))
            return;
        for (Unit &u : out_) {
            if (u.keys == keys && std::u16string_view(u.arabic, u.length) == arabic) {
                u.cost = std::min(u.cost, cost);
                return;
            }
        }
        Unit u{static_cast<std::uint8_t>(keys), static_cast<std::uint8_t>(arabic.size()), {}, cost};
        std::copy(arabic.begin(), arabic.end(), u.arabic);
        out_.push_back(u);
    }

  private:
    std::vector<Unit> &out_;
};

// The first character of the key's cell, as typing gives it (both halves of a character
// beyond U+FFFF); nothing when the key has no cell or an empty one, or a letter key's
// cell holds that very letter.
std::u16string_view cellOf(const KeyTable &table, char16_t key)
{
    const auto pos = boundCell(key);
    if (!pos)
        return {};
    const std::u16string_view value = firstCharacter(table.cell(pos->column, pos->row));
    if (value.size() == 1 && value.front() == key && !(key >= u'0' && key <= u'9'))
        return {};
    return value;
}

const KeyTable &builtInTable()
{
    static const KeyTable table = [] {
        KeyTable t;
        setDefaultLayout(t);
        return t;
    }();
    return table;
}

bool articleMayStartAt(std::u16string_view keys, std::size_t at)
{
    if (at == 0)
        return true;
    for (std::u16string_view clitic : cliticsBeforeArticle)
        if (clitic.size() == at && matchesAt(keys, 0, clitic))
            return true;
    return false;
}

bool isArticleVowel(char16_t c)
{
    c = lower(c);
    return c == u'a' || c == u'e' || c == u'i';
}

// Whether a word starts at `at`: the first key, or the key right after the article (al-,
// wal-, bil-...), where a vowel is written with alef again (الاقتصاد).
bool isWordStart(std::u16string_view keys, std::size_t at)
{
    if (at == 0)
        return true;
    std::size_t end = at;
    if (keys[end - 1] == u'-')
        --end;
    return end >= 2 && lower(keys[end - 1]) == u'l' && isArticleVowel(keys[end - 2]) &&
           articleMayStartAt(keys, end - 2);
}

bool isLatinVowelOrHyphen(char16_t c)
{
    return isVowelKey(c) || c == u'-' || c == u'\'';
}

// The spellings of the keys that start at `at`, apostrophe relatives aside.
void plainUnitsAt(const KeyTable &table, std::u16string_view keys, std::size_t at, UnitList &units)
{
    const char16_t key = keys[at];
    const std::size_t n = keys.size();

    const std::u16string_view cell = cellOf(table, key);
    const bool wordStart = isWordStart(keys, at);
    bool ruleGivesCell = false;
    for (const Rule &rule : rules) {
        if (!matchesAt(keys, at, rule.keys))
            continue;
        if ((rule.where == Where::Start && !wordStart) || (rule.where == Where::Later && at == 0))
            continue;
        const bool last = at + rule.keys.size() == n;
        if ((rule.where == Where::End && !last) || (rule.where == Where::Middle && (at == 0 || last)))
            continue;
        // Two vowels typed together are a long vowel or a diphthong (ee, ou, ei), not two
        // short ones.
        const bool twice = rule.arabic.empty() && rule.keys.size() == 1 && isVowelKey(key) &&
                           ((at + 1 < n && isVowelKey(keys[at + 1])) || (at > 0 && isVowelKey(keys[at - 1])));
        units.add(rule.keys.size(), rule.arabic, rule.cost + (twice ? vowelTwiceCost : 0.0f));
        if (rule.keys.size() == 1 && rule.arabic == cell)
            ruleGivesCell = true;
    }

    // The key's cell. A cell the user set is what the user means. The built-in cells
    // are the typing layout's: where common Arabizi reads the key otherwise (e as ع,
    // g as ع, u as ى), the built-in cell is only a far reading.
    const float vowelCost = isVowelKey(key) ? vowelCellCost : 0.0f;
    if (!cell.empty()) {
        const bool builtIn = cell == cellOf(builtInTable(), key);
        const bool ownCapital = lower(key) != key && cell != cellOf(builtInTable(), lower(key)) && !isVowelKey(key);
        units.add(1, cell, !builtIn || ruleGivesCell || ownCapital ? vowelCost : builtInCellCost);
    } else if (key != u'\'' && key != u'-') {
        units.add(1, std::u16string_view(&key, 1), 0.0f); // a key of no cell stands for itself
    }
    if (lower(key) != key)
        if (const std::u16string_view lowerCell = cellOf(table, lower(key)); !lowerCell.empty())
            units.add(1, lowerCell,
                      vowelCost + capitalCost + (lowerCell == cellOf(builtInTable(), lower(key)) ? 0.3f : 0.0f));

    // The article, and the article swallowed by a sun letter, written twice or once
    // (ash-shams, eshay), or heard as a mere l before the word (lbab).
    if (articleMayStartAt(keys, at) && isArticleVowel(key)) {
        const std::u16string_view written = at > 0 && lower(keys[0]) == u'l' ? lam : article;
        if (at + 1 < n && lower(keys[at + 1]) == u'l') {
            const bool hyphen = at + 2 < n && keys[at + 2] == u'-';
            const std::size_t end = at + (hyphen ? 3 : 2);
            // No word after the article is a single letter (kalb is no ك ال ب).
            if (n - end >= 2 || (at == 0 && end == n))
                units.add(end - at, written, articleCost);
        }
        for (std::u16string_view sun : sunLetterKeys) {
            const std::size_t after = at + 1 + sun.size();
            const std::size_t again = after < n && keys[after] == u'-' ? after + 1 : after;
            if (!matchesAt(keys, at + 1, sun) || after >= n)
                continue;
            if (matchesAt(keys, again, sun))
                units.add(again - at, written, sunTwiceArticleCost);
            else if (sun != u"l" && at == 0 && after < n && isVowelKey(keys[after]))
                units.add(1, written, sunOnceArticleCost); // the sun letter itself, then its vowel, come next
        }
    }
    if (at == 0 && lower(key) == u'l' && n >= 3 && !isLatinVowelOrHyphen(keys[1]) && lower(keys[1]) != u'l')
        units.add(1, article, bareLArticleCost);
}

// Every spelling of the keys that start at `at`.
std::vector<Unit> unitsAt(const KeyTable &table, std::u16string_view keys, std::size_t at)
{
    std::vector<Unit> out;
    UnitList units(out);
    plainUnitsAt(table, keys, at, units);

    // A doubled consonant is one letter: read the pair as one key.
    if (at + 1 < keys.size() && lower(keys[at]) == lower(keys[at + 1]) && !isVowelKey(keys[at]) && keys[at] != u'\'' &&
        keys[at] != u'-') {
        const std::size_t singles = out.size();
        for (std::size_t u = 0; u < singles; ++u) {
            const Unit single = out[u];
            if (single.keys == 1 && single.length > 0)
                units.add(2, std::u16string_view(single.arabic, single.length), single.cost + doubledCost);
        }
    }

    // An apostrophe right after a spelling turns its last letter into its relative.
    const std::size_t plain = out.size();
    for (std::size_t u = 0; u < plain; ++u) {
        const Unit base = out[u];
        const std::size_t next = at + base.keys;
        if (base.length == 0 || next >= keys.size() || keys[next] != u'\'')
            continue;
        std::u16string text(base.arabic, base.length);
        float cost = base.cost + relativeCost;
        for (int step = 0; step < 2; ++step) {
            const auto relative = lastLetterReplacement(text.back());
            if (!relative)
                break;
            text.pop_back();
            text += *relative;
            units.add(base.keys + 1u, text, cost);
            cost = base.cost + secondRelativeCost;
        }
    }
    return out;
}

// A spelling under construction: the lattice keeps the last unit and a link back.
struct Node {
    std::uint32_t parent;
    std::uint16_t length; // of the whole spelling so far
    std::uint8_t unitLength;
    char16_t unit[6];
    float cost;
    std::uint64_t hash; // of the whole spelling so far, to merge equal spellings
};

std::uint64_t mix(std::uint64_t h, char16_t c)
{
    // splitmix64 over the running hash and the letter.
    std::uint64_t z = h + 0x9E3779B97F4A7C15ull + c;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::u16string spellOut(const std::vector<Node> &nodes, std::uint32_t index)
{
    std::u16string text(nodes[index].length, u'\0');
    std::size_t end = text.size();
    for (; index != 0; index = nodes[index].parent) {
        const Node &node = nodes[index];
        end -= node.unitLength;
        std::copy(node.unit, node.unit + node.unitLength, text.begin() + static_cast<std::ptrdiff_t>(end));
    }
    return text;
}

// Keeps the cheapest of each spelling, then the `width` cheapest spellings.
void prune(std::vector<Node> &nodes, std::size_t width)
{
    std::sort(nodes.begin(), nodes.end(),
              [](const Node &a, const Node &b) { return a.hash != b.hash ? a.hash < b.hash : a.cost < b.cost; });
    nodes.erase(std::unique(nodes.begin(), nodes.end(), [](const Node &a, const Node &b) { return a.hash == b.hash; }),
                nodes.end());
    const auto cheaper = [](const Node &a, const Node &b) { return a.cost < b.cost; };
    if (nodes.size() > width) {
        std::nth_element(nodes.begin(), nodes.begin() + static_cast<std::ptrdiff_t>(width), nodes.end(), cheaper);
        nodes.resize(width);
    }
    std::sort(nodes.begin(), nodes.end(), cheaper);
}

// Spellings standard Arabic never writes, so the dictionary need not be asked: ta
// marbuta and alef maqsura end a word; hamza under alef starts one, or follows a
// one-letter word or the article clinging to it (فإن، بالإضافة); no letter comes
// three times in a row, nor alef twice.
bool plausibleSpelling(std::u16string_view word)
{
    constexpr char16_t alef = u'\u0627', alefHamzaBelow = u'\u0625', taMarbuta = u'\u0629', alefMaqsura = u'\u0649';
    constexpr std::u16string_view beforeHamzaBelow[] = {u"\u0627\u0644",
                                                        u"\u0648",
                                                        u"\u0641",
                                                        u"\u0628",
                                                        u"\u0644",
                                                        u"\u0648\u0627\u0644",
                                                        u"\u0641\u0627\u0644",
                                                        u"\u0628\u0627\u0644",
                                                        u"\u0643\u0627\u0644"};
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char16_t c = word[i];
        const bool last = i + 1 == word.size();
        if ((c == taMarbuta || c == alefMaqsura) && !last)
            return false;
        if (c == alefHamzaBelow && i > 0 &&
            std::find(std::begin(beforeHamzaBelow), std::end(beforeHamzaBelow), word.substr(0, i)) ==
                std::end(beforeHamzaBelow))
            return false;
        if (i >= 1 && c == alef && word[i - 1] == alef)
            return false;
        if (i >= 2 && c == word[i - 1] && c == word[i - 2])
            return false;
    }
    return true;
}

float rarity(std::uint32_t rank)
{
    return rarityWeight * std::log2(static_cast<float>(rank));
}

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
    float cost; // besides cliticCost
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
    {u"\u0643\u0627", 0.3f}, // كا
    {u"\u062A\u0627", 0.3f}, // تا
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
constexpr char16_t taMarbutaLetter = u'\u0629', taLetter = u'\u062A';
constexpr std::size_t minStemLength = 3;
constexpr float noStem = 1e9f;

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
            best = std::min(best, pronounCost + rarity(rank));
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
            best = std::min(best, pronounCost + rarity(rank));
    }
    for (std::u16string_view ending : verbEndings) {
        if (word.size() < ending.size() + minStemLength || word.substr(word.size() - ending.size()) != ending)
            continue;
        if (const std::uint32_t rank = lexicon.commonRank(word.substr(0, word.size() - ending.size())))
            best = std::min(best, pronounCost + (verb ? 0.0f : nounEndingCost) + rarity(rank));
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
            best = std::min(best, cliticCost + verbPrefix.cost + rest);
    }
    // The person's letter before a stem the lexicon knows, with or without the prefix:
    // كنلعنو is ك ن لعن و, نشربو is ن شرب و. The stem is the verb as the lists hold it
    // (the Standard past, a dialect stem).
    const auto personAndStem = [&](std::size_t at, float before) {
        if (word.size() < at + 1 + minStemLength || personLetters.find(word[at]) == std::u16string_view::npos)
            return;
        const float rest = withPronounScore(word.substr(at + 1), lexicon, scratch, true);
        if (rest < noStem)
            best = std::min(best, before + personCost + rest);
    };
    // Without a prefix, only the plural's or the feminine's ending tells a verb (نشربو،
    // تشربي) from a word that merely starts with one of the letters (تعام is no verb).
    if (word.ends_with(u'\u0648') || word.ends_with(u"\u0648\u0627") || word.ends_with(u'\u064A'))
        personAndStem(0, 0.0f);
    for (const VerbPrefix &verbPrefix : verbPrefixes)
        if (word.size() > verbPrefix.text.size() && word.substr(0, verbPrefix.text.size()) == verbPrefix.text)
            personAndStem(verbPrefix.text.size(), cliticCost + verbPrefix.cost);
    // ha-, b- before the first person swallow its hamza: ha3mel هعمل, from أعمل.
    for (const VerbPrefix &verbPrefix : verbPrefixes) {
        const std::u16string_view prefix = verbPrefix.text;
        if (word.size() < prefix.size() + minStemLength || word.substr(0, prefix.size()) != prefix)
            continue;
        std::u16string firstPerson = u"\u0623"; // أ
        firstPerson += word.substr(prefix.size());
        if (const std::uint32_t rank = lexicon.commonRank(firstPerson))
            best = std::min(best, cliticCost + verbPrefix.cost + rarity(rank));
    }
    return best;
}

// The best reading of a spelling the lexicon does not know as a common word with its
// clitics, or noStem.
float cliticScore(std::u16string_view word, const Lexicon &lexicon)
{
    std::u16string scratch;
    float best = withVerbPrefixScore(word, lexicon, scratch);
    for (std::u16string_view before : cliticsBefore) {
        if (word.size() < before.size() + minStemLength || word.substr(0, before.size()) != before)
            continue;
        const float rest = withVerbPrefixScore(word.substr(before.size()), lexicon, scratch);
        if (rest < noStem)
            best = std::min(best, cliticCost + rest);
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
            best = std::min(best, cliticCost + rest);
    }
    return best;
}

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

// Whether the word is a dialect word after the article, alone or after a clitic (الراجل,
// والراجل, للراجل).
bool isDialectWithArticle(std::u16string_view word, const Lexicon &lexicon)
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

// A family name made of a name, a place or a word and the nisba ي (إدريسي from إدريس,
// تازي from تازة, شرقاوي from شرق): the base's rarity, and whether it is a name or a
// place; noStem when the spelling is none.
struct NisbaBase {
    float score = noStem;
    bool name = false;
};
NisbaBase nisbaBase(std::u16string_view word, const Lexicon &lexicon)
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
                const float score = rarity(rank) + (name ? 0.0f : nisbaOfWordCost);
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

// The keys of the article alone: al, el, il, with or without a hyphen.
bool isArticleAlone(std::u16string_view keys)
{
    if (!keys.empty() && keys.back() == u'-')
        keys.remove_suffix(1);
    return keys.size() == 2 && isVowelKey(keys[0]) && lower(keys[0]) != u'o' && lower(keys[0]) != u'u' &&
           lower(keys[1]) == u'l';
}

} // namespace

std::u16string latinSkeleton(std::u16string_view latin)
{
    constexpr std::u16string_view vowels = u"aeiouy23'\u00e0\u00e2\u00e9\u00e8\u00ea\u00ee\u00f4\u00fb";
    constexpr char16_t vowelMark = u'V';
    std::u16string out;
    std::size_t consonants = 0;
    const auto consonant = [&](char16_t c) {
        if (out.empty() || out.back() != c) {
            out += c;
            ++consonants;
        }
    };
    for (std::size_t i = 0; i < latin.size(); ++i) {
        const char16_t c = lower(latin[i]);
        if (c == u'-' || c == u' ')
            continue;
        if (vowels.find(c) != std::u16string_view::npos) {
            if (!out.empty() && out.back() != vowelMark)
                out += vowelMark;
        } else if (c == u'7') {
            consonant(u'h');
        } else if (c == u'5') {
            consonant(u'k');
            consonant(u'h');
        } else if (c == u'c' && i + 1 < latin.size() && lower(latin[i + 1]) == u'h') {
            consonant(u's'); // ch and sh
        } else {
            consonant(c);
        }
    }
    if (consonants < 4)
        out.clear();
    return out;
}

std::vector<Spelling> arabicSpellings(const KeyTable &table, std::u16string_view keys, std::size_t limit)
{
    const std::size_t n = keys.size();
    if (n == 0 || n > maxSuggestKeys || limit == 0)
        return {};

    // kept: every node that survived pruning, the root first; pending[i]: the nodes that
    // end after key i, not yet pruned.
    std::vector<Node> kept{Node{0, 0, 0, {}, 0.0f, 0}};
    std::vector<std::vector<Node>> pending(n + 1);
    std::size_t first = 0, last = 1; // the kept nodes at the current key
    for (std::size_t at = 0; at < n; ++at) {
        if (at > 0) {
            prune(pending[at], beamWidth);
            first = kept.size();
            kept.insert(kept.end(), pending[at].begin(), pending[at].end());
            last = kept.size();
            std::vector<Node>().swap(pending[at]);
        }
        if (first == last)
            continue;
        for (const Unit &unit : unitsAt(table, keys, at)) {
            std::vector<Node> &into = pending[at + unit.keys];
            for (std::size_t i = first; i < last; ++i) {
                const Node &from = kept[i];
                if (from.length + unit.length > maxSuggestWordLength)
                    continue;
                Node node{static_cast<std::uint32_t>(i),
                          static_cast<std::uint16_t>(from.length + unit.length),
                          unit.length,
                          {},
                          from.cost + unit.cost,
                          from.hash};
                std::copy(unit.arabic, unit.arabic + unit.length, node.unit);
                for (std::size_t c = 0; c < unit.length; ++c)
                    node.hash = mix(node.hash, unit.arabic[c]);
                into.push_back(node);
            }
        }
        first = last; // nothing more starts here
    }

    std::vector<Node> &ends = pending[n];
    prune(ends, std::min(limit, beamWidth));
    const auto base = static_cast<std::uint32_t>(kept.size());
    kept.insert(kept.end(), ends.begin(), ends.end());
    std::vector<Spelling> out;
    out.reserve(ends.size());
    for (std::size_t i = 0; i < ends.size(); ++i) {
        std::u16string text = spellOut(kept, base + static_cast<std::uint32_t>(i));
        if (!text.empty())
            out.push_back({std::move(text), ends[i].cost});
    }
    return out;
}

std::vector<std::u16string> suggestWords(const KeyTable &table, std::u16string_view latinKeys, const Lexicon &lexicon,
                                         const LearnedWords *learned, std::size_t max)
{
    std::vector<std::u16string> words;
    if (latinKeys.empty() || max == 0)
        return words;
    if (learned)
        words = learned->picks(latinKeys);
    if (words.size() >= max) {
        words.resize(max);
        return words;
    }

    struct Ranked {
        std::u16string word;
        float score;
        std::size_t order;
    };
    std::vector<Ranked> found;

    const bool capital = latinKeys.front() >= u'A' && latinKeys.front() <= u'Z';
    if (isArticleAlone(latinKeys))
        found.push_back({std::u16string(article), -100.0f, found.size()});
    if (latinKeys.size() <= maxSuggestKeys) {
        std::u16string latin(latinKeys);
        for (char16_t &c : latin)
            c = lower(c);
        const auto addListed = [&](std::vector<std::u16string> listedWords, float cost) {
            for (std::u16string &word : listedWords) {
                const std::u16string key = withoutSpaces(word);
                const std::uint32_t rank = lexicon.commonRank(key);
                const bool isName = lexicon.isName(key);
                const float name = capital && isName ? capitalNameBonus : 0.0f;
                const float listed = key.size() != word.size() && !isName ? listedPhraseCost : listedCost;
                found.push_back(
                    {std::move(word), cost + listed + (rank ? rarity(rank) : uncommonWordCost) - name, found.size()});
            }
        };
        addListed(lexicon.listedFor(latin), 0.0f);
        // A phrase's keys with other vowels: salamou3alaykoum for salamalikoum.
        if (found.empty() || (found.size() == 1 && isArticleAlone(latinKeys)))
            addListed(lexicon.listedLike(latin), otherVowelsCost);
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
                    found.push_back({std::move(shown), s.cost + omittedArticleCost + rarity(rank), found.size()});
                else if (lexicon.isName(withArticle))
                    found.push_back(
                        {std::move(shown),
                         s.cost + omittedArticleCost + rarity(rank) + (capital ? -capitalNameBonus : lowerNameCost),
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
                        {withArticle, s.cost + base.score - (capital ? capitalNameBonus : 0.0f), found.size()});
                }
        }
        if (const std::uint32_t rank = lexicon.commonRank(s.arabic)) {
            const float name = capital && lexicon.isName(s.arabic) ? capitalNameBonus : 0.0f;
            // A dialect word is spelled as said; the keys' a where it writes an alef says
            // it is meant rather than the Standard word its consonants also spell (راجل,
            // not رجل).
            const bool dialect = lexicon.isDialect(s.arabic);
            const float said =
                (dialect || isDialectWithArticle(s.arabic, lexicon)) && keysWriteItsLongVowels(latinKeys, s.arabic)
                    ? dialectVowelBonus
                    : 0.0f;
            const float score = s.cost + rarity(rank) - name - said;
            std::u16string shown = lexicon.shownAs(s.arabic);
            // A dialect word spelled as a phrase is without its spaces is both (شوفي, شو في).
            if (dialect && shown != s.arabic)
                found.push_back({s.arabic, score, found.size()});
            found.push_back({std::move(shown), score, found.size()});
        } else if (const float clitics = cliticScore(s.arabic, lexicon); clitics < noStem) {
            const float said = isDialectWithArticle(s.arabic, lexicon) && keysWriteItsLongVowels(latinKeys, s.arabic)
                                   ? dialectVowelBonus
                                   : 0.0f;
            found.push_back({std::move(s.arabic), s.cost + clitics - said, found.size()});
        } else if (checks < dictionaryChecks && plausibleSpelling(s.arabic)) {
            ++checks;
            if (lexicon.isWord(s.arabic))
                found.push_back({std::move(s.arabic), s.cost + uncommonWordCost, found.size()});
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
    if (standardBonus > 0) {
        // Only those the bonus may lift to the first place are worth asking about.
        std::size_t head = 0;
        while (head < found.size() && head < standardChecks && found[head].score <= found[0].score + standardBonus)
            ++head;
        for (std::size_t i = 0; i < head; ++i)
            if (found[i].word.find(u' ') == std::u16string::npos && lexicon.isWord(found[i].word))
                found[i].score -= standardBonus;
        std::sort(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(head), better);
    }
    for (Ranked &r : found) {
        if (words.size() >= max)
            break;
        if (std::find(words.begin(), words.end(), r.word) == words.end())
            words.push_back(std::move(r.word));
    }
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
