// SPDX-License-Identifier: GPL-3.0-or-later
// How Latin keys are read as Arabic letters: the rules, the key table's cells, the article.
#include "SpellingRules.h"

#include "ArabiziWords.h"
#include "LastLetterRule.h"
#include "RankingCosts.h"
#include "Utf8.h"

#include <algorithm>
#include <string>

namespace qirvan {

using namespace search;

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
    {u"an", Where::End, u"\u0627", -0.5f},      // ا  (shukran: شكرا)
    {u"ah", Where::End, u"\u0629", -0.6f},      // ة
    {u"ah", Where::End, u"\u0627\u0629", 0.0f}, // اة: a long a before it (salah: صلاة, hayah: حياة)
    {u"eh", Where::End, u"\u0629", -0.4f},      // ة
    {u"at", Where::End, u"\u0629", 0.4f},       // ة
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
    {u"e", Where::Anywhere, u"\u064A", 0.5f},    // ي
    {u"e", Where::Anywhere, u"\u0627", 0.8f},    // ا
    {u"e", Where::Start, u"\u0625", 0.2f},       // إ
    {u"e", Where::Start, u"\u0623", 0.4f},       // أ
    {u"e", Where::Start, u"\u0627", 0.5f},       // ا
    {u"e", Where::Start, u"\u0627\u064A", 0.5f}, // اي (eh: ايه, egar: ايجار)
    {u"e", Where::Start, u"\u0625\u064A", 0.5f}, // إي
    {u"e", Where::End, u"\u0629", 0.3f},         // ة
    {u"e", Where::End, u"\u0647", 0.8f},         // ه
    {u"e", Where::End, u"\u064A", 0.2f},         // ي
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
constexpr std::u16string_view lam = u"\u0644"; // ل: l- + al- is written لل
constexpr std::u16string_view cliticsBeforeArticle[] = {u"w",  u"wa", u"b",  u"bi", u"f",
                                                        u"fa", u"k",  u"ka", u"l",  u"li"};
// Sun letters take the article's l into themselves: ash-shams, as-salam, ad-dar.
constexpr std::u16string_view sunLetterKeys[] = {u"th", u"dh", u"sh", u"ch", u"t", u"d", u"r",
                                                 u"z",  u"s",  u"n",  u"l",  u"6", u"9"};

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
    // The clitic may be typed apart from the article by a hyphen (bi-al-, li-al-).
    const std::size_t end = keys[at - 1] == u'-' ? at - 1 : at;
    for (std::u16string_view clitic : cliticsBeforeArticle)
        if (clitic.size() == end && matchesAt(keys, 0, clitic))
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
        // A final -ha is "her" (fahmetha: فهمتها), its a written.
        const bool her =
            rule.arabic.empty() && lower(key) == u'a' && at + 1 == n && at >= 2 && lower(keys[at - 1]) == u'h';
        units.add(rule.keys.size(), rule.arabic,
                  rule.cost + (twice ? costs.vowelTwice : 0.0f) + (her ? costs.herUnwritten : 0.0f));
        if (rule.keys.size() == 1 && rule.arabic == cell)
            ruleGivesCell = true;
    }

    // The key's cell. A cell the user set is what the user means. The built-in cells
    // are the typing layout's: where common Arabizi reads the key otherwise (e as ع,
    // g as ع, u as ى), the built-in cell is only a far reading.
    const float vowelCost = isVowelKey(key) ? costs.vowelCell : 0.0f;
    if (!cell.empty()) {
        const bool builtIn = cell == cellOf(builtInTable(), key);
        const bool ownCapital = lower(key) != key && cell != cellOf(builtInTable(), lower(key)) && !isVowelKey(key);
        units.add(1, cell, !builtIn || ruleGivesCell || ownCapital ? vowelCost : costs.builtInCell);
    } else if (key != u'\'' && key != u'-') {
        units.add(1, std::u16string_view(&key, 1), 0.0f); // a key of no cell stands for itself
    }
    if (lower(key) != key)
        if (const std::u16string_view lowerCell = cellOf(table, lower(key)); !lowerCell.empty())
            units.add(1, lowerCell,
                      vowelCost + costs.capital +
                          (lowerCell == cellOf(builtInTable(), lower(key)) ? costs.capitalBuiltInCell : 0.0f));

    // The article, and the article swallowed by a sun letter, written twice or once
    // (ash-shams, eshay), or heard as a mere l before the word (lbab).
    if (articleMayStartAt(keys, at) && isArticleVowel(key)) {
        const std::u16string_view written = at > 0 && lower(keys[0]) == u'l' ? lam : article;
        if (at + 1 < n && lower(keys[at + 1]) == u'l') {
            const bool hyphen = at + 2 < n && keys[at + 2] == u'-';
            const std::size_t end = at + (hyphen ? 3 : 2);
            // No word after the article is a single letter (kalb is no ك ال ب).
            if (n - end >= 2 || (at == 0 && end == n))
                units.add(end - at, written, costs.article);
        }
        for (std::u16string_view sun : sunLetterKeys) {
            const std::size_t after = at + 1 + sun.size();
            const std::size_t again = after < n && keys[after] == u'-' ? after + 1 : after;
            if (!matchesAt(keys, at + 1, sun) || after >= n)
                continue;
            if (matchesAt(keys, again, sun))
                units.add(again - at, written, costs.sunTwiceArticle);
            else if (sun != u"l" && at == 0 && after < n && isVowelKey(keys[after]))
                units.add(1, written, costs.sunOnceArticle); // the sun letter itself, then its vowel, come next
        }
    }
    if (at == 0 && lower(key) == u'l' && n >= 3 && !isLatinVowelOrHyphen(keys[1]) && lower(keys[1]) != u'l')
        units.add(1, article, costs.bareLArticle);
    // A sun letter doubled at the very start is the article it swallowed (ssimana, ddar):
    // no Arabic word starts with a doubled letter otherwise.
    if (at == 0)
        for (std::u16string_view sun : sunLetterKeys)
            if (sun != u"l" && matchesAt(keys, 0, sun) && matchesAt(keys, sun.size(), sun) && n >= 2 * sun.size() + 2)
                units.add(sun.size(), article, costs.doubledSunArticle);
}

} // namespace

namespace search {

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
                units.add(2, std::u16string_view(single.arabic, single.length), single.cost + costs.doubled);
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
        float cost = base.cost + costs.relative;
        for (int step = 0; step < 2; ++step) {
            const auto relative = lastLetterReplacement(text.back());
            if (!relative)
                break;
            text.pop_back();
            text += *relative;
            units.add(base.keys + 1u, text, cost);
            cost = base.cost + costs.secondRelative;
        }
    }
    return out;
}

} // namespace search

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

} // namespace qirvan
