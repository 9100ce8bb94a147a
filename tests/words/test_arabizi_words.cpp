// SPDX-License-Identifier: GPL-3.0-or-later
#include "ArabiziWords.h"
#include "LearnedWords.h"
#include "ProcessCost.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

using qirvan::KeyTable;
using qirvan::suggestWords;

namespace {

// A few words with a rank (common words), and words the "dictionary" knows besides.
class TestLexicon : public qirvan::Lexicon {
  public:
    TestLexicon(std::map<std::u16string, std::uint32_t> common, std::vector<std::u16string> others = {})
        : common_(std::move(common)), others_(std::move(others))
    {
    }
    std::uint32_t commonRank(std::u16string_view word) const override
    {
        const auto it = common_.find(std::u16string(word));
        return it == common_.end() ? 0 : it->second;
    }
    std::u16string shownAs(std::u16string_view word) const override
    {
        const auto it = phrases.find(std::u16string(word));
        return it == phrases.end() ? std::u16string(word) : it->second;
    }
    std::vector<std::u16string> listedFor(std::u16string_view latin) const override
    {
        const auto it = listed.find(std::u16string(latin));
        return it == listed.end() ? std::vector<std::u16string>() : it->second;
    }
    bool isName(std::u16string_view word) const override { return names.count(std::u16string(word)) > 0; }
    bool isDialect(std::u16string_view word) const override { return dialect.count(std::u16string(word)) > 0; }
    std::vector<std::u16string> listedLike(std::u16string_view latin) const override
    {
        const auto it = like.find(qirvan::latinSkeleton(latin));
        return it == like.end() ? std::vector<std::u16string>() : it->second;
    }
    std::map<std::u16string, std::vector<std::u16string>> like; // latinSkeleton: phrases
    std::set<std::u16string> names, dialect;
    std::map<std::u16string, std::u16string> phrases;             // without spaces: with them
    std::map<std::u16string, std::vector<std::u16string>> listed; // Latin: words
    bool isWord(std::u16string_view word) const override
    {
        ++dictionaryQuestions;
        return commonRank(word) > 0 || std::find(others_.begin(), others_.end(), word) != others_.end();
    }
    mutable int dictionaryQuestions = 0;

