// SPDX-License-Identifier: GPL-3.0-or-later
#include "Composer.h"
#include "LastLetterRule.h"
#include "LearnedPairs.h"
#include "TableLexicon.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

using qirvan::Composer;
using qirvan::KeyPress;
using Kind = Composer::Action::Kind;

namespace {

std::shared_ptr<const qirvan::Lexicon> smallLexicon()
{
    return std::make_shared<TableLexicon>(std::map<std::u16string, std::uint32_t, std::less<>>{
        {u"سلام", 1}, {u"سالم", 40}, {u"صباح", 2}, {u"باب", 3}, {u"كتاب", 4}});
}

// Keys written as text: letters as typed, and \t Tab, \x01 Shift+Tab, \x02 Up, \x03 Down,
// \x1b Escape, \n Return, \b Backspace, \x7f Shift+Delete, \x04 Ctrl+key.
KeyPress keyOf(char16_t c)
{
    using N = KeyPress::Named;
    switch (c) {
    case u'\t':
        return KeyPress::key(N::Tab);
    case u'\x01':
        return KeyPress::key(N::BackTab);
    case u'\x02':
        return KeyPress::key(N::Up);
    case u'\x03':
        return KeyPress::key(N::Down);
    case u'\x1b':
        return KeyPress::key(N::Escape);
    case u'\n':
        return KeyPress::key(N::Return);
    case u'\b':
        return KeyPress::key(N::Backspace);
    case u'\x7f':
        return KeyPress::key(N::ShiftDelete);
    case u'\x04':
        return {N::None, u'c', true};
    default:
        return KeyPress::typed(c);
    }
}

// A front end that records what it is told and applies it as the window or an input
// method would: the text, where the word being typed began, the preedit.
struct FakeClient {
    explicit FakeClient(Composer &composer) : composer(composer) {}
    Composer &composer;
    std::u16string text; // Inline: the whole text, caret at its end; Preedit: what was committed
    std::u16string preedit;
    std::size_t wordStart = 0;
    std::vector<Kind> kinds;

    void apply(const KeyPress &key, const Composer::Action &a)
    {
        kinds.push_back(a.kind);
        switch (a.kind) {
        case Kind::PassOn:
            if (key.named == KeyPress::Named::None && !key.shortcut)
                text += key.character;
            else if (key.named == KeyPress::Named::Return)
                text += u'\n';
            else if (key.named == KeyPress::Named::Tab)
                text += u'\t';
            break;
        case Kind::Insert:
            text += a.text;
            break;
        case Kind::Compose:
            if (composer.keys().size() == 1)
                wordStart = text.size();
            if (inline_())
                text += a.text;
            break;
        case Kind::ChangeLastLetter:
            if (inline_() || !composer.composing())
                if (!text.empty())
                    if (const auto r = qirvan::lastLetterReplacement(text.back())) {
                        text.pop_back();
                        text += *r;
                    }
            break;
        case Kind::EndWord:
            text += (inline_() ? u"" : preedit) + a.then;
            if (a.passKeyOn && key.named == KeyPress::Named::None && !key.shortcut)
                text += key.character;
            break;
        case Kind::ReplaceWord:
            if (inline_())
                text.resize(wordStart);
            text += a.text + a.then;
            break;
        case Kind::DropWord:
        case Kind::Handled:
            break;
        }
        preedit = inline_() ? u"" : composer.word();
        composer.refresh(); // as a front end does once the key is shown
    }
    bool inline_() const { return style == Composer::Style::Inline; }
    Composer::Style style = Composer::Style::Inline;

