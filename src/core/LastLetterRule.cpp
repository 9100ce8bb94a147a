// SPDX-License-Identifier: GPL-3.0-or-later
#include "LastLetterRule.h"

namespace qirvan {

namespace {

struct LastLetterPair {
    char16_t last;
    std::u16string_view replacement;
};

// Tested top to bottom; the keys are all different, so at most one applies.
constexpr LastLetterPair lastLetterRules[] = {
    {u'\u062B', u"\u0629"},                   // ث → ة
    {u'\u062A', u"\u062B"},                   // ت → ث
    {u'\u0629', u"\u062A"},                   // ة → ت
    {u'\u062D', u"\u062E"},                   // ح → خ
    {u'\u0630', u"\u0636"},                   // ذ → ض
    {u'\u062F', u"\u0630"},                   // د → ذ
    {u'\u0637', u"\u0638"},                   // ط → ظ
    {u'\u0635', u"\u0636"},                   // ص → ض
    {u'\u0633', u"\u0634"},                   // س → ش
    {u'\u0639', u"\u063A"},                   // ع → غ
    {u'\u0627', u"\u0627\u064B"},             // ا → اً (alef + fathatan)
    {u'\u0623', u"\u0622"},                   // أ → آ
    {u'\u0622', u"\u0627"},                   // آ → ا
    {u'\u062C', u"\u0686"},                   // ج → چ
    {u'\u0631', u"\u0632"},                   // ر → ز
    {u'\u0648', u"\u0624"},                   // و → ؤ
    {u'\u064A', u"\u0649"},                   // ي → ى
    {u'\u0649', u"\u0626"},                   // ى → ئ
    {u'\u0626', u"\u064A"},                   // ئ → ي
    {u'\u0644', u"\u0644\u0651"},             // ل → لّ (lam + shadda)
    {u'\u0647', u"\u0627\u0644\u0644\u0647"}, // ه → الله
};

} // namespace

std::optional<std::u16string_view> lastLetterReplacement(char16_t last)
{
    for (const auto &rule : lastLetterRules)
        if (rule.last == last)
            return rule.replacement;
    return std::nullopt;
}

} // namespace qirvan
