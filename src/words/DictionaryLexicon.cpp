// SPDX-License-Identifier: GPL-3.0-or-later
#include "DictionaryLexicon.h"

#include "ArabiziWords.h"
#include "TextLines.h"
#include "Utf8.h"

#include <hunspell.hxx>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#ifndef QIRVAN_SOURCE_DATA_DIR
#define QIRVAN_SOURCE_DATA_DIR ""
#endif

namespace qirvan {

namespace fs = std::filesystem;

namespace {

const fs::path commonWordsFile = fs::path("words") / "ar-subtitles.txt";
const fs::path levantineWordsName = "ar-levantine.txt";
const fs::path lexiconFolder = "lexicon";
const fs::path debianDictionary = "/usr/share/hunspell/ar";

// How often, per million words, the hand-written lists' entries are taken to be written:
// a dialect word of weight 1 is about as common as the 300th subtitle word, 2 as the
// 2,000th, 3 as the 10,000th.
constexpr double dialectPerMillion[] = {300.0, 40.0, 8.0};
constexpr double namePerMillion = 20.0;
constexpr double placePerMillion = 20.0;
constexpr double phrasePerMillion = 40.0;
// The Levantine texts are few and loosely spelled (اكل for أكل): they only add the words
// the subtitles lack, and weigh less.
constexpr double levantineWeight = 0.5;
// A loose spelling of a word more often written in full weighs this much.
constexpr double looseWeight = 0.1;

bool isFile(const fs::path &path)
{
    std::error_code ignored;
    return fs::is_regular_file(path, ignored);
}

bool isDirectory(const fs::path &path)
{
    std::error_code ignored;
    return fs::is_directory(path, ignored);
}

// Letters of the Arabic block (hamza to yeh, and the extended letters), with the
// vowel marks a key table may hold. No digit, no punctuation, no Latin.
bool isArabicWord(std::u16string_view word)
{
    bool letter = false;
    for (const char16_t c : word) {
        if ((c >= 0x0621 && c <= 0x064A) || (c >= 0x0671 && c <= 0x06D3))
            letter = true;
        else if (!(c >= 0x064B && c <= 0x0652))
            return false;
    }
    return letter;
}

// The word as written without hamza seats on alef and with ه for a final ة.
std::u16string looseForm(std::u16string_view word)
{
    std::u16string out(word);
    for (char16_t &c : out)
        if (c == u'\u0623' || c == u'\u0625' || c == u'\u0622')
            c = u'\u0627';
    if (!out.empty() && out.back() == u'\u0629')
        out.back() = u'\u0647';
    return out;
}

std::optional<std::string> readFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return std::move(bytes).str();
}

std::u16string lowerLatin(std::string_view latin)
{
    std::u16string out = decodeUtf8(latin);
    for (char16_t &c : out)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    return out;
}

} // namespace

fs::path executableDir()
{
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : self.parent_path();
}

WordsDataPaths findWordsData(const fs::path &exeDir, const fs::path &commonWords, const fs::path &dictionary)
{
    WordsDataPaths paths;
    const fs::path share = exeDir / ".." / "share" / "qirvan";
    const fs::path source = QIRVAN_SOURCE_DATA_DIR;
    if (!commonWords.empty()) {
        paths.commonWords = commonWords;
    } else {
        const fs::path installed = share / commonWordsFile;
        paths.commonWords = !exeDir.empty() && isFile(installed) ? installed : source / commonWordsFile;
    }
    paths.levantineWords = paths.commonWords.parent_path() / levantineWordsName;
    const fs::path installedLexicon = share / lexiconFolder;
    paths.lexiconDir = !exeDir.empty() && isDirectory(installedLexicon) ? installedLexicon : source / lexiconFolder;
    const fs::path base = dictionary.empty() ? debianDictionary : dictionary;
    paths.dictionaryAff = fs::path(base).concat(".aff");
    paths.dictionaryDic = fs::path(base).concat(".dic");
    return paths;
}

DictionaryLexicon::DictionaryLexicon() = default;
DictionaryLexicon::~DictionaryLexicon() = default;