    void type(std::u16string_view keys)
    {
        for (const char16_t c : keys) {
            const KeyPress key = keyOf(c);
            apply(key, composer.press(key));
        }
    }
};

struct Typist {
    Typist(Composer::Style style, std::string learned = {}) : composer(state, style, learned), client(composer)
    {
        client.style = style;
        composer.setLexicon(smallLexicon());
    }
    qirvan::TypingState state;
    Composer composer;
    FakeClient client;
};

struct Case {
    Composer::Style style;
    const char16_t *keys;
    const char16_t *text;    // the text, or what was committed
    const char16_t *preedit; // Preedit: what it shows at the end
    bool spaceTakesFirst = false;
    bool transliterating = true;
};

constexpr auto Inline = Composer::Style::Inline;
constexpr auto Preedit = Composer::Style::Preedit;

const Case cases[] = {
    // Inline: letters go in as typed; a pick replaces them
    {Inline, u"salam", u"سالام", u""},
    {Inline, u"salam\t", u"سلام", u""},
    {Inline, u"salam\x03\t", u"سالم", u""},
    {Inline, u"salam\x02\t", u"سالم", u"", false}, // up from the first goes round to the last
    {Inline, u"salam\x1b\t", u"سالام\t", u""},     // Escape hides the list: Tab types
    {Inline, u"salam ", u"سالام ", u""},
    {Inline, u"salam ", u"سلام ", u"", true},
    {Inline, u"salam\n", u"سلام\n", u"", true},
    {Inline, u"salam\x1b ", u"سالام ", u"", true}, // Escape keeps the letters
    {Inline, u"''", u"", u""},                     // an apostrophe alone starts no word
    {Inline, u"t''", u"ة", u""},                   // t ث ة
    {Inline, u"salam", u"salam", u"", false, false},
    // A highlight the user moved is taken by whatever ends the word, switch or not
    {Inline, u"salam\x03 ", u"سالم ", u""},
    {Inline, u"salam\x03\n", u"سالم\n", u""},
    {Inline, u"salam\x03!", u"سالم!", u""},
    {Inline, u"salam\x03\x1b ", u"سالام ", u""}, // unless Escape hid the list
    {Inline, u"salam\x03m", u"سالامم", u""},     // a key that goes on with the word starts afresh
    // A sign ends the word as the space does, then types itself through the table
    {Inline, u"salam, bab? kitab. sabah! bab; bab: salam\u061F", u"سلام، باب؟ كتاب. صباح! باب؛ باب: سلام؟", u"", true},
    {Inline, u"salam,", u"سالام،", u""},
    // With the switch, an article or a conjunction typed apart joins the word after it
    {Inline, u"el bab ", u"الباب ", u"", true},
    {Inline, u"w kitab, salam", u"وكتاب، سالام", u"", true},
    {Inline, u"el  bab", u"ال  باب", u"", true},   // a second space: the article alone
    {Inline, u"fil bab ", u"فإل باب ", u"", true}, // a preposition written apart stays apart
    {Inline, u"el bab ", u"عل باب ", u""},         // without the switch, as typed
    // Preedit: the word waits in the preedit
    {Preedit, u"sala", u"", u"سالا"},
    {Preedit, u"b ", u"ب ", u""},
    {Preedit, u"s' ", u"ش ", u""},
    {Preedit, u"sabah\t", u"صباح", u""},
    {Preedit, u"sabah ", u"صباح ", u"", true},
    {Preedit, u"sala\x1b", u"", u""},
    {Preedit, u"salam\b", u"", u"سالا"},
    {Preedit, u"s\b", u"", u""},
    {Preedit, u"sala\n", u"سالا", u""},
    {Preedit, u"ab\x04", u"اب", u""}, // a shortcut commits the word, then goes on to the application
    {Preedit, u"abc", u"abc", u"", false, false},
    {Preedit, u"kitab3", u"", u"كإتابع"}, // digits stay letters: a number never picks
    {Preedit, u"salam\x03 ", u"سالم ", u""},
    {Preedit, u"salam\x03\t", u"سالم", u""},
    {Preedit, u"salam, sabah!", u"سلام، صباح!", u"", true},
    {Preedit, u"salam?", u"سالام؟", u""},
    {Preedit, u"w kitab ", u"وكتاب ", u"", true},
    {Preedit, u"el b", u"", u"عل ب", true}, // the article waits in the preedit with its word
};

std::string narrow(std::u16string_view s)
{
    std::string out;
    for (char16_t c : s)
        out += c < 0x80 ? char(c) : '?';
    return out;
}

} // namespace

TEST(Composer, KeysGiveTheTextAndPreeditTheFrontEndShows)
{
    for (const Case &c : cases) {
        Typist run(c.style);
        run.state.spaceTakesFirst = c.spaceTakesFirst;
        run.state.transliterating = c.transliterating;
        run.client.type(c.keys);
        const std::string label = (c.style == Inline ? "inline " : "preedit ") + narrow(c.keys);
        EXPECT_EQ(run.client.text, c.text) << label;
        EXPECT_EQ(run.client.preedit, c.preedit) << label;
    }
}