  private:
    std::map<std::u16string, std::uint32_t> common_;
    std::vector<std::u16string> others_;
};

KeyTable defaultTable()
{
    KeyTable table;
    qirvan::setDefaultLayout(table);
    return table;
}

struct RuleCase {
    const char16_t *keys;
    std::vector<std::u16string> words; // all equally common
    std::u16string first;              // the expected first suggestion
};

// Each case holds the expected word among look-alikes the rules also reach, so the rule
// has to win, not merely produce the word.
const RuleCase ruleCases[] = {
    // the key table alone
    {u"dar", {u"دار"}, u"دار"},
    // two-key sounds beat their keys read one by one
    {u"shams", {u"شمس", u"سهمس"}, u"شمس"},
    {u"chams", {u"شمس"}, u"شمس"},
    {u"khubz", {u"خبز", u"كهبز"}, u"خبز"},
    {u"gharb", {u"غرب", u"عهرب"}, u"غرب"},
    {u"thalj", {u"ثلج", u"تهلج"}, u"ثلج"},
    {u"dhahab", {u"ذهب", u"دههب"}, u"ذهب"},
    {u"dhuhr", {u"ظهر"}, u"ظهر"},
    // digits for the letters Latin has not
    {u"3asal", {u"عسل"}, u"عسل"},
    {u"7ubb", {u"حب"}, u"حب"},
    {u"5ubz", {u"خبز"}, u"خبز"},
    {u"6ayr", {u"طير"}, u"طير"},
    {u"9abr", {u"صبر"}, u"صبر"},
    {u"8alb", {u"قلب"}, u"قلب"},
    {u"2akl", {u"أكل"}, u"أكل"},
    // hamza on the seat of the vowel beside it
    {u"bi2r", {u"بئر", u"بأر"}, u"بئر"},
    {u"su2al", {u"سؤال", u"سأال"}, u"سؤال"},
    {u"ra2is", {u"رئيس"}, u"رئيس"},
    // vowels: short (no letter) or long
    {u"kitab", {u"كتاب"}, u"كتاب"},
    {u"kabir", {u"كبير"}, u"كبير"},
    {u"janub", {u"جنوب"}, u"جنوب"},
    {u"yoom", {u"يوم"}, u"يوم"},
    // a doubled consonant is one letter
    {u"sukkar", {u"سكر", u"سككر"}, u"سكر"},
    // the apostrophe turns a letter into its relative
    {u"3'arb", {u"غرب", u"عرب"}, u"غرب"},
    {u"7'ubz", {u"خبز", u"حبز"}, u"خبز"},
    {u"t'alj", {u"ثلج", u"تلج"}, u"ثلج"},
    // endings: ta marbuta, tanween
    {u"madrasa", {u"مدرسة", u"مدرس"}, u"مدرسة"},
    {u"madrasah", {u"مدرسة", u"مدرسه"}, u"مدرسة"},
    {u"shukran", {u"شكرا", u"شكران"}, u"شكرا"},
    {u"mustashfa", {u"مستشفى"}, u"مستشفى"},
    // a word-initial vowel is written with alef
    {u"ana", {u"أنا", u"نا"}, u"أنا"},
    {u"ukht", {u"أخت", u"خت"}, u"أخت"},
    {u"islam", {u"إسلام", u"سلام"}, u"إسلام"},
    // the article, also swallowed by a sun letter, also after w- b- l-
    {u"alkitab", {u"الكتاب", u"ألكتاب"}, u"الكتاب"},
    {u"el-bab", {u"الباب"}, u"الباب"},
    {u"ashshams", {u"الشمس", u"أششمس"}, u"الشمس"},
    {u"as-salam", {u"السلام"}, u"السلام"},
    {u"walkitab", {u"والكتاب"}, u"والكتاب"},
    {u"lilkitab", {u"للكتاب"}, u"للكتاب"},
    // ...also typed apart from the clitic by a hyphen, the word's first vowel written
    {u"bi-al-amal", {u"بالأمل"}, u"بالأمل"},
    // a capital that is only a capital
    {u"Salam", {u"سلام"}, u"سلام"},
    // 2 is also the qaf of Cairo and Beirut, at the start above all; g is ج, ق or غ
    {u"2amar", {u"قمر", u"أمر"}, u"قمر"},
    {u"2alb", {u"قلب", u"ألب"}, u"قلب"},
    {u"sa2al", {u"سأل", u"سقل"}, u"سأل"},
    {u"gamal", {u"جمل", u"غمل", u"عمل"}, u"جمل"},
    {u"gaber", {u"جابر", u"عابر"}, u"جابر"},
    // French spellings: ch, dj, ou, é
    {u"djabal", {u"جبل", u"دجبل"}, u"جبل"},
    {u"nour", {u"نور", u"نأور"}, u"نور"},
    {u"m\u00e9dina", {u"مدينة", u"ميدينة"}, u"مدينة"},
    {u"9'arb", {u"ضرب", u"صرب"}, u"ضرب"},
    // e and i are vowels, never the table's ع or a stray hamza seat
    {u"kelb", {u"كلب", u"كعلب"}, u"كلب"},
    {u"fin", {u"فين", u"فإن"}, u"فين"},
    // the article as heard: the sun letter written once, or a bare l
    {u"eshay", {u"الشاي", u"عشاي", u"إشاي"}, u"الشاي"},
    {u"ettalib", {u"الطالب", u"إتالب"}, u"الطالب"},
    {u"ennas", {u"الناس", u"إناس"}, u"الناس"},
    {u"lbab", {u"الباب", u"لباب"}, u"الباب"},
    // a final -ah may be a long a and its ta marbuta
    {u"zakah", {u"زكاة", u"زكه"}, u"زكاة"},
    // a final -ha is "her", its a written, though a word ending in the h alone is common
    {u"fahemha", {u"فاهم", u"فاهمه"}, u"فاهمها"},
    // Allah inside a phrase typed as one word
    {u"bismillah", {u"بسمالله", u"بسمله"}, u"بسمالله"},
};

struct CliticCase {
    const char16_t *keys;
    std::u16string stem; // the only word the lexicon knows
    std::u16string first;
};

// Clitics and the negation are read off a known word, whatever the whole spelling.
const CliticCase cliticCases[] = {
    {u"darsha", u"درس", u"درسها"},
    {u"bintha", u"بنت", u"بنتها"},
    {u"bento", u"بنت", u"بنته"},
    {u"wkitabhom", u"كتاب", u"وكتابهم"},
    {u"bilbab", u"باب", u"بالباب"},
    {u"madrasatna", u"مدرسة", u"مدرستنا"},
    {u"3andek", u"عند", u"عندك"},
    {u"mafhemtch", u"فهمت", u"مافهمتش"},
    {u"ma3andich", u"عند", u"ماعنديش"},
    // verb prefixes before a present-tense verb; ha- swallows the first person's hamza
    {u"katfhem", u"تفهم", u"كتفهم"},
    {u"tanmchi", u"نمشي", u"تنمشي"},
    {u"bya3mel", u"يعمل", u"بيعمل"},
    {u"ha3mel", u"أعمل", u"هعمل"},
    // ...also before a stem the lists hold without its person's letter, with the plural's
    // ending (كنلعبو: ك ن لعب و), and the dialects' past endings read off the stem
    {u"kanl3bo", u"لعب", u"كنلعبو"},
    {u"kaydkhlo", u"دخل", u"كيدخلو"},
    {u"bnechrabo", u"شرب", u"بنشربو"},
    {u"nchrbo", u"شرب", u"نشربو"},
    {u"chrbti", u"شرب", u"شربتي"},
    {u"mchito", u"مشي", u"مشيتو"},
    // sound plurals read off the singular
    {u"mu3allimun", u"معلم", u"معلمون"},
    {u"7ayawanat", u"حيوان", u"حيوانات"},
    {u"sayyaraat", u"سيارة", u"سيارات"},
};

} // namespace

