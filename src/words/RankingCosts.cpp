// SPDX-License-Identifier: GPL-3.0-or-later
#include "RankingCosts.h"

#include <cstdio>
#include <iterator>
#include <string_view>
#include <utility>

namespace qirvan {

namespace {

// Turns a set of ranking costs into text by walking a constant table that pairs each printed name
// with a pointer to a struct member. The table's order is the order of the lines. The search
// limits follow; they are compile-time constants, so they read the same whatever costs are passed.
struct NamedCost {
    std::string_view name;
    // Points to a member rather than holding a value, so one table serves the default costs and
    // any altered set.
    float RankingCosts::*cost;
};

// Entries keep the struct's declaration order by hand: the assertion below compares sizes only,
// and counts on every member being a float.
constexpr NamedCost namedCosts[] = {
    {"doubled", &RankingCosts::doubled},
    {"vowelCell", &RankingCosts::vowelCell},
    {"capital", &RankingCosts::capital},
    {"capitalBuiltInCell", &RankingCosts::capitalBuiltInCell},
    {"vowelTwice", &RankingCosts::vowelTwice},
    {"herUnwritten", &RankingCosts::herUnwritten},
    {"anotherHamza", &RankingCosts::anotherHamza},
    {"builtInCell", &RankingCosts::builtInCell},
    {"relative", &RankingCosts::relative},
    {"secondRelative", &RankingCosts::secondRelative},
    {"article", &RankingCosts::article},
    {"sunOnceArticle", &RankingCosts::sunOnceArticle},
    {"sunTwiceArticle", &RankingCosts::sunTwiceArticle},
    {"bareLArticle", &RankingCosts::bareLArticle},
    {"doubledSunArticle", &RankingCosts::doubledSunArticle},
    {"rarityWeight", &RankingCosts::rarityWeight},
    {"uncommonWord", &RankingCosts::uncommonWord},
    {"clitic", &RankingCosts::clitic},
    {"pronoun", &RankingCosts::pronoun},
    {"nounEnding", &RankingCosts::nounEnding},
    {"person", &RankingCosts::person},
    {"vowelledPrefix", &RankingCosts::vowelledPrefix},
    {"nisbaOfWord", &RankingCosts::nisbaOfWord},
    {"omittedArticle", &RankingCosts::omittedArticle},
    {"lowerName", &RankingCosts::lowerName},
    {"listed", &RankingCosts::listed},
    {"listedPhrase", &RankingCosts::listedPhrase},
    {"otherVowels", &RankingCosts::otherVowels},
    {"articleAlone", &RankingCosts::articleAlone},
    {"capitalNameBonus", &RankingCosts::capitalNameBonus},
    {"dialectVowelBonus", &RankingCosts::dialectVowelBonus},
    {"standardBonus", &RankingCosts::standardBonus},
};
// A cost added to the struct needs its name here.
static_assert(std::size(namedCosts) * sizeof(float) == sizeof(RankingCosts));

} // namespace

std::string describeRankingCosts(const RankingCosts &ranking)
{
    std::string out;
    char value[32];
    for (const NamedCost &named : namedCosts) {
        // %g gives six significant digits without trailing zeros: -0.6f, inexact once widened to
        // double, prints as -0.6, and 5.0f as 5.
        std::snprintf(value, sizeof value, "%g", static_cast<double>(ranking.*named.cost));
        out.append(named.name).append(" ").append(value).append("\n");
    }
    // The first pair spells out its type so that the list's element type can be deduced; the other
    // braces convert to it.
    for (const auto &[name, limit] : {std::pair<std::string_view, std::size_t>{"beamWidth", beamWidth},
                                      {"dictionaryChecks", dictionaryChecks},
                                      {"standardChecks", standardChecks}})
        out.append(name).append(" ").append(std::to_string(limit)).append("\n");
    return out;
}

} // namespace qirvan