TEST(Composer, TheListFollowsTheWordAndItsHighlight)
{
    Typist run(Inline);
    run.client.type(u"salam");
    ASSERT_EQ(run.composer.candidates(), (std::vector<std::u16string>{u"سلام", u"سالم"}));
    EXPECT_EQ(run.composer.highlighted(), 0u);
    run.client.type(u"\x03");
    EXPECT_EQ(run.composer.highlighted(), 1u);
    run.client.type(u"\x01");
    EXPECT_EQ(run.composer.highlighted(), 0u) << "Shift+Tab moves up";
    EXPECT_EQ(run.client.kinds.back(), Kind::Handled);
    run.client.type(u" ");
    EXPECT_TRUE(run.composer.candidates().empty()) << "the word ended";
    EXPECT_FALSE(run.composer.composing());

    Typist bare(Inline);
    bare.composer.setLexicon(nullptr);
    bare.client.type(u"salam");
    EXPECT_TRUE(bare.composer.candidates().empty()) << "without words, letters only";
    bare.state.suggestions = false;
    bare.composer.setLexicon(smallLexicon());
    bare.client.type(u"a");
    EXPECT_TRUE(bare.composer.candidates().empty()) << "switched off";
}

TEST(Composer, AnApostropheAwayFromTheEndEndsTheWord)
{
    Typist run(Inline);
    run.client.type(u"ta");
    const auto action = run.composer.press(KeyPress::typed(u'\''), {false, false});
    EXPECT_EQ(action.kind, Kind::ChangeLastLetter);
    EXPECT_FALSE(run.composer.composing()) << "the text's end changes, not the word";
}

TEST(Composer, PicksAreLearnedForgottenAndSharedThroughTheFile)
{
    TempFolder folder;
    const std::string file = folder.file("learned-words.txt");
    Typist first(Inline, file), second(Preedit, file);
    first.client.type(u"salam\x03\t");
    EXPECT_EQ(first.client.text, u"سالم");

    second.client.type(u"salam");
    ASSERT_FALSE(second.composer.candidates().empty());
    EXPECT_EQ(second.composer.candidates().front(), u"سالم") << "the other front end's pick comes first";
    EXPECT_TRUE(second.composer.isLearned(0));
    EXPECT_FALSE(second.composer.isLearned(1));
    second.client.type(u"\x7f");
    EXPECT_EQ(second.composer.candidates().front(), u"سلام") << "forgotten: the common word again";
    EXPECT_EQ(second.composer.candidates().size(), 2u) << "and the forgotten one stays a candidate";

    first.client.type(u" salam");
    EXPECT_EQ(first.composer.candidates().front(), u"سلام") << "forgotten for the first front end too";
    EXPECT_FALSE(first.composer.takeSaveError());
}

TEST(Composer, AWholeTextIsConvertedWordByWord)
{
    Typist run(Inline);
    EXPECT_EQ(run.composer.convertText(u"salam, bab! 123 xqzq"), u"سلام, باب! 123 xqzq");
    run.composer.setLexicon(nullptr);
    EXPECT_EQ(run.composer.convertText(u"salam"), u"salam") << "without words the text stays";
}

TEST(Composer, AChosenWordIsLearnedWhateverEndsItAndForgottenWhenUndoneAtOnce)
{
    TempFolder folder;
    Typist run(Inline, folder.file("learned-words.txt"));
    run.client.type(u"salam\x03 ");
    run.client.type(u"salam");
    EXPECT_EQ(run.composer.candidates().front(), u"سالم") << "a moved highlight taken by Space is learned";
    run.client.type(u"\x7f ");

    run.client.type(u"salam\x03\t\x04"); // the Ctrl of Ctrl+Z comes first
    run.composer.takeBackPick();         // Ctrl+Z at once
    run.client.type(u" salam");
    EXPECT_EQ(run.composer.candidates().front(), u"سلام") << "a pick taken back is not learned";

    run.client.type(u"\x03\t b");
    run.composer.takeBackPick(); // undoing something typed after the pick
    run.client.type(u" salam");
    EXPECT_EQ(run.composer.candidates().front(), u"سالم") << "only the undo right after the pick takes it back";

    run.client.type(u"\t");
    run.composer.takeBackPick();
    run.client.type(u" salam");
    EXPECT_EQ(run.composer.candidates().front(), u"سالم") << "picked again and undone: it was learned before";
    EXPECT_FALSE(run.composer.takeSaveError());
}