TEST(ArabiziWords, EachRuleFindsItsWordFirst)
{
    const KeyTable table = defaultTable();
    for (const RuleCase &c : ruleCases) {
        std::map<std::u16string, std::uint32_t> common;
        for (const auto &word : c.words)
            common[word] = 100;
        const TestLexicon lexicon(common);
        const auto words = suggestWords(table, c.keys, lexicon, nullptr);
        ASSERT_FALSE(words.empty()) << std::string(c.keys, c.keys + std::char_traits<char16_t>::length(c.keys));
        EXPECT_EQ(words.front(), c.first) << std::string(c.keys, c.keys + std::char_traits<char16_t>::length(c.keys));
    }
}

TEST(ArabiziWords, CliticsAndNegationAreReadOffAKnownWord)
{
    const KeyTable table = defaultTable();
    for (const CliticCase &c : cliticCases) {
        const TestLexicon lexicon({{c.stem, 100}});
        const auto words = suggestWords(table, c.keys, lexicon, nullptr);
        const std::string keys(c.keys, c.keys + std::char_traits<char16_t>::length(c.keys));
        ASSERT_FALSE(words.empty()) << keys;
        EXPECT_EQ(words.front(), c.first) << keys;
    }
    // No hamza seat inside a word, even one the dictionary would take (كإ: "like indeed").
    for (const auto &word :
         suggestWords(table, u"kitabina", TestLexicon({{u"كتبنا", 100}}, {u"كإتبينا", u"كإتبنا"}), nullptr))
        EXPECT_EQ(word.find(u"كإ"), std::u16string::npos);
    // A two-letter dialect word inside the negation (ما جا ش); no other two-letter word.
    TestLexicon twoLetters({{u"جا", 100}, {u"تم", 100}});
    twoLetters.dialect = {u"جا"};
    EXPECT_EQ(suggestWords(table, u"majach", twoLetters, nullptr).front(), u"ماجاش");
    EXPECT_TRUE(suggestWords(table, u"matmch", twoLetters, nullptr).empty());
    // Without a prefix or an ending, a person's letter before a word makes no verb: ta3am
    // is طعام, not ت + عام.
    EXPECT_EQ(suggestWords(table, u"ta3am", TestLexicon({{u"عام", 100}, {u"طعام", 100}}), nullptr).front(), u"طعام");
    // A clitic and nothing else is no word.
    EXPECT_TRUE(suggestWords(table, u"wha", TestLexicon({{u"كتاب", 1}}), nullptr).empty());
}

