// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qirvan {

// The Arabic a user writes. Automatic reads it from the words already written.
enum class Dialect : std::uint8_t { Automatic, Standard, Moroccan, Algerian, Tunisian, Egyptian, Levantine, Gulf };
inline constexpr std::size_t dialectCount = 8;
// The varieties the corpora are counted in: every dialect but Automatic, in its order.
inline constexpr std::size_t varietyCount = dialectCount - 1;

// The setting's French name ("Automatique", "Égyptien") and a short code ("auto", "eg").
std::string_view dialectLabel(Dialect dialect);
std::string_view dialectCode(Dialect dialect);
// Either of them, in any case for the ASCII letters; nothing for any other text.
std::optional<Dialect> parseDialect(std::string_view text);

// What the words around a word say of it: which Arabic words follow which (word-pair
// counts from running texts), which variety of Arabic writes each word (the corpora's
// varieties and the hand-written dialect list's tags), and which Latin words are common
// English or French. Plain data, read once, then only asked: any number of threads may ask.
class SentenceModel {
  public:
    struct Loaded {
        std::unique_ptr<SentenceModel> model; // null on failure
        std::string error;                    // one line, empty on success
    };
    // ar-pairs.txt, ar-varieties.txt and latin-words.txt in `wordsDir`; the tags of
    // dialects.tsv in `lexiconDir` (optional).
    static Loaded load(const std::filesystem::path &wordsDir, const std::filesystem::path &lexiconDir);

    // The same files' contents, for a model built from small texts.
    void addPairs(std::string_view text);
    void addVarieties(std::string_view text);
    void addLatinWords(std::string_view text);
    void addDialectTags(std::string_view dialectsTsv);
    // Sorts what was added; asking before this finds nothing.
    void finish();

    // How much likelier `word` is right after `before` than anywhere (the log of the
    // ratio, never below 0): 0 for a pair never seen together.
    float pairBonus(std::u16string_view before, std::u16string_view word) const;
    // How often the word is written, per million words of the corpora (of the dialect's
    // alone, unless Automatic); 0 when unknown.
    float perMillion(std::u16string_view word, Dialect dialect = Dialect::Automatic) const;
    // How much the dialect writes this word rather than the others (a log ratio, 0 when
    // nothing is known or for Automatic): above 0 for its own words, below for others'.
    float dialectLean(std::u16string_view word, Dialect dialect) const;
    // The dialect the words say, or Automatic when they say too little.
    Dialect detect(std::span<const std::u16string> words) const;
    // How often the Latin word (lower case) is written per million English and French words.
    std::pair<float, float> latinPerMillion(std::u16string_view word) const;

    std::size_t pairCount() const { return pairs_.size(); }

  private:
    using Counts = std::array<std::uint32_t, varietyCount>;
    struct Tagged {
        std::uint64_t key;
        std::uint8_t varieties; // a bit per variety; 0 when untagged
    };
    const Counts *countsOf(std::u16string_view word) const;
    std::uint8_t tagsOf(std::u16string_view word) const;
    // The share of each variety in the word's use, its counts weighed by each corpus' size.
    bool shares(std::u16string_view word, std::array<float, varietyCount> &out) const;

    std::vector<std::pair<std::uint64_t, std::uint32_t>> pairs_;
    std::vector<std::pair<std::uint64_t, Counts>> words_;
    std::vector<Tagged> tags_;
    std::vector<std::pair<std::uint64_t, std::pair<float, float>>> latin_;
    std::array<double, varietyCount> totals_{};
    double allWords_ = 0;
};

// The key the model files a word under: hamza seats on alef read as a bare alef.
std::uint64_t sentenceKey(std::u16string_view word);
std::uint64_t sentenceKey(std::u16string_view first, std::u16string_view second);

} // namespace qirvan