TEST(Composer, AWordInTheTextIsOpenedAgainFromItsKeysOrItsLetters)
{
    Typist run(Inline);
    // The Arabic read back into the keys that type it, relatives with their apostrophes.
    EXPECT_EQ(run.composer.keysTyping(u"سلام"), u"slam");
    EXPECT_EQ(run.composer.keysTyping(u"عربية"), u"3rbyt''");
    EXPECT_EQ(run.composer.keysTyping(u"خبز"), u"5bz");
    EXPECT_EQ(run.composer.keysTyping(u"شّكرا"), u"ckra") << "marks no key types are left out";
    EXPECT_EQ(run.composer.keysTyping(u"salam3"), u"salam3") << "Latin stays";

    ASSERT_TRUE(run.composer.reopen(u"سالام", u"salam"));
    run.composer.refresh();
    EXPECT_EQ(run.composer.candidates(), (std::vector<std::u16string>{u"سلام", u"سالم"}));
    EXPECT_EQ(run.composer.word(), u"سالام");
    run.client.type(u"\x03\t");
    EXPECT_EQ(run.client.kinds.back(), Kind::ReplaceWord);

    ASSERT_TRUE(run.composer.reopen(u"كتاب"));
    EXPECT_EQ(run.composer.keys(), u"ktab");
    run.composer.refresh();
    EXPECT_FALSE(run.composer.candidates().empty());

    EXPECT_FALSE(run.composer.reopen(u"،")) << "no keys type it";
    EXPECT_FALSE(run.composer.composing());
}

TEST(Composer, WithAModelTheWordBeforeRanksTheListAndTheKeysAsTypedAreInIt)
{
    auto model = std::make_shared<qirvan::SentenceModel>();
    model->addVarieties("#total\t1000000 1000000 1000000 1000000 1000000 1000000 1000000\n"
                        "\u0635\u0628\u0627\u062d\t100 100 100 100 100 100 100\n"   // صباح
                        "\u0633\u0644\u0627\u0645\t900 900 900 900 900 900 900\n"   // سلام
                        "\u0633\u0627\u0644\u0645\t100 100 100 100 100 100 100\n"); // سالم
    model->addPairs("\u0635\u0628\u0627\u062d \u0633\u0627\u0644\u0645\t500\n");    // صباح سالم
    model->finish();

    Typist run(Inline);
    run.composer.setSentenceModel(model);
    run.client.type(u"salam");
    EXPECT_EQ(run.composer.candidates(), (std::vector<std::u16string>{u"سلام", u"سالم", u"salam"}));
    run.client.type(u"\x1b ");
    // A word the composer ended itself is the next one's context.
    run.client.type(u"sabah\t salam");
    EXPECT_EQ(run.composer.wordsBefore().back(), u"صباح");
    EXPECT_EQ(run.composer.candidates(), (std::vector<std::u16string>{u"سالم", u"سلام", u"salam"}));
    // The front end's own reading of its text replaces it.
    run.composer.setWordsBefore({u"باب"});
    run.composer.refresh();
    EXPECT_EQ(run.composer.candidates().front(), u"سلام");
    // Without a model, the list is the words alone, as before.
    run.composer.setSentenceModel(nullptr);
    run.composer.refresh();
    EXPECT_EQ(run.composer.candidates(), (std::vector<std::u16string>{u"سلام", u"سالم"}));
}

TEST(Composer, AnArticleTypedApartBeforeAnEnglishWordStaysAsTyped)
{
    auto model = std::make_shared<qirvan::SentenceModel>();
    model->addVarieties("#total\t1000000 1000000 1000000 1000000 1000000 1000000 1000000\n"
                        "\u0628\u0627\u0628\t900 900 900 900 900 900 900\n"); // باب
    model->addLatinWords("meeting\t142.45\t3.59\n");
    model->finish();
    for (const auto style : {Inline, Preedit}) {
        Typist run(style);
        run.state.spaceTakesFirst = true;
        run.composer.setSentenceModel(model);
        run.client.type(u"el meeting");
        ASSERT_FALSE(run.composer.candidates().empty());
        EXPECT_EQ(run.composer.candidates().front(), u"el meeting");
        EXPECT_EQ(std::count(run.composer.candidates().begin(), run.composer.candidates().end(), u"elmeeting"), 0);
        run.client.type(u" el bab ");
        EXPECT_EQ(run.client.text, u"el meeting \u0627\u0644\u0628\u0627\u0628 "); // الباب
        // A word the words know only with the article is no English word for lacking a
        // reading alone.
        run.composer.setLexicon(std::make_shared<TableLexicon>(std::map<std::u16string, std::uint32_t, std::less<>>{
            {u"\u0627\u0644\u0646\u0647\u0627\u0631\u062f\u0647", 5}}));
        run.client.text.clear();
        run.client.type(u"el naharda ");
        EXPECT_EQ(run.client.text, u"\u0627\u0644\u0646\u0647\u0627\u0631\u062f\u0647 "); // النهارده
    }
}