TEST(ArabiziWords, TheArticleAloneAndPhrases)
{
    const KeyTable table = defaultTable();
    TestLexicon lexicon({{u"الحمدلله", 50}, {u"بسمالله", 60}, {u"إنشاءالله", 40}, {u"أل", 1}, {u"الدارالبيضاء", 70}});
    lexicon.phrases = {{u"الحمدلله", u"الحمد لله"},
                       {u"بسمالله", u"بسم الله"},
                       {u"إنشاءالله", u"إن شاء الله"},
                       {u"الدارالبيضاء", u"الدار البيضاء"}};
    lexicon.listed = {{u"inchallah", {u"إن شاء الله"}}, {u"casablanca", {u"الدار البيضاء"}}};
    for (std::u16string_view keys : {u"al", u"el", u"El", u"el-"})
        EXPECT_EQ(suggestWords(table, keys, lexicon, nullptr).front(), u"ال");
    // Spelled without the spaces through the rules, or listed with its Latin spelling.
    EXPECT_EQ(suggestWords(table, u"el7amdolillah", lexicon, nullptr).front(), u"الحمد لله");
    EXPECT_EQ(suggestWords(table, u"bismillah", lexicon, nullptr).front(), u"بسم الله");
    EXPECT_EQ(suggestWords(table, u"Inchallah", lexicon, nullptr).front(), u"إن شاء الله");
    EXPECT_EQ(suggestWords(table, u"casablanca", lexicon, nullptr), std::vector<std::u16string>{u"الدار البيضاء"});
    // A dialect word spelled as a phrase is without its spaces is offered as both.
    TestLexicon both({{u"كلشي", 50}});
    both.phrases = {{u"كلشي", u"كل شي"}};
    both.dialect = {u"كلشي"};
    EXPECT_EQ(suggestWords(table, u"kolchi", both, nullptr), (std::vector<std::u16string>{u"كلشي", u"كل شي"}));
}

TEST(ArabiziWords, APhraseTypedWithOtherVowelsIsFoundByItsConsonants)
{
    using qirvan::latinSkeleton;
    EXPECT_EQ(latinSkeleton(u"salamou3alaykoum"), u"sVlVmVlVkVm");
    EXPECT_EQ(latinSkeleton(u"assalamualaikum"), latinSkeleton(u"salamalikoum")) << "the article's vowel, ss";
    EXPECT_EQ(latinSkeleton(u"Sabah-elkheer"), latinSkeleton(u"saba7el5ir")) << "7 h, 5 kh";
    EXPECT_EQ(latinSkeleton(u"inchallah"), latinSkeleton(u"inshalah"));
    EXPECT_NE(latinSkeleton(u"mahmoud"), latinSkeleton(u"mohamed")) << "where the vowels are counts";
    EXPECT_EQ(latinSkeleton(u"salam"), u"") << "three consonants tell nothing";

    const KeyTable table = defaultTable();
    TestLexicon lexicon({{u"السلامعليكم", 100}, {u"سلام", 10}});
    lexicon.phrases = {{u"السلامعليكم", u"السلام عليكم"}};
    lexicon.like = {{latinSkeleton(u"salamalikoum"), {u"السلام عليكم"}}};
    EXPECT_EQ(suggestWords(table, u"salamou3alaykoum", lexicon, nullptr).front(), u"السلام عليكم");
    EXPECT_EQ(suggestWords(table, u"salam", lexicon, nullptr).front(), u"سلام");
}