namespace {

template <typename T> using Map = DictionaryLexicon::Map<T>;

// Gathers how often each word is written, per million words, from every list.
class Frequencies {
  public:
    // "word TAB count" lines (or a space for the tab), commonest first; a line with no
    // count counts as its rank says (Zipf: the n-th word a n-th as often as the first).
    // Returns how many Arabic words it held.
    // With `onlyNew`, the list adds words and leaves those already counted alone.
    std::size_t addCounts(std::string_view text, double weight, bool onlyNew)
    {
        std::vector<std::pair<std::u16string, double>> counts;
        double total = 0;
        std::size_t line = 0;
        forEachLine(text, [&](std::string_view l) {
            ++line;
            const std::size_t gap = l.find_first_of("\t ");
            const std::u16string word = decodeUtf8(l.substr(0, gap));
            double count = 1e6 / static_cast<double>(line);
            if (gap != std::string_view::npos) {
                const std::string_view digits = trimmed(l.substr(gap + 1));
                std::uint64_t n = 0;
                if (std::from_chars(digits.data(), digits.data() + digits.size(), n).ec == std::errc())
                    count = static_cast<double>(n);
            }
            total += count;
            if (isArabicWord(word))
                counts.emplace_back(word, count);
        });
        for (auto &[word, count] : counts)
            if (!onlyNew || !perMillion_.contains(word))
                raise(std::move(word), weight * count / total * 1e6);
        return counts.size();
    }

    // One entry of a hand-written list: a word or a phrase, and the Latin spellings it is
    // listed with.
    void addEntry(std::string_view arabic, double perMillion, std::string_view latinList, Map<std::u16string> &phrases,
                  Map<std::vector<std::u16string>> &listed, Map<bool> *names = nullptr, Map<bool> *dialect = nullptr)
    {
        const std::u16string shown = decodeUtf8(trimmed(arabic));
        std::u16string key = withoutSpaces(shown);
        if (!isArabicWord(key))
            return;
        if (names)
            names->try_emplace(key, true);
        if (dialect)
            dialect->try_emplace(key, true);
        if (key != shown)
            phrases.try_emplace(key, shown);
        raise(key, perMillion);
        for (std::string_view latin : splitFields(latinList, ',')) {
            std::u16string spelling = withoutSpaces(lowerLatin(trimmed(latin)));
            if (spelling.empty())
                continue;
            auto &words = listed[spelling];
            if (std::find(words.begin(), words.end(), shown) == words.end())
                words.push_back(shown);
        }
    }

    // A word written loosely (اكل, الى, طاوله) counts less when the same word is more
    // often written in full (أكل, إلى, طاولة): lists of what people type hold both.
    void demoteLooseSpellings()
    {
        Map<double> fullest; // loose form: the most common count of a fuller spelling
        for (const auto &[word, f] : perMillion_) {
            const std::u16string loose = looseForm(word);
            if (loose != word) {
                double &best = fullest[loose];
                best = std::max(best, f);
            }
        }
        for (auto &[word, f] : perMillion_)
            if (const auto it = fullest.find(word); it != fullest.end() && it->second > f)
                f *= looseWeight;
    }

    // Ranks 1, 2, ... commonest first.
    void rank(Map<std::uint32_t> &ranks) const
    {
        std::vector<std::pair<double, const std::u16string *>> order;
        order.reserve(perMillion_.size());
        for (const auto &[word, f] : perMillion_)
            order.emplace_back(-f, &word);
        std::sort(order.begin(), order.end(), [](const auto &a, const auto &b) {
            return a.first != b.first ? a.first < b.first : *a.second < *b.second;
        });
        ranks.reserve(order.size());
        std::uint32_t rank = 0;
        for (const auto &[f, word] : order)
            ranks.emplace(*word, ++rank);
    }

  private:
    void raise(std::u16string word, double perMillion)
    {
        double &f = perMillion_[std::move(word)];
        f = std::max(f, perMillion);
    }
    Map<double> perMillion_;
};

// The hand-written lists; each is optional, and a line that does not fit is skipped.
void readLexicon(const fs::path &dir, Frequencies &frequencies, Map<std::u16string> &phrases,
                 Map<std::vector<std::u16string>> &listed, Map<bool> &names, Map<bool> &dialect)
{
    const auto each = [&](const char *name, auto &&entry) {
        if (const auto text = readFile(dir / name))
            forEachLine(*text, [&](std::string_view line) {
                if (trimmed(line).empty() || line.front() == '#')
                    return;
                entry(splitFields(line, '\t'));
            });
    };
    each("dialects.tsv", [&](const std::vector<std::string_view> &f) {
        int weight = 2;
        if (f.size() > 2)
            std::from_chars(f[2].data(), f[2].data() + f[2].size(), weight);
        weight = std::clamp(weight, 1, 3);
        frequencies.addEntry(f[0], dialectPerMillion[weight - 1], {}, phrases, listed, nullptr, &dialect);
    });
    each("names.tsv", [&](const std::vector<std::string_view> &f) {
        frequencies.addEntry(f[0], namePerMillion, f.size() > 2 ? f[2] : std::string_view(), phrases, listed, &names);
    });
    each("places.tsv", [&](const std::vector<std::string_view> &f) {
        frequencies.addEntry(f[0], placePerMillion, f.size() > 3 ? f[3] : std::string_view(), phrases, listed, &names);
    });
    each("phrases.tsv", [&](const std::vector<std::string_view> &f) {
        frequencies.addEntry(f[0], phrasePerMillion, f.size() > 1 ? f[1] : std::string_view(), phrases, listed);
    });
}

} // namespace

