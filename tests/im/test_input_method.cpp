// SPDX-License-Identifier: GPL-3.0-or-later
// The input method's typing over a recording surface: what each key commits, shows and
// leaves to the application, with no framework and no dictionary.
#include "InputMethod.h"
#include "RecordingSurface.h"
#include "SentenceModel.h"
#include "TableLexicon.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using qirvan::im::InputMethod;
using qirvan::im::SharedState;
namespace modifier = qirvan::im::modifier;

namespace {

// X11 keysyms of the keys the tests press; a printable ASCII character is its own keysym.
constexpr std::uint32_t Tab = 0xff09, Return = 0xff0d, Escape = 0xff1b, Left = 0xff51, Down = 0xff54;

struct Key {
    std::uint32_t keysym;
    std::uint32_t modifiers = 0;
};

// Latin text as keys, each character its keysym.
std::vector<Key> keys(std::string_view text)
{
    // The cast through unsigned char keeps a byte above 0x7f from becoming a huge keysym by sign
    // extension where char is signed.
    std::vector<Key> out;
    for (const char c : text)
        out.push_back({std::uint32_t(static_cast<unsigned char>(c))});
    return out;
}

std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The lower the number, the earlier the word: for salam, سلام (1) is listed before سالم (40).
// Tests that need the second word or a change of order rely on this.
std::shared_ptr<const qirvan::Lexicon> smallLexicon()
{
    return std::make_shared<TableLexicon>(std::map<std::u16string, std::uint32_t, std::less<>>{
        {u"سلام", 1}, {u"سالم", 40}, {u"صباح", 2}, {u"باب", 3}, {u"كتاب", 4}});
}

// A shared state on files of a folder of its own, an input method and its surface.
struct Typist {
    explicit Typist(const std::string &preferences = "", const std::string &learned = "") : shared(preferences, learned)
    {
        // The lexicon is in place before the input method is made, and the surrounding text is on
        // unless a test turns it off.
        shared.lexicon = smallLexicon();
        shared.setReporter([this](const std::string &message) { said.push_back(message); });
        input = std::make_unique<InputMethod>(shared, surface);
        input->setSurroundingText(true);
    }
    // Presses the keys, each answered before the loop runs what they left; returns
    // whether the input method took each.
    std::vector<bool> type(const std::vector<Key> &pressed)
    {
        std::vector<bool> taken;
        for (const Key &key : pressed) {
            // Keys such as Tab (0xff09) type no character, so 0 is passed for them.
            const char32_t c = key.keysym < 0x7f ? char32_t(key.keysym) : 0;
            taken.push_back(input->processKey(key.keysym, key.modifiers, c));
            surface.runLater();
        }
        return taken;
    }