TEST(ArabiziWords, NamesComeWithACapitalAndWithTheirArticle)
{
    const KeyTable table = defaultTable();
    TestLexicon lexicon({{u"سامي", 100},
                         {u"سام", 100},
                         {u"المصري", 100},
                         {u"مصري", 90},
                         {u"الرباط", 100},
                         {u"ربط", 100},
                         {u"السلامعليكم", 100}});
    lexicon.names = {u"سامي", u"المصري", u"الرباط"};
    lexicon.phrases = {{u"السلامعليكم", u"السلام عليكم"}};
    // Typed with a capital, the name beats the word the keys spell as well.
    EXPECT_EQ(suggestWords(table, u"Sami", lexicon, nullptr).front(), u"سامي");
    EXPECT_EQ(suggestWords(table, u"Masri", lexicon, nullptr).front(), u"المصري");
    EXPECT_EQ(suggestWords(table, u"masri", lexicon, nullptr).front(), u"مصري");
    // The article a name's Latin spelling leaves out, or a phrase's.
    const auto rabat = suggestWords(table, u"rbat", lexicon, nullptr);
    EXPECT_NE(std::find(rabat.begin(), rabat.end(), u"الرباط"), rabat.end());
    EXPECT_EQ(suggestWords(table, u"salamu3alaykum", lexicon, nullptr).front(), u"السلام عليكم");
}

TEST(ArabiziWords, FamilyNamesAreTheArticleANameOrAPlaceAndTheNisba)
{
    const KeyTable table = defaultTable();
    TestLexicon lexicon({{u"إدريس", 100}, {u"تازة", 100}, {u"فاس", 100}, {u"شرق", 100}, {u"طز", 100}});
    lexicon.names = {u"إدريس", u"تازة", u"فاس"};
    EXPECT_EQ(suggestWords(table, u"Idrissi", lexicon, nullptr).front(), u"الإدريسي");
    EXPECT_EQ(suggestWords(table, u"Tazi", lexicon, nullptr).front(), u"التازي") << "from تازة";
    EXPECT_EQ(suggestWords(table, u"elfassi", lexicon, nullptr).front(), u"الفاسي") << "the article typed";
    EXPECT_EQ(suggestWords(table, u"Cherqaoui", lexicon, nullptr).front(), u"الشرقاوي") << "a word and -awi";
    // A given name the keys spell stays one: neither a word with -i (Hani: هاني, not
    // الحاني from حان) nor a name that is itself a name's nisba (Hamdi: حمدي).
    TestLexicon given({{u"حان", 10}, {u"هاني", 100}, {u"حمد", 100}, {u"حمدي", 100}});
    given.names = {u"هاني", u"حمد", u"حمدي"};
    EXPECT_EQ(suggestWords(table, u"Hani", given, nullptr).front(), u"هاني");
    EXPECT_EQ(suggestWords(table, u"Hamdi", given, nullptr).front(), u"حمدي");
    // Lower case and without the article, the keys are no family name.
    EXPECT_EQ(suggestWords(table, u"idrissi", lexicon, nullptr).front(), u"إدريس");
    EXPECT_EQ(suggestWords(table, u"tazi", lexicon, nullptr).front(), u"طز");
}

TEST(ArabiziWords, VowelsWrittenWhereADialectWordHasItsLongVowelsAreEvidenceForIt)
{
    const KeyTable table = defaultTable();
    struct Case {
        const char16_t *keys;
        std::u16string standard, dialect;
        std::u16string first;
        std::uint32_t standardRank = 10; // the dialect word's is 40
    };
    const Case cases[] = {
        {u"rajel", u"رجل", u"راجل", u"راجل"},
        {u"rah", u"رح", u"راه", u"راه"},
        {u"m3ak", u"معك", u"معاك", u"معاك"},
        // i, ee, ou for ya and waw likewise
        {u"kima", u"كما", u"كيما", u"كيما"},
        {u"kun", u"كن", u"كون", u"كون"},
        // ...also after the article (ال + ماكلة, not ال + مكلة)
        {u"lmakla", u"مكلة", u"ماكلة", u"الماكلة"},
        // a vowel before its own glide is the glide's
        {u"hiya", u"هي", u"هيا", u"هي", 1},
        // no a where the alef is
        {u"rjel", u"رجل", u"راجل", u"رجل"},
        // the participle (فاعل) says e or i after the alef's consonant, the past's she
        // need not
        {u"rajul", u"رجل", u"راجل", u"رجل"},
        {u"3amal", u"عمل", u"عامل", u"عمل"},
        {u"sahl", u"سهل", u"ساهل", u"سهل"}, // nor does a word with no second vowel
        {u"sahel", u"سهل", u"ساهل", u"ساهل"},
        {u"2alat", u"قلت", u"قالت", u"قالت"},
        // a final alef tells nothing: Standard Arabic leaves the final a unwritten
        {u"huwa", u"هو", u"هوا", u"هو", 1},
        // an a before a doubled letter is short; before two others it may be long
        // (kant: كانت, she was)
        {u"3ammi", u"عمي", u"عامي", u"عمي"},
        {u"kant", u"كنت", u"كانت", u"كانت"},
    };
    for (const Case &c : cases) {
        TestLexicon lexicon({{c.standard, c.standardRank}, {c.dialect, 40}});
        lexicon.dialect = {c.dialect};
        const auto words = suggestWords(table, c.keys, lexicon, nullptr);
        const std::string keys(c.keys, c.keys + std::char_traits<char16_t>::length(c.keys));
        ASSERT_FALSE(words.empty()) << keys;
        EXPECT_EQ(words.front(), c.first) << keys;
    }
}

