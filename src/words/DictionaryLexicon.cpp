// SPDX-License-Identifier: GPL-3.0-or-later
#include "DictionaryLexicon.h"

#include "Utf8.h"

#include <hunspell.hxx>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#ifndef QIRVAN_SOURCE_DATA_DIR
#define QIRVAN_SOURCE_DATA_DIR ""
#endif

namespace qirvan {

namespace fs = std::filesystem;

namespace {

const fs::path commonWordsFile = fs::path("words") / "ar-common.txt";
const fs::path debianDictionary = "/usr/share/hunspell/ar";

bool isFile(const fs::path &path)
{
    std::error_code ignored;
    return fs::is_regular_file(path, ignored);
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
    if (!commonWords.empty()) {
        paths.commonWords = commonWords;
    } else {
        const fs::path installed = exeDir / ".." / "share" / "qirvan" / commonWordsFile;
        const fs::path source = fs::path(QIRVAN_SOURCE_DATA_DIR) / commonWordsFile;
        paths.commonWords = !exeDir.empty() && isFile(installed) ? installed : source;
    }
    const fs::path base = dictionary.empty() ? debianDictionary : dictionary;
    paths.dictionaryAff = fs::path(base).concat(".aff");
    paths.dictionaryDic = fs::path(base).concat(".dic");
    return paths;
}

DictionaryLexicon::DictionaryLexicon() = default;
DictionaryLexicon::~DictionaryLexicon() = default;

DictionaryLexicon::Loaded DictionaryLexicon::load(const WordsDataPaths &paths)
{
    for (const fs::path &file : {paths.dictionaryAff, paths.dictionaryDic})
        if (!isFile(file))
            return {nullptr, "Arabic dictionary not found: " + file.string() + " (install hunspell-ar)"};
    std::ifstream list(paths.commonWords, std::ios::binary);
    if (!list)
        return {nullptr, "Common Arabic word list not found: " + paths.commonWords.string()};
    std::ostringstream bytes;
    bytes << list.rdbuf();

    std::unique_ptr<DictionaryLexicon> lexicon(new DictionaryLexicon);
    lexicon->dictionary_ = std::make_unique<Hunspell>(paths.dictionaryAff.c_str(), paths.dictionaryDic.c_str());
    if (lexicon->dictionary_->get_dict_encoding() != "UTF-8")
        return {nullptr, "Arabic dictionary is not in UTF-8: " + paths.dictionaryAff.string()};

    // The line number is the rank; a line the dictionary does not know keeps its place
    // but is dropped, so spellings it rejects are never suggested.
    const std::string text = bytes.str();
    std::string_view rest = text;
    std::uint32_t rank = 0;
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        ++rank;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const std::u16string word = decodeUtf8(line);
        if (isArabicWord(word) && lexicon->dictionary_->spell(std::string(line)))
            lexicon->ranks_.try_emplace(word, rank);
    }
    if (lexicon->ranks_.empty())
        return {nullptr, "Common Arabic word list holds no word: " + paths.commonWords.string()};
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

} // namespace qirvan