DictionaryLexicon::Loaded DictionaryLexicon::load(const WordsDataPaths &paths)
{
    for (const fs::path &file : {paths.dictionaryAff, paths.dictionaryDic})
        if (!isFile(file))
            return {nullptr, "Dictionnaire arabe introuvable : " + file.string() + " (installez hunspell-ar)"};
    const auto common = readFile(paths.commonWords);
    if (!common)
        return {nullptr, "Liste des mots arabes courants introuvable : " + paths.commonWords.string()};

    std::unique_ptr<DictionaryLexicon> lexicon(new DictionaryLexicon);
    lexicon->dictionary_ = std::make_unique<Hunspell>(paths.dictionaryAff.c_str(), paths.dictionaryDic.c_str());
    if (lexicon->dictionary_->get_dict_encoding() != "UTF-8")
        return {nullptr, "Le dictionnaire arabe n'est pas en UTF-8 : " + paths.dictionaryAff.string()};

    // The lists are not checked against the dictionary: it knows Standard Arabic only,
    // and people write their dialects.
    Frequencies frequencies;
    if (frequencies.addCounts(*common, 1.0, false) == 0)
        return {nullptr, "La liste des mots arabes courants ne contient aucun mot : " + paths.commonWords.string()};
    if (!paths.levantineWords.empty())
        if (const auto levantine = readFile(paths.levantineWords))
            frequencies.addCounts(*levantine, levantineWeight, true);
    if (!paths.lexiconDir.empty())
        readLexicon(paths.lexiconDir, frequencies, lexicon->phrases_, lexicon->listed_, lexicon->names_,
                    lexicon->dialect_);
    frequencies.demoteLooseSpellings();
    frequencies.rank(lexicon->ranks_);
    for (const auto &[latin, words] : lexicon->listed_) {
        const std::u16string skeleton = latinSkeleton(latin);
        if (skeleton.empty())
            continue;
        // Phrases only: a name's vowels tell it from another (Jamal, Jamil).
        for (const std::u16string &word : words) {
            const std::u16string key = withoutSpaces(word);
            if (key == word || lexicon->isName(key))
                continue;
            auto &like = lexicon->like_[skeleton];
            if (std::find(like.begin(), like.end(), word) == like.end())
                like.push_back(word);
        }
    }
    const auto byRank = [&](Map<std::vector<std::u16string>> &lists) {
        for (auto &[latin, words] : lists)
            std::stable_sort(words.begin(), words.end(), [&](const std::u16string &a, const std::u16string &b) {
                return lexicon->commonRank(withoutSpaces(a)) < lexicon->commonRank(withoutSpaces(b));
            });
    };
    byRank(lexicon->listed_);
    byRank(lexicon->like_);
    return {std::move(lexicon), {}};
}

std::uint32_t DictionaryLexicon::commonRank(std::u16string_view word) const
{
    const auto it = ranks_.find(word);
    return it == ranks_.end() ? 0 : it->second;
}

bool DictionaryLexicon::isWord(std::u16string_view word) const
{
    if (word.empty() || word.size() > maxSuggestWordLength || !isArabicWord(word))
        return false;
    std::string utf8;
    appendUtf8(utf8, word);
    const std::lock_guard lock(mutex_);
    return dictionary_->spell(utf8);
}

std::u16string DictionaryLexicon::shownAs(std::u16string_view word) const
{
    const auto it = phrases_.find(word);
    return it == phrases_.end() ? std::u16string(word) : it->second;
}

bool DictionaryLexicon::isName(std::u16string_view word) const
{
    return names_.find(word) != names_.end();
}

bool DictionaryLexicon::isDialect(std::u16string_view word) const
{
    return dialect_.find(word) != dialect_.end();
}

std::vector<std::u16string> DictionaryLexicon::listedFor(std::u16string_view latin) const
{
    const auto it = listed_.find(latin);
    return it == listed_.end() ? std::vector<std::u16string>() : it->second;
}

std::vector<std::u16string> DictionaryLexicon::listedLike(std::u16string_view latin) const
{
    const std::u16string skeleton = latinSkeleton(latin);
    const auto it = skeleton.empty() ? like_.end() : like_.find(skeleton);
    return it == like_.end() ? std::vector<std::u16string>() : it->second;
}

} // namespace qirvan