namespace {

// A model that knows no word: the list stays in the words' order but for what the user
// taught.
std::shared_ptr<const qirvan::SentenceModel> neutralModel()
{
    auto model = std::make_shared<qirvan::SentenceModel>();
    model->finish();
    return model;
}

qirvan::LearnedPairs pairsOnDisk(const TempFolder &folder)
{
    return qirvan::LearnedPairs::parse(readAll(folder.file("learned-pairs.txt")));
}

} // namespace

// The window and an input method, two programs on the same files: each pick after صباح
// counts for both, and the third time the phrase leads, ahead of the latest pick for the
// keys. With a model or without one (the words alone).
TEST(Composer, AWordPickedTwiceAfterTheSameWordComesFirstTheThirdTimeInEveryProgram)
{
    for (const bool withModel : {true, false}) {
        SCOPED_TRACE(withModel ? "with a model" : "without a model");
        TempFolder folder;
        const std::string file = folder.file("learned-words.txt");
        Typist window(Inline, file), inputMethod(Preedit, file);
        window.composer.setSentenceModel(withModel ? neutralModel() : nullptr);
        inputMethod.composer.setSentenceModel(withModel ? neutralModel() : nullptr);
        inputMethod.composer.setSavePicksLater(true);

        window.client.type(u"sabah\t salam\x03\t ");
        EXPECT_EQ(window.client.text, u"صباح سالم ");
        inputMethod.client.type(u"sabah\t salam\t ");
        EXPECT_EQ(inputMethod.client.text, u"صباح سالم ") << "the window's pick for the keys, picked again";
        EXPECT_TRUE(inputMethod.composer.hasUnsavedPicks());
        EXPECT_FALSE(inputMethod.composer.savePicks());
        EXPECT_FALSE(inputMethod.composer.hasUnsavedPicks());
        EXPECT_EQ(pairsOnDisk(folder).count(u"صباح", u"سالم"), 2u);
        inputMethod.client.type(u"bab\t salam\x03\t "); // سلام: now the latest pick for these keys
        ASSERT_EQ(inputMethod.client.text, u"صباح سالم باب سلام ");
        EXPECT_FALSE(inputMethod.composer.savePicks());

        for (Typist *run : {&window, &inputMethod}) {
            run->composer.setWordsBefore({u"صباح"}); // as the text reads, with no pick of its own since
            run->client.type(u"salam");
            ASSERT_FALSE(run->composer.candidates().empty());
            EXPECT_EQ(run->composer.candidates().front(), u"سالم");
            EXPECT_TRUE(run->composer.isLearned(0));
            run->client.type(u"\x1b ");
        }
        EXPECT_FALSE(window.composer.takeSaveError());
        EXPECT_FALSE(inputMethod.composer.takeSaveError());
    }
}

