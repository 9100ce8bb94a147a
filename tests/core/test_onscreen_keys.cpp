// SPDX-License-Identifier: GPL-3.0-or-later
#include "OnScreenKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using qirvan::FaceStyle;
using qirvan::KeyAction;
using qirvan::OnScreenKey;
using qirvan::onScreenKeys;

namespace {

const OnScreenKey &key(int number)
{
    return onScreenKeys()[static_cast<std::size_t>(number - 1)];
}

bool overlap(const OnScreenKey &a, const OnScreenKey &b)
{
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

} // namespace

TEST(OnScreenKeys, NinetyOneKeysInOrderInSixRows)
{
    const auto keys = onScreenKeys();
    ASSERT_EQ(keys.size(), 91u);
    int previousRow = 1;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(keys[i].number, static_cast<int>(i) + 1);
        EXPECT_GE(keys[i].row, previousRow) << "key " << keys[i].number;
        EXPECT_LE(keys[i].row, 6);
        previousRow = keys[i].row;
        EXPECT_FALSE(keys[i].name.empty()) << "key " << keys[i].number << " needs a name for screen readers";
    }
    EXPECT_EQ(keys.front().row, 1);
    EXPECT_EQ(keys.back().row, 6);
}

TEST(OnScreenKeys, EightySixTextKeysAndFiveEditingKeys)
{
    std::map<KeyAction, std::vector<int>> byAction;
    for (const OnScreenKey &k : onScreenKeys()) {
        byAction[k.action].push_back(k.number);
        EXPECT_EQ(k.text.empty(), k.action != KeyAction::Append) << "key " << k.number;
    }
    EXPECT_EQ(byAction[KeyAction::Append].size(), 86u);
    EXPECT_EQ(byAction[KeyAction::Backspace], std::vector<int>{29});
    EXPECT_EQ(byAction[KeyAction::Return], std::vector<int>{59});
    EXPECT_EQ(byAction[KeyAction::Clear], (std::vector<int>{15, 30}));
    EXPECT_EQ(byAction[KeyAction::SelectAll], std::vector<int>{75});
    // Two clear keys: a screen reader must tell them apart.
    EXPECT_NE(key(15).name, key(30).name);
}

TEST(OnScreenKeys, KeysLieInsideThePanelBevelWithoutOverlapping)
{
    const auto keys = onScreenKeys();
    for (const OnScreenKey &k : keys) {
        EXPECT_GT(k.width, 0);
        EXPECT_GT(k.height, 0);
        EXPECT_GE(k.left, 1) << "key " << k.number;
        EXPECT_GE(k.top, 1) << "key " << k.number;
        EXPECT_LE(k.left + k.width, qirvan::keyboardPanelWidth - 1) << "key " << k.number;
        EXPECT_LE(k.top + k.height, qirvan::keyboardPanelHeight - 1) << "key " << k.number;
    }
    for (std::size_t i = 0; i < keys.size(); ++i)
        for (std::size_t j = i + 1; j < keys.size(); ++j)
            EXPECT_FALSE(overlap(keys[i], keys[j])) << "keys " << keys[i].number << " and " << keys[j].number;
}

TEST(OnScreenKeys, PhrasesHaveTheirExactLengths)
{
    EXPECT_EQ(key(76).text.size(), 7u);
    EXPECT_EQ(key(77).text.size(), 82u);
    EXPECT_EQ(key(78).text.size(), 31u);
    EXPECT_EQ(key(79).text.size(), 22u);
    // The opening formula keeps a blank on both sides of its Arabic commas and before its colon.
    const std::u16string_view opening = key(77).text;
    EXPECT_EQ(std::count(opening.begin(), opening.end(), u'\u060C'), 2);
    EXPECT_NE(opening.find(u" \u060C "), std::u16string_view::npos);
    EXPECT_TRUE(opening.ends_with(u" :"));
    for (int n = 76; n <= 79; ++n)
        EXPECT_EQ(key(n).style, FaceStyle::Brown) << n;
}

TEST(OnScreenKeys, DigitFacesShowArabicIndicDigitsButTypeAscii)
{
    int digitKeys = 0;
    for (const OnScreenKey &k : onScreenKeys()) {
        if (k.symbol.size() != 1 || k.symbol[0] < u'\u0660' || k.symbol[0] > u'\u0669')
            continue;
        ++digitKeys;
        ASSERT_EQ(k.text.size(), 1u) << "key " << k.number;
        EXPECT_EQ(k.text[0], u'0' + (k.symbol[0] - u'\u0660')) << "key " << k.number;
    }
    EXPECT_EQ(digitKeys, 10);
}

TEST(OnScreenKeys, LamAlefKeysTypeLamThenTheAlefOfTheKeyBelow)
{
    // Keys 44-47 pair lam with the alef forms of keys 60-63, in the same order.
    for (int i = 0; i < 4; ++i) {
        const OnScreenKey &pair = key(44 + i);
        const OnScreenKey &alef = key(60 + i);
        ASSERT_EQ(pair.text.size(), 2u) << "key " << pair.number;
        EXPECT_EQ(pair.text[0], u'\u0644');
        EXPECT_EQ(pair.text.substr(1), alef.text) << "key " << pair.number;
    }
    EXPECT_EQ(key(60).text, u"\u0627");
    EXPECT_EQ(key(61).text, u"\u0622");
    EXPECT_EQ(key(62).text, u"\u0625");
    EXPECT_EQ(key(63).text, u"\u0623");
    EXPECT_EQ(key(66).text, u"\u0627\u0644") << "the article is two letters, not a ligature";
}

TEST(OnScreenKeys, TheAlphabetReadsRightToLeftOnTheRedKeys)
{
    // The 28 letters in alphabetical order, which is also their code point order.
    std::u16string alphabet = u"\u0627\u0628";
    for (char16_t c = u'\u062A'; c <= u'\u063A'; ++c)
        alphabet += c;
    for (char16_t c = u'\u0641'; c <= u'\u0648'; ++c)
        alphabet += c;
    alphabet += u'\u064A';
    ASSERT_EQ(alphabet.size(), 28u);

    // Rows 3 to 5, each read from its right end; ة and ء are red too but outside the alphabet.
    std::u16string onKeys;
    for (int row = 3; row <= 5; ++row) {
        std::vector<OnScreenKey> red;
        for (const OnScreenKey &k : onScreenKeys())
            if (k.row == row && k.style == FaceStyle::LightRed)
                red.push_back(k);
        std::sort(red.begin(), red.end(), [](const auto &a, const auto &b) { return a.left > b.left; });
        for (const OnScreenKey &k : red) {
            ASSERT_EQ(k.text.size(), 1u) << "key " << k.number;
            EXPECT_EQ(k.symbol, k.text) << "key " << k.number << " shows what it types";
            if (alphabet.find(k.text[0]) != std::u16string::npos)
                onKeys += k.text[0];
        }
    }
    EXPECT_EQ(onKeys, alphabet);
}
