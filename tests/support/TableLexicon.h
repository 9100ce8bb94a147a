// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Lexicon.h"

#include <map>
#include <string>
#include <string_view>

// A lexicon from a small table: each word with its place among the common words (1 the
// commonest). No dictionary, nothing to load: the tests of what a key does use it.
class TableLexicon final : public qirvan::Lexicon {
  public:
    explicit TableLexicon(std::map<std::u16string, std::uint32_t, std::less<>> ranks) : ranks_(std::move(ranks)) {}
    std::uint32_t commonRank(std::u16string_view word) const override
    {
        const auto it = ranks_.find(word);
        return it == ranks_.end() ? 0 : it->second;
    }
    bool isWord(std::u16string_view word) const override { return commonRank(word) > 0; }

  private:
    std::map<std::u16string, std::uint32_t, std::less<>> ranks_;
};