TEST(ArabiziWords, AKeyGivesItsCellsFirstCharacterAsTypingDoes)
{
    // A cell that starts with a character beyond U+FFFF gives both halves of it.
    KeyTable table = defaultTable();
    const auto q = qirvan::boundCell(u'q');
    ASSERT_TRUE(q);
    const std::u16string wide = u"\U0001EE02"; // ARABIC MATHEMATICAL JEEM
    table.setCell(q->column, q->row, wide + u"x");
    const auto words = suggestWords(table, u"qml", TestLexicon({{wide + u"مل", 1}}), nullptr);
    EXPECT_EQ(words, std::vector<std::u16string>{wide + u"مل"});
}

TEST(ArabiziWords, CommonerWordsComeFirstAndOnlyWordsCome)
{
    const KeyTable table = defaultTable();
    // malik: ملك (king) and مالك (owner) are both spelled by the keys.
    EXPECT_EQ(suggestWords(table, u"malik", TestLexicon({{u"ملك", 10}, {u"مالك", 5000}}), nullptr),
              (std::vector<std::u16string>{u"ملك", u"مالك"}));
    EXPECT_EQ(suggestWords(table, u"malik", TestLexicon({{u"ملك", 5000}, {u"مالك", 10}}), nullptr),
              (std::vector<std::u16string>{u"مالك", u"ملك"}));
    // A word the dictionary knows but the common list does not still comes, after them.
    EXPECT_EQ(suggestWords(table, u"malik", TestLexicon({{u"ملك", 9000}}, {u"مليك"}), nullptr),
              (std::vector<std::u16string>{u"ملك", u"مليك"}));
    // Nothing the lexicon does not know, not even the letter-by-letter spelling.
    EXPECT_TRUE(suggestWords(table, u"salam", TestLexicon({{u"كتاب", 1}}), nullptr).empty());
}

TEST(ArabiziWords, SuggestionsFollowTheLiveKeyTable)
{
    // q gives ق in the built-in table; a user who makes it ج gets جمل for "qamal".
    const TestLexicon lexicon({{u"قمل", 100}, {u"جمل", 100}});
    KeyTable table = defaultTable();
    ASSERT_EQ(suggestWords(table, u"qamal", lexicon, nullptr).front(), u"قمل");

    const auto q = qirvan::boundCell(u'q');
    ASSERT_TRUE(q);
    table.setCell(q->column, q->row, u"ج");
    EXPECT_EQ(suggestWords(table, u"qamal", lexicon, nullptr).front(), u"جمل");

    // A letter the rules never give a key comes from the table all the same.
    const auto x = qirvan::boundCell(u'x');
    table.setCell(x->column, x->row, u"ظ");
    EXPECT_EQ(suggestWords(table, u"xuhr", TestLexicon({{u"ظهر", 100}}), nullptr), std::vector<std::u16string>{u"ظهر"});
}