    // The input method is declared last, so it is destroyed first, while the surface and the
    // shared state it works on still exist.
    RecordingSurface surface;
    SharedState shared;
    std::vector<std::string> said;
    std::unique_ptr<InputMethod> input;
};

struct KeysCase {
    const char *name;
    std::vector<Key> pressed;
    std::u16string committed;
    std::u16string preedit;
    std::vector<bool> taken; // empty: not checked
    bool surroundingText = true;
    bool tellsText = true;
};

TEST(InputMethod, KeysCommitShowOrPassOn)
{
    const Key ctrlA{'a', modifier::control};
    // In the apostrophe cases t gives ت, one apostrophe turns it into ث and a second into ة. To
    // change a letter already committed, the input method must know what stands before the caret:
    // from the application's text, or from its own memory of the last commit, which an arrow
    // clears. Knowing neither, it types the apostrophe as it is.
    const std::vector<KeysCase> cases = {
        {"a shortcut commits the word, then the key goes on",
         keys("bs") + std::vector<Key>{ctrlA},
         u"بس",
         u"",
         {true, true, false}},
        {"an arrow commits the word and moves the caret",
         keys("b") + std::vector<Key>{{Left}},
         u"ب",
         u"",
         {true, false}},
        {"Escape drops the word", keys("sabah") + std::vector<Key>{{Escape}}, u"", u"", {}},
        {"a letter stays in the preedit", keys("bs"), u"", u"بس", {}},
        {"Tab takes the highlighted word", keys("sabah") + std::vector<Key>{{Tab}}, u"صباح", u"", {}},
        {"Down then Tab takes the second word", keys("salam") + std::vector<Key>{{Down}, {Tab}}, u"سالم", u"", {}},
        {"the apostrophe changes the word's last letter", keys("s' "), u"ش ", u"", {}},
        {"the apostrophe after a commit changes the letter before the caret",
         keys("t") + std::vector<Key>{{Return}} + keys("'"),
         u"ث",
         u"",
         {}},
        {"the same before the application told its text: the letter just committed",
         keys("t") + std::vector<Key>{{Return}} + keys("''"),
         u"ة",
         u"",
         {},
         true,
         false},
        {"without the surrounding text the apostrophe types itself",
         keys("t") + std::vector<Key>{{Return}} + keys("'"),
         u"ت'",
         u"",
         {},
         false},
        {"an arrow forgets what was committed: the apostrophe types itself",
         keys("t") + std::vector<Key>{{Return}, {Left}} + keys("'"),
         u"ت'",
         u"",
         {},
         true,
         false},
        {"the apostrophe after a letter with no relative", keys("b '"), u"ب '", u"", {}},
    };
    for (const KeysCase &c : cases) {
        SCOPED_TRACE(c.name);
        Typist typist;
        // Both settings come before the first key. The first says whether the application can tell
        // its text, the second whether it has done so: an application may be able to and still be
        // late.
        typist.input->setSurroundingText(c.surroundingText);
        typist.surface.tellsText = c.tellsText;
        const auto taken = typist.type(c.pressed);
        EXPECT_EQ(typist.surface.text, c.committed);
        EXPECT_EQ(typist.surface.preedit, c.preedit);
        if (!c.taken.empty()) {
            EXPECT_EQ(taken, c.taken);
        }
    }
}

TEST(InputMethod, AltDownOpensTheWordBeforeTheCaretAgainAndAPickReplacesIt)
{
    const Key altDown{Down, modifier::alt};
    Typist typist;
    // The surface's text is what stands before the caret, and its field "after" what follows.
    typist.surface.text = u"أهلا سالام";
    EXPECT_EQ(typist.type({altDown}), std::vector<bool>{true});
    // Out of the text and into the preedit, read back into keys, with its list.
    EXPECT_EQ(typist.surface.deleted, u"سالام");
    EXPECT_EQ(typist.surface.text, u"أهلا ");
    EXPECT_EQ(typist.surface.preedit, u"سالام");
    // The letters are turned back into keys one by one: سالام gives s, a, l, a, m.
    EXPECT_EQ(typist.input->composer().keys(), u"salam");
    // The second word is read next and then picked, so the list must have it.
    ASSERT_GE(typist.surface.candidates.size(), 2u);
    EXPECT_EQ(typist.surface.candidates[1], u"سالم");
    // Space takes the word the highlight was moved to, in the old one's place.
    typist.type({{Down}, {' '}});
    EXPECT_EQ(typist.surface.text, u"أهلا سالم ");
    EXPECT_EQ(typist.surface.preedit, u"");

    // The caret in a word: the whole word opens, and a pick takes its place.
    Typist inWord;
    // The caret stands between سا and لم. The letters on both sides are taken out, and the space
    // and the word after them stay.
    inWord.surface.text = u"سا";
    inWord.surface.after = u"لم كتاب";
    inWord.type({altDown});
    EXPECT_EQ(inWord.surface.deleted, u"سالم");
    EXPECT_EQ(inWord.surface.after, u" كتاب");
    EXPECT_EQ(inWord.surface.preedit, u"سالم");
    ASSERT_FALSE(inWord.surface.candidates.empty());
    // A copy, since the pick empties the list it comes from.
    const std::u16string first = inWord.surface.candidates.front();
    inWord.type({{Tab}});
    EXPECT_EQ(inWord.surface.text + inWord.surface.after, first + u" كتاب");
}

TEST(InputMethod, AWordOpenedAgainKeepsTheKeysThatTypedItAndEscapePutsItBack)
{
    Typist typist;
    // p types ب too, but the letters alone would read back as b.
    typist.type(keys("pap") + std::vector<Key>{{Return}} + keys("sabah") + std::vector<Key>{{Return}, {' '}});
    // Another word was typed since pap, so what is remembered goes further back than the last
    // commit. The word is found by its letters, not by its place in the text.
    typist.surface.text = u"باب";
    typist.type({{Down, modifier::alt}});
    EXPECT_EQ(typist.input->composer().keys(), u"pap");
    EXPECT_EQ(typist.surface.text, u"");
    // The letter is added to the word opened again, so the preedit now differs from what Escape
    // must restore.
    typist.type(keys("a"));
    EXPECT_EQ(typist.surface.preedit, u"بابا");
    typist.type({{Escape}});
    EXPECT_EQ(typist.surface.text, u"باب") << "the word as it was, not as edited";
    EXPECT_EQ(typist.surface.preedit, u"");
    EXPECT_TRUE(typist.surface.candidates.empty());
}

TEST(InputMethod, AltDownGoesToTheApplicationWhereNoWordCanBeOpened)
{
    struct Case {
        const char *name;
        std::u16string text;
        std::vector<Key> before; // typed first
        bool surroundingText = true;
        bool tellsText = true;
        bool suggestions = true;
    };
    const std::vector<Case> cases = {
        {"the application does not tell its text", u"سلام", {}, false},
        {"it has not told it yet", u"سلام", {}, true, false},
        {"a space before the caret", u"سلام ", {}},
        {"a Latin word", u"hello", {}},
        {"the list switched off", u"سلام", {}, true, true, false},
        {"a word being typed goes in first", u"سلام ", keys("b")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Typist typist;
        typist.input->setSurroundingText(c.surroundingText);
        typist.surface.tellsText = c.tellsText;
        typist.shared.typing.suggestions = c.suggestions;
        typist.surface.text = c.text;
        typist.type(c.before);
        // In the last case the b being typed is committed as ب before the key is passed on; in the
        // others the text must not change.
        const std::u16string expected = c.text + (c.before.empty() ? u"" : u"ب");
        // False hands the key to the application, and nothing may have been deleted by then, as
        // the word could not be opened.
        EXPECT_EQ(typist.type({{Down, modifier::alt}}), std::vector<bool>{false});
        EXPECT_EQ(typist.surface.text, expected);
        EXPECT_EQ(typist.surface.deleted, u"");
        EXPECT_EQ(typist.surface.preedit, u"");
    }
}

TEST(InputMethod, KeyThatGivesTheApostropheTypesTheApostropheWhenNothingChanges)
{
    Typist typist;
    // A keyboard file where x gives the apostrophe.
    const auto cell = qirvan::boundCell(u'x');
    ASSERT_TRUE(cell);
    // Only the value of the key's cell is changed, so the rule of the apostrophe must go by what a
    // key gives and not by which key it is.
    typist.shared.typing.table.setCell(cell->column, cell->row, u"'");
    typist.type(keys("b x"));
    // The space ended the word, so there is no letter to change and the apostrophe is typed. In tx
    // below, the t is still in the preedit and ت becomes ث.
    EXPECT_EQ(typist.surface.text, u"ب '");
    typist.type(keys("tx"));
    EXPECT_EQ(typist.surface.preedit, u"ث");
}

TEST(InputMethod, Ta3reebOffLeavesEveryKeyToTheApplication)
{
    Typist typist;
    typist.type(keys("b"));
    // Set while b is still in the preedit: the next key must both commit that word and go on to
    // the application.
    typist.shared.typing.transliterating = false;
    const auto taken = typist.type(keys("ab ") + std::vector<Key>{{Tab}});
    EXPECT_EQ(taken, (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(typist.surface.text, u"ب"); // the word typed before goes in
    EXPECT_EQ(typist.surface.preedit, u"");
}

TEST(InputMethod, MenuSwitchesActAndAreWrittenForTheWindow)
{
    TempFolder folder;
    const std::string ini = folder.file("qirvan.ini");
    Typist typist(ini);

    EXPECT_FALSE(typist.shared.setSuggestions(false));
    // setSuggestions() changes the shared state and the file; this call makes the input method
    // take the change in.
    typist.input->sharedChanged();
    typist.type(keys("sabah"));
    EXPECT_TRUE(typist.surface.candidates.empty());
    EXPECT_NE(readAll(ini).find("wordSuggestions=false"), std::string::npos);
    // Tab with no list ends the word and goes on to the application.
    EXPECT_EQ(typist.type({{Tab}}), std::vector<bool>{false});
    // With no list to pick from, the word goes in letter by letter as typed, not as the lexicon's
    // صباح.
    EXPECT_EQ(typist.surface.text, u"ساباه");

    EXPECT_FALSE(typist.shared.setSuggestions(true));
    EXPECT_FALSE(typist.shared.setSpaceTakesFirst(true));
    typist.surface.text.clear();
    typist.type(keys("sabah"));
    EXPECT_EQ(typist.surface.candidates.front(), u"صباح");
    typist.type(keys(" "));
    // Space takes the first word and is typed after it, in contrast to Tab, which adds nothing to
    // the text.
    EXPECT_EQ(typist.surface.text, u"صباح ");
    EXPECT_NE(readAll(ini).find("spaceTakesFirstWord=true"), std::string::npos);

    // A second process reads the switches from the file.
    SharedState other(ini, "");
    // This state is made from the file alone, so it also shows that setting the second switch kept
    // the first.
    EXPECT_TRUE(other.typing.suggestions);
    EXPECT_TRUE(other.typing.spaceTakesFirst);
}

TEST(InputMethod, TheKeyIsAnsweredAndTheWordShownBeforeTheListIsSearched)
{
    Typist typist;
    // The keys go straight to processKey(), without type(), so that what they leave for later
    // stays in the queue and can be counted.
    typist.input->processKey('s', 0, U's');
    typist.input->processKey('a', 0, U'a');
    EXPECT_EQ(typist.surface.preedit, u"سا");
    EXPECT_EQ(typist.surface.listsShown, 0u);
    EXPECT_EQ(typist.surface.deferred.size(), 1u); // one search for both keys
    for (const char c : std::string("lam"))
        typist.input->processKey(std::uint32_t(c), 0, char32_t(c));
    typist.surface.runLater();
    EXPECT_EQ(typist.surface.candidates, (std::vector<std::u16string>{u"سلام", u"سالم"}));
    // Five keys were answered before the loop ran, and one list was shown for all of them.
    EXPECT_EQ(typist.surface.listsShown, 1u);
    // Escape hides the list at once.
    typist.input->processKey(Escape, 0, 0);
    EXPECT_TRUE(typist.surface.candidates.empty());
}

// Keys answered one after another, before the loop gets to the list.
void pressQuickly(Typist &typist, const std::vector<Key> &pressed)
{
    // Unlike type(), this does not run the deferred work, so the list on the surface stays that of
    // an earlier key.
    for (const Key &key : pressed)
        typist.input->processKey(key.keysym, key.modifiers, key.keysym < 0x7f ? char32_t(key.keysym) : 0);
}

TEST(InputMethod, AClickOnAListLeftFromAnEarlierKeyTakesTheWordClickedOrNone)
{
    struct Case {
        const char *name;
        const char *typed;        // its list shown
        std::vector<Key> quickly; // then pressed before the loop looked the list up again
        std::size_t clicked;      // on the list still shown
        std::u16string committed; // "": none, the list is brought up to date instead
        std::vector<std::u16string> listAfter;
    };
    // The word clicked is looked for in the list of the word as typed now, and not by its place.
    // For salam then a, the second word, سالم, is still listed and goes in. For sala then m, the
    // word clicked is not in the list of salam: nothing is committed, and the new list is shown
    // for another click.
    const std::vector<Case> cases = {
        {"the word as typed now lists it too", "salam", keys("a"), 1, u"سالم", {}},
        {"at another place of its list", "salam", keys("a") + std::vector<Key>{{Down}}, 0, u"سلام", {}},
        {"the word as typed now does not list it", "sala", keys("m"), 0, u"", {u"سلام", u"سالم"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Typist typist;
        typist.shared.lexicon = std::make_shared<TableLexicon>(std::map<std::u16string, std::uint32_t, std::less<>>{
            {u"سلا", 1}, {u"سلام", 2}, {u"سلامة", 3}, {u"سالا", 5}, {u"سالم", 40}});
        // Made anew once the larger lexicon is in place and before any key is typed.
        typist.input = std::make_unique<InputMethod>(typist.shared, typist.surface);
        typist.type(keys(c.typed));
        ASSERT_GT(typist.surface.candidates.size(), c.clicked);
        pressQuickly(typist, c.quickly);
        typist.input->pickCandidate(c.clicked);
        EXPECT_EQ(typist.surface.text, c.committed);
        // The preedit is empty exactly when a word was committed; a click that took none leaves
        // the word being typed as it was.
        EXPECT_EQ(typist.surface.preedit.empty(), !c.committed.empty());
        EXPECT_EQ(typist.surface.candidates, c.listAfter);
    }
}

TEST(InputMethod, AHighlightMovedBeforeALetterIsNotTakenBySpaceBeforeTheNewListIsShown)
{
    Typist typist;
    typist.type(keys("salam") + std::vector<Key>{{Down}});
    ASSERT_EQ(typist.surface.highlighted, 1u);
    // The highlight was the list's of salam: salamm's starts at the top, unmoved.
    pressQuickly(typist, keys("m "));
    // A moved highlight makes Space take the word under it. Had the move outlived the m, Space
    // would have taken a word of the list of salam instead of the letters typed.
    EXPECT_EQ(typist.surface.text, u"سالامم ");
}

TEST(InputMethod, EachStateOfTheWordHasItsListToldEvenWithTheSameWords)
{
    Typist typist;
    typist.type(keys("salam"));
    const auto list = typist.surface.candidates;
    // Counts how often the surface was told of a list, since comparing the words alone would not
    // show a second telling of the same ones.
    const std::size_t shown = typist.surface.listsShown;
    ASSERT_FALSE(list.empty());
    typist.type(keys("m")); // salamm: the same words
    EXPECT_EQ(typist.surface.candidates, list);
    EXPECT_EQ(typist.surface.listsShown, shown + 1);
    // Moving the highlight is told once; nothing more comes with no change.
    typist.type({{Down}});
    typist.input->sharedChanged();
    typist.surface.runLater();
    // One more for the m and one for Down. The call to sharedChanged() and the run after it add
    // none, because nothing had changed.
    EXPECT_EQ(typist.surface.listsShown, shown + 2);
}

TEST(InputMethod, PageArrowsMoveThroughTheList)
{
    Typist typist;
    typist.type(keys("salam"));
    ASSERT_EQ(typist.surface.candidates.size(), 2u);
    // The first argument is the direction, true for forward, and the second the size of a page.
    // With 1 word a page, the two words make two pages, so the highlight goes from 0 to 1.
    typist.input->pageCandidates(true, 1);
    EXPECT_EQ(typist.surface.highlighted, 1u);
    typist.input->pageCandidates(true, 1); // no further page
    EXPECT_EQ(typist.surface.highlighted, 1u);
    typist.input->pageCandidates(false, 1);
    EXPECT_EQ(typist.surface.highlighted, 0u);
    // With 9 words a page both words are on one page: there is no next page to go to, so the
    // highlight goes to the end of this one.
    typist.input->pageCandidates(true, 9); // one page: to its last word
    EXPECT_EQ(typist.surface.highlighted, 1u);
}

// The learned-words file in a folder that cannot be made (a file has its name) until
// unblock() removes that file.
struct BlockedLearnedWords {
    // The three fields are initialised in the order they are declared, and each is made from the
    // one before, so they cannot change places.
    TempFolder folder;
    const std::string blocker = folder.file("blocker");
    const std::string path = blocker + "/learned-words.txt";
    BlockedLearnedWords() { writeAll(blocker, "not a folder"); }
    void unblock() { std::filesystem::remove(blocker); }
    bool holds(const std::string &utf8) const { return readAll(path).find(utf8) != std::string::npos; }
};

TEST(InputMethod, PickIsCommittedFirstAndWrittenOnceTheLoopIsIdle)
{
    TempFolder folder;
    const std::string learned = folder.file("learned-words.txt");
    Typist typist("", learned);
    typist.input->processKey(Tab, 0, 0); // nothing to pick
    // No deferred work is run between these keys, so Down and Tab have to work before the loop has
    // looked the list up.
    for (const char c : std::string("salam"))
        typist.input->processKey(std::uint32_t(c), 0, char32_t(c));
    typist.input->processKey(Down, 0, 0);
    typist.input->processKey(Tab, 0, 0);
    EXPECT_EQ(typist.surface.text, u"سالم");
    // The word is in the text, but the file is written only by the deferred work, so a slow disk
    // does not delay the key.
    EXPECT_FALSE(std::filesystem::exists(learned));
    typist.surface.runLater();
    EXPECT_NE(readAll(learned).find("سالم"), std::string::npos);
    // The pick counts at once for the next word.
    typist.type(keys("salam"));
    // سالم has the number 40 against 1 for سلام, so only the pick can have put it first.
    EXPECT_EQ(typist.surface.candidates.front(), u"سالم");
}

TEST(InputMethod, PicksNotWrittenAreWrittenWhenTheContextCloses)
{
    BlockedLearnedWords file;
    Typist typist("", file.path);
    typist.type(keys("salam") + std::vector<Key>{{Down}, {Tab}} + keys("salam") + std::vector<Key>{{Tab}});
    // The second salam takes سالم with Tab alone, without Down: the pick counts although it could
    // not be written.
    EXPECT_EQ(typist.surface.text, u"سالمسالم");
    // Said once, naming the file.
    ASSERT_EQ(typist.said.size(), 1u);
    EXPECT_NE(typist.said[0].find(file.path), std::string::npos) << typist.said[0];
    file.unblock();
    // Ending the input method tries the write again, and the folder can be made now.
    typist.input.reset();
    EXPECT_TRUE(file.holds("سالم"));
}

TEST(InputMethod, PicksOfAClosedContextAreWrittenAtExit)
{
    BlockedLearnedWords file;
    Typist typist("", file.path);
    typist.type(keys("salam") + std::vector<Key>{{Down}, {Tab}});
    // This last try fails as well, so the pick has to live on in the shared state, from which
    // savePendingPicks() writes it later.
    typist.input.reset(); // still blocked
    EXPECT_FALSE(file.holds("سالم"));
    file.unblock();
    typist.shared.savePendingPicks();
    EXPECT_TRUE(file.holds("سالم"));
}

void writeKeyboard(const std::string &path, const std::string &valueOfA)
{
    // Two columns, one row: the label and the value of the key a.
    writeAll(path + ".new", "2\r\n1\r\na\r\n" + valueOfA + "\r\n");
    // The rename swaps in the whole file at once, so a reader sees the old keyboard or the new one
    // and not a part.
    std::filesystem::rename(path + ".new", path);
}

TEST(InputMethod, KeyboardFileRefusedAtStartIsSaidOnceWithItsName)
{
    TempFolder folder;
    const std::string ini = folder.file("qirvan.ini");
    const std::string clav = folder.file("mine.clav");
    std::filesystem::create_directory(clav); // a folder where the keyboard file should be
    writeAll(ini, "[keyboard]\neverywhere=" + clav + "\n");
    Typist typist(ini);
    // The message arises while the typist is being set up, before any key, and still reaches its
    // reporter.
    ASSERT_EQ(typist.said.size(), 1u);
    EXPECT_NE(typist.said[0].find(clav), std::string::npos) << typist.said[0];
    // The file is looked at again here and at the next word. It is refused in the same way, so
    // nothing is said again.
    EXPECT_FALSE(typist.shared.refresh());
    typist.type(keys("a "));
    EXPECT_EQ(typist.said.size(), 1u);

    // Mended, then refused again: said again.
    std::filesystem::remove(clav);
    writeKeyboard(clav, "ظ");
    typist.surface.text.clear();
    // Starting a word has the keyboard file read again, and a good file ends the silence about it:
    // the next refusal is news.
    typist.type(keys("a "));
    EXPECT_EQ(typist.surface.text, u"ظ ");
    std::filesystem::remove(clav);
    std::filesystem::create_directory(clav);
    typist.type(keys("a "));
    EXPECT_EQ(typist.said.size(), 2u);
}

TEST(InputMethod, KeyboardFileChangedWhileTypingIsReadAtTheNextWord)
{
    TempFolder folder;
    const std::string ini = folder.file("qirvan.ini");
    const std::string clav = folder.file("mine.clav");
    writeKeyboard(clav, "ظ");
    writeAll(ini, "[keyboard]\neverywhere=" + clav + "\n");
    Typist typist(ini);
    typist.type(keys("a "));
    writeKeyboard(clav, "ض");
    typist.type(keys("a "));
    // The first word keeps what the keyboard gave when it was typed; only the next one uses the
    // new value of the key.
    EXPECT_EQ(typist.surface.text, u"ظ ض ");
    EXPECT_TRUE(typist.said.empty());
}

// The words around: a model from small texts. Its columns: msa eg lev gulf ma dz tn.
std::shared_ptr<const qirvan::SentenceModel> smallModel()
{
    auto model = std::make_shared<qirvan::SentenceModel>();
    // Each column adds up to the same total, so the counts of a word compare directly between
    // dialects. سلام (900) beats سالم (100) in every column; معك and معاك each have a count in one
    // dialect only.
    model->addVarieties("#\tmsa eg lev gulf ma dz tn\n"
                        "#total\t1000000 1000000 1000000 1000000 1000000 1000000 1000000\n"
                        "سلام\t900 900 900 900 900 900 900\n"
                        "سالم\t100 100 100 100 100 100 100\n"
                        "صباح\t100 100 100 100 100 100 100\n"
                        "معك\t0 0 3000 0 0 0 0\n"  // Levantine
                        "معاك\t0 3000 0 0 0 0 0\n" // Egyptian
                        "ده\t0 4000 0 100 0 0 0\n"
                        "هلق\t0 0 3000 0 0 0 0\n");
    // The pair turns the order round after صباح, where سالم is then expected before the more
    // frequent سلام.
    model->addPairs("صباح سالم\t500\n");
    model->addLatinWords("meeting\t142.45\t3.59\n");
    // Called once everything has been added, just before the model is handed out as const.
    model->finish();
    return model;
}

// A typist whose words' model arrives after the start, as the background load gives it.
struct ReadingTypist : Typist {
    explicit ReadingTypist(const std::string &preferences = "") : Typist(preferences)
    {
        shared.lexicon = std::make_shared<TableLexicon>(std::map<std::u16string, std::uint32_t, std::less<>>{
            {u"سلام", 1}, {u"سالم", 40}, {u"صباح", 2}, {u"معك", 5}, {u"معاك", 6}, {u"ده", 7}, {u"هلق", 8}});
        // The base class has already made an input method on the smaller lexicon; this one
        // replaces it, so the surrounding text has to be switched on again.
        input = std::make_unique<InputMethod>(shared, surface);
        input->setSurroundingText(true);
        // The model is given after the input method exists, and sharedChanged() tells it so, which
        // is the order of a load that ends in the background.
        shared.sentences = smallModel();
        input->sharedChanged();
    }
    const std::vector<std::u16string> &wordsBefore() const { return input->composer().wordsBefore(); }
};

TEST(InputMethod, TheWordsBeforeTheCaretAreReadFromTheApplicationsText)
{
    struct Case {
        const char *name;
        std::u16string text;
        std::vector<std::u16string> words;
    };
    // In the last case ten words stand before the caret and the eight closest are kept: a and b
    // are left out. Signs such as a parenthesis or an Arabic comma only separate words, while a
    // full stop, a question mark or a line break drops the words before it.
    const std::vector<Case> cases = {
        {"Arabic as written, Latin as typed, the closest last", u"كتاب meeting صباح ", {u"كتاب", u"meeting", u"صباح"}},
        {"signs between words are no words", u"(صباح)، «سلام» - ", {u"صباح", u"سلام"}},
        {"a sentence's end cuts the words before it", u"صباح. سلام ", {u"سلام"}},
        {"an Arabic question mark too", u"صباح؟ ", {}},
        {"a line break too", u"صباح\nسلام ", {u"سلام"}},
        {"a word at the caret's very place", u"صباح", {u"صباح"}},
        {"accented Latin letters", u"fatigué ", {u"fatigué"}},
        {"the start of the text", u"", {}},
        {"a few words only", u"a b c d e f g h i j ", {u"c", u"d", u"e", u"f", u"g", u"h", u"i", u"j"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ReadingTypist typist;
        typist.surface.text = c.text;
        // The words before are read when a word begins, so one letter has to be typed first.
        typist.type(keys("s"));
        EXPECT_EQ(typist.wordsBefore(), c.words);
    }
}

TEST(InputMethod, TheWordBeforeRanksTheList)
{
    ReadingTypist typist;
    typist.type(keys("salam"));
    EXPECT_EQ(typist.surface.candidates.front(), u"سلام");
    // Drops the word being typed, so that the next salam begins a new word and reads the text set
    // here.
    typist.type({{Escape}});
    typist.surface.text = u"صباح ";
    typist.type(keys("salam"));
    EXPECT_EQ(typist.surface.candidates.front(), u"سالم");
    // Alt+Down on a word: the words before it rank its list.
    typist.type({{Escape}});
    // The word opened is not part of its own context: only صباح ranks the list.
    typist.surface.text = u"صباح سالام";
    typist.type({{Down, modifier::alt}});
    EXPECT_EQ(typist.surface.preedit, u"سالام");
    ASSERT_FALSE(typist.surface.candidates.empty());
    EXPECT_EQ(typist.surface.candidates.front(), u"سالم");
}

TEST(InputMethod, WithoutTheApplicationsTextTheWordsCommittedInTheFieldAreTheContext)
{
    struct Case {
        const char *name;
        std::vector<Key> between; // after sabah, Tab
        std::vector<std::u16string> words;
    };
    // What is typed between the two words decides whether the first still counts. After a
    // sentence's end, a Return, an arrow or a shortcut, what was committed can no longer be taken
    // to stand just before the caret, so the context is empty.
    const std::vector<Case> cases = {
        {"a space", keys(" "), {u"صباح"}},
        {"a sentence's end", keys(". "), {}},
        {"a word the sentence's end ends", keys(" salam. "), {}},
        {"Return, which the application has", {{Return}}, {}},
        {"an arrow moves the caret", {{Left}}, {}},
        {"a shortcut may change the text", {{'v', modifier::control}}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ReadingTypist typist;
        typist.input->setSurroundingText(false);
        typist.type(keys("sabah") + std::vector<Key>{{Tab}} + c.between + keys("s"));
        EXPECT_EQ(typist.wordsBefore(), c.words);
    }
    // An application that has not told its text since the word went in.
    ReadingTypist late;
    late.type(keys("sabah") + std::vector<Key>{{Tab}, {' '}} + keys("salam "));
    // The text told is empty although two words were just committed, so it cannot be up to date,
    // and the words remembered are used. The second is سالام, as typed, because Space took no word
    // from the list.
    late.surface.text.clear();
    late.type(keys("s"));
    EXPECT_EQ(late.wordsBefore(), (std::vector<std::u16string>{u"صباح", u"سالام"}));
    // The focus leaves for another field: none.
    ReadingTypist typist;
    typist.input->setSurroundingText(false);
    typist.type(keys("sabah") + std::vector<Key>{{Tab}} + keys(" "));
    // The focus has gone elsewhere, so the words committed so far belong to another field.
    typist.input->wordTakenByApplication();
    typist.type(keys("s"));
    EXPECT_TRUE(typist.wordsBefore().empty());
}

TEST(InputMethod, MonArabeRanksTheDialectsWordsAndIsWrittenForTheWindow)
{
    TempFolder folder;
    const std::string ini = folder.file("qirvan.ini");
    ReadingTypist typist(ini);
    EXPECT_EQ(typist.shared.dialect, qirvan::Dialect::Automatic);
    typist.type(keys("ma3ak"));
    ASSERT_FALSE(typist.surface.candidates.empty());
    // Chosen while the word is typed: its list is looked up again.
    for (const auto &[dialect, first] :
         {std::pair{qirvan::Dialect::Egyptian, u"معاك"}, std::pair{qirvan::Dialect::Levantine, u"معك"}}) {
        EXPECT_FALSE(typist.shared.setDialect(dialect));
        // The word is still in the preedit: this has its list looked up again by the deferred
        // work, with no further key.
        typist.input->sharedChanged();
        typist.surface.runLater();
        EXPECT_EQ(typist.surface.candidates.front(), first) << qirvan::dialectLabel(dialect);
    }
    // The loop ends on Levantine, whose code is lev, so that is what the file must hold.
    EXPECT_NE(readAll(ini).find("dialect=lev"), std::string::npos) << readAll(ini);
    // Chosen in the window: read again at the next word.
    writeAll(ini, "[text]\ndialect=eg\n");
    // The space ends the word still being typed, and the m after it begins a new one, which is
    // when the file is read again.
    typist.type(keys(" ma3ak"));
    EXPECT_EQ(typist.shared.dialect, qirvan::Dialect::Egyptian);
    EXPECT_EQ(typist.surface.candidates.front(), u"معاك");
    // A code no dialect has is Automatique.
    writeAll(ini, "[text]\ndialect=klingon\n");
    // The refresh reports no change for the caller to show as an error; the unknown code simply
    // gives the automatic choice.
    EXPECT_FALSE(typist.shared.refresh());
    EXPECT_EQ(typist.shared.dialect, qirvan::Dialect::Automatic);
}

TEST(InputMethod, AutomatiqueTakesTheDialectOfTheWordsBefore)
{
    // ده has a count of 4000 in Egyptian and 100 in the Gulf column, and هلق counts in Levantine
    // alone. The one word before is thus enough to choose between معاك and معك.
    for (const auto &[before, first] : {std::pair{u"ده ", u"معاك"}, std::pair{u"هلق ", u"معك"}}) {
        ReadingTypist typist;
        typist.surface.text = before;
        typist.type(keys("ma3ak"));
        ASSERT_FALSE(typist.surface.candidates.empty());
        EXPECT_EQ(typist.surface.candidates.front(), first);
    }
}

TEST(InputMethod, AnEnglishWordStaysLatin)
{
    ReadingTypist typist;
    // Tab takes the first entry of the list, so the word as typed in Latin letters has to stand
    // there.
    typist.type(keys("meeting") + std::vector<Key>{{Tab}});
    EXPECT_EQ(typist.surface.text, u"meeting");
    // "Espace choisit le premier mot": the word as typed, when it reads as English.
    EXPECT_FALSE(typist.shared.setSpaceTakesFirst(true));
    typist.surface.text.clear();
    typist.type(keys("meeting salam "));
    // The same setting gives Latin letters for meeting and the lexicon's سلام for salam, so the
    // choice is made for each word.
    EXPECT_EQ(typist.surface.text, u"meeting سلام ");
}

TEST(InputMethod, UntilTheModelArrivesTheListIsWordByWord)
{
    Typist typist;
    typist.surface.text = u"صباح ";
    typist.type(keys("salam"));
    // With no model the word before has no effect: the lexicon's numbers, 1 and 40, give the
    // order.
    EXPECT_EQ(typist.surface.candidates, (std::vector<std::u16string>{u"سلام", u"سالم"}));
    typist.shared.sentences = smallModel();
    // The model arrives while salam is still being typed, and the list is searched again without a
    // key. The pair صباح سالم now counts, so the order turns round.
    typist.input->sharedChanged();
    typist.surface.runLater();
    EXPECT_EQ(typist.surface.candidates.front(), u"سالم");
}

} // namespace