TEST(Composer, ForgettingOrUndoingAPickTakesItsPairBack)
{
    {
        TempFolder folder;
        Typist run(Inline, folder.file("learned-words.txt"));
        run.composer.setSentenceModel(neutralModel());
        run.client.type(u"sabah\t salam\x03\t sabah\t salam\t bab\t salam\x03\t sabah\t salam");
        ASSERT_EQ(run.composer.candidates().front(), u"سالم");
        run.client.type(u"\x7f"); // "Oublier ce choix"
        EXPECT_EQ(run.composer.candidates().front(), u"سلام") << "forgotten after صباح too";
        EXPECT_EQ(pairsOnDisk(folder).count(u"صباح", u"سالم"), 0u);
        EXPECT_EQ(pairsOnDisk(folder).count(u"باب", u"سلام"), 1u) << "the other pairs stay";
    }
    {
        TempFolder folder;
        Typist run(Inline, folder.file("learned-words.txt"));
        run.composer.setSentenceModel(neutralModel());
        run.client.type(u"sabah\t salam\x03\t\x04");
        run.composer.takeBackPick();
        EXPECT_EQ(pairsOnDisk(folder).size(), 0u) << "a pair learned with the pick goes with it";

        run.client.type(u" sabah\t salam\x03\t sabah\t salam\t\x04");
        run.composer.takeBackPick();
        EXPECT_EQ(pairsOnDisk(folder).count(u"صباح", u"سالم"), 1u) << "learned before: it stays, as it was";
        run.client.type(u" bab\t salam\x03\t sabah\t salam");
        EXPECT_EQ(run.composer.candidates().front(), u"سلام") << "the undone pick does not count";
        EXPECT_FALSE(run.composer.takeSaveError());
    }
}

TEST(Composer, AnUnreadablePairsFileReadsAsEmptyAndIsSetAsideAtTheNextPick)
{
    TempFolder folder;
    const std::string garbage = std::string("\x89PNG\r\n\x1a\n\0\0", 10) + "\xd8\xb5\xd8\xa8\xd8\xa7\xd8\xad\t";
    writeAll(folder.file("learned-pairs.txt"), garbage);
    Typist run(Inline, folder.file("learned-words.txt"));
    run.composer.setSentenceModel(neutralModel());
    run.client.type(u"sabah\t salam");
    EXPECT_EQ(run.composer.candidates().front(), u"سلام");
    testing::internal::CaptureStderr();
    run.client.type(u"\x03\t");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("learned-pairs.txt.illisible"), std::string::npos) << said;
    EXPECT_FALSE(run.composer.takeSaveError());
    EXPECT_EQ(readAll(folder.file("learned-pairs.txt.illisible")), garbage) << "set aside, never lost";
    EXPECT_EQ(pairsOnDisk(folder).count(u"صباح", u"سالم"), 1u);
}

// With Automatic, a message's first word has no word before to read the dialect from: the
// user's own latest picks say it.
TEST(Composer, AutomaticFollowsTheUsersPicksOnAMessagesFirstWord)
{
    auto model = std::make_shared<qirvan::SentenceModel>();
    model->addVarieties("#\tmsa eg lev gulf ma dz tn\n"
                        "#total\t1000000 1000000 1000000 1000000 1000000 1000000 1000000\n"
                        "\u0635\u0628\u0627\u062d\t0 3000 0 0 0 0 0\n"            // صباح
                        "\u0628\u0627\u0628\t0 3000 0 0 0 0 0\n"                  // باب
                        "\u0633\u0627\u0644\u0645\t0 4000 0 0 0 0 0\n"            // سالم
                        "\u0633\u0644\u0627\u0645\t900 900 900 900 900 900 900\n" // سلام
                        "\u0647\u0644\u0642\t0 0 3000 0 0 0 0\n");                // هلق
    model->finish();
    TempFolder folder;
    Typist run(Inline, folder.file("learned-words.txt"));
    run.composer.setSentenceModel(model);
    run.client.type(u"salam");
    ASSERT_EQ(run.composer.candidates().front(), u"سلام");
    EXPECT_EQ(run.composer.detectedDialect(), qirvan::Dialect::Automatic) << "nothing says one yet";
    run.client.type(u"\x1b sabah\t bab\t\n");

    run.composer.setWordsBefore({}); // a new message
    EXPECT_EQ(run.composer.detectedDialect(), qirvan::Dialect::Egyptian);
    run.client.type(u"salam");
    EXPECT_EQ(run.composer.candidates().front(), u"سالم");

    run.composer.setWordsBefore({u"هلق"});
    EXPECT_EQ(run.composer.detectedDialect(), qirvan::Dialect::Levantine) << "the words before say more";
    run.composer.setDialect(qirvan::Dialect::Standard);
    EXPECT_EQ(run.composer.detectedDialect(), qirvan::Dialect::Standard) << "the setting, when not Automatic";

    Typist fresh(Inline); // another run with no picks of its own
    fresh.composer.setSentenceModel(model);
    EXPECT_EQ(fresh.composer.detectedDialect(), qirvan::Dialect::Automatic);
}