TEST(ArabiziWords, LimitsAndOddKeys)
{
    const KeyTable table = defaultTable();
    const TestLexicon lexicon({{u"ملك", 1}, {u"مالك", 2}, {u"مليك", 3}, {u"ماليك", 4}});
    EXPECT_EQ(suggestWords(table, u"malik", lexicon, nullptr, 2).size(), 2u);
    EXPECT_TRUE(suggestWords(table, u"malik", lexicon, nullptr, 0).empty());
    for (std::u16string_view keys : {u"", u"-", u"'", u"''''", u"\u00e9\u00e9", u"\u0645\u0644\u0643", u"\0\0"}) {
        EXPECT_NO_THROW(suggestWords(table, keys, lexicon, nullptr));
    }
    EXPECT_TRUE(suggestWords(table, u"", lexicon, nullptr).empty());
    // Keys typed as Arabic letters stand for themselves.
    EXPECT_EQ(suggestWords(table, u"\u0645\u0644\u0643", lexicon, nullptr).front(), u"ملك");
}

TEST(ArabiziWords, TheSearchStaysBoundedOnLongAndAmbiguousKeys)
{
    const KeyTable table = defaultTable();
    const TestLexicon lexicon({{u"ملك", 1}});
    // Every key here has several readings: an exhaustive walk would never end.
    for (const std::u16string &keys : {std::u16string(64, u'a'), std::u16string(64, u'2'), std::u16string(64, u'\''),
                                       std::u16string(u"aeiou'2-").append(56, u'h')}) {
        const std::int64_t start = cpuMilliseconds();
        const auto spellings = qirvan::arabicSpellings(table, keys, 1000);
        const auto words = suggestWords(table, keys, lexicon, nullptr);
        EXPECT_LT(cpuMilliseconds() - start, 5000); // milliseconds in a release build
        EXPECT_LE(spellings.size(), 1000u);
        for (const auto &s : spellings)
            EXPECT_LE(s.arabic.size(), qirvan::maxSuggestWordLength);
    }
    // The dictionary is asked about a few spellings only, however many there are.
    lexicon.dictionaryQuestions = 0;
    suggestWords(table, u"aeaeaeaeaeaeaeaeaeae", lexicon, nullptr);
    EXPECT_LE(lexicon.dictionaryQuestions, 12);
    EXPECT_TRUE(qirvan::arabicSpellings(table, std::u16string(qirvan::maxSuggestKeys + 1, u'b'), 10).empty());
}

TEST(ArabiziWords, SpellingsAreCheapestFirstAndDistinct)
{
    const auto spellings = qirvan::arabicSpellings(defaultTable(), u"salam", 50);
    ASSERT_FALSE(spellings.empty());
    EXPECT_EQ(spellings.front().arabic.substr(0, 1), u"س"); // the table's own letter for s
    for (std::size_t i = 1; i < spellings.size(); ++i) {
        EXPECT_LE(spellings[i - 1].cost, spellings[i].cost);
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE(spellings[i].arabic, spellings[j].arabic);
    }
    EXPECT_TRUE(std::any_of(spellings.begin(), spellings.end(), [](const auto &s) { return s.arabic == u"سلام"; }));
}

TEST(ArabiziWords, PickedWordsComeFirstForTheSameKeys)
{
    const KeyTable table = defaultTable();
    const TestLexicon lexicon({{u"ملك", 1}, {u"مالك", 2}});
    qirvan::LearnedWords learned;
    learned.learn(u"malik", u"مالك");
    EXPECT_EQ(suggestWords(table, u"malik", lexicon, &learned), (std::vector<std::u16string>{u"مالك", u"ملك"}));
    // Only for the very same keys.
    EXPECT_EQ(suggestWords(table, u"malek", lexicon, &learned).front(), u"ملك");
    // A picked word the lexicon does not know still comes first; the latest pick leads.
    learned.learn(u"malik", u"ماليك");
    EXPECT_EQ(suggestWords(table, u"malik", lexicon, &learned),
              (std::vector<std::u16string>{u"ماليك", u"مالك", u"ملك"}));
    EXPECT_EQ(suggestWords(table, u"malik", lexicon, &learned, 1), std::vector<std::u16string>{u"ماليك"});
}
