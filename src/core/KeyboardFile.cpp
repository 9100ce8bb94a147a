// SPDX-License-Identifier: GPL-3.0-or-later
#include "KeyboardFile.h"

#include "Error.h"
#include "Utf8.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace qirvan {

namespace {

constexpr size_t bufferSize = 64 * 1024;
constexpr int endOfFile = -1;
constexpr char ctrlZ = 0x1A; // the old end-of-file mark: nothing after it is read

const char *const badNumberMessage = "Saisie numérique incorrecte";
const char *const tooLargeMessage = "Fichier clavier trop grand : plus de 1000000 cases";

// Why the file cannot be read, as the user reads it.
[[noreturn]] void throwReadError(const InputFile &file, const std::string &path)
{
    if (file.status() == InputFile::Status::TooBig)
        throw Error(keyboardFileTooBigMessage);
    throw Error(describeFileError(file.error(), path));
}

// Bytes from a file or from memory. Ctrl-Z and the end of the data both end it, for good.
class ByteSource {
  public:
    explicit ByteSource(std::string_view bytes) : pos_(bytes.data()), end_(bytes.data() + bytes.size()) {}
    ByteSource(InputFile &file, const std::string &path) : file_(&file), path_(&path), buffer_(bufferSize) {}

    // The number of the line being read, from 1.
    int line() const { return line_; }

    // Drops one UTF-8 byte-order mark at the very start, as Notepad writes it.
    void skipByteOrderMark()
    {
        if (pos_ == end_ && !refill())
            return;
        if (end_ - pos_ >= 3 && std::memcmp(pos_, "\xEF\xBB\xBF", 3) == 0)
            pos_ += 3;
    }

    int peek()
    {
        if (pos_ == end_ && !refill())
            return endOfFile;
        if (*pos_ == ctrlZ) {
            ended_ = true;
            pos_ = end_;
            return endOfFile;
        }
        return static_cast<unsigned char>(*pos_);
    }
    int get()
    {
        const int b = peek();
        if (b != endOfFile)
            ++pos_;
        if (b == '\n')
            ++line_;
        return b;
    }

    // One line: up to LF, which is consumed; every CR is dropped. Empty once ended.
    void readLine(std::string &line)
    {
        line.clear();
        for (;;) {
            if (pos_ == end_ && !refill())
                return;
            const char *start = pos_;
            for (const char *p = pos_; p != end_; ++p) {
                const char c = *p;
                if (c == '\n') {
                    line.append(start, p);
                    pos_ = p + 1;
                    ++line_;
                    return;
                }
                if (c == '\r') {
                    line.append(start, p);
                    start = p + 1;
                } else if (c == ctrlZ) {
                    line.append(start, p);
                    ended_ = true;
                    pos_ = end_;
                    return;
                }
            }
            line.append(start, end_);
            pos_ = end_;
        }
    }

  private:
    bool refill()
    {
        if (ended_ || !file_) {
            ended_ = true;
            return false;
        }
        const std::size_t n = file_->read(buffer_.data(), buffer_.size());
        if (file_->status() != InputFile::Status::Open)
            throwReadError(*file_, *path_);
        if (n == 0) {
            ended_ = true;
            return false;
        }
        pos_ = buffer_.data();
        end_ = pos_ + n;
        return true;
    }

    const char *pos_ = nullptr;
    const char *end_ = nullptr;
    bool ended_ = false;
    int line_ = 1;
    InputFile *file_ = nullptr;
    const std::string *path_ = nullptr;
    std::vector<char> buffer_;
};

// A count token: optional sign, then decimal digits or $, x, X, 0x, 0X and at most
// eight significant hexadecimal digits read as 32-bit two's complement.
std::optional<int32_t> parseCount(std::string_view t)
{
    size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        negative = t[i] == '-';
        ++i;
    }
    bool hex = false;
    if (t.size() - i >= 2 && t[i] == '0' && (t[i + 1] == 'x' || t[i + 1] == 'X')) {
        hex = true;
        i += 2;
    } else if (i < t.size() && (t[i] == '$' || t[i] == 'x' || t[i] == 'X')) {
        hex = true;
        ++i;
    }
    if (i == t.size())
        return std::nullopt;

    if (hex) {
        uint32_t v = 0;
        int significant = 0;
        for (; i < t.size(); ++i) {
            const int d = hexDigitValue(t[i]);
            if (d < 0)
                return std::nullopt;
            if ((significant > 0 || d != 0) && ++significant > 8)
                return std::nullopt;
            v = v * 16 + static_cast<uint32_t>(d);
        }
        return static_cast<int32_t>(negative ? 0u - v : v);
    }

    int64_t v = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9')
            return std::nullopt;
        v = v * 10 + (t[i] - '0');
        if (v > 2147483648LL)
            return std::nullopt; // too large whatever the sign; also keeps v from overflowing
    }
    if (negative)
        v = -v;
    if (v > 2147483647LL)
        return std::nullopt;
    return static_cast<int32_t>(v);
}

// Skips blanks and control bytes across lines, takes a token of at most 32 bytes, then
// skips the rest of its line. The end of the file before any token reads as 0.
int32_t readCount(ByteSource &src)
{
    int b;
    while ((b = src.peek()) != endOfFile && b <= 32)
        src.get();
    if (b == endOfFile)
        return 0;
    std::string token;
    while ((b = src.peek()) != endOfFile && b > 32 && token.size() < 32)
        token.push_back(static_cast<char>(src.get()));
    while ((b = src.get()) != endOfFile && b != '\n') {
    }
    const auto value = parseCount(token);
    if (!value)
        throw Error(badNumberMessage);
    return *value;
}

void readTable(KeyTable &table, ByteSource &src)
{
    src.skipByteOrderMark();
    const int32_t columns = readCount(src);
    if (std::max(columns, 1) > maxKeyboardFileCells)
        throw Error(tooLargeMessage);
    int32_t rows;
    try {
        rows = readCount(src);
    } catch (...) {
        table.setColumnCount(columns); // the first count stands even when the second fails
        throw;
    }
    // 64-bit product of two 32-bit counts: cannot overflow.
    if (static_cast<int64_t>(std::max(columns, 1)) * std::max(rows, 1) > maxKeyboardFileCells) {
        throw Error(tooLargeMessage);
    }
    // The cells go to a copy, which replaces the table only once every one was read: a
    // refused file changes nothing. The cells outside the counts come with the copy.
    KeyTable read = table;
    read.setColumnCount(columns);
    read.setRowCount(rows);

    std::string line;
    for (int c = 0; c < read.columnCount(); ++c) {
        for (int r = 0; r < read.rowCount(); ++r) {
            const int number = src.line();
            src.readLine(line);
            const auto cell = decodeValidUtf8(line);
            if (!cell)
                throw Error("Fichier clavier refusé : la ligne " + std::to_string(number) +
                            " n'est pas du texte UTF-8 valide");
            read.setCell(c, r, *cell);
        }
    }
    table = std::move(read);
}

} // namespace

void readKeyboardFile(KeyTable &table, std::string_view bytes)
{
    ByteSource src(bytes);
    readTable(table, src);
}

// Cuts each cell to its first character, in the table itself, and encodes the table.
std::string writeKeyboardFile(KeyTable &table)
{
    std::string out = std::to_string(table.columnCount()) + "\r\n" + std::to_string(table.rowCount()) + "\r\n";
    for (int c = 0; c < table.columnCount(); ++c) {
        for (int r = 0; r < table.rowCount(); ++r) {
            const std::u16string_view cell = table.cell(c, r);
            if (const size_t keep = firstCharacter(cell).size(); keep < cell.size())
                table.setCell(c, r, cell.substr(0, keep));
            appendUtf8(out, table.cell(c, r));
            out += "\r\n";
        }
    }
    return out;
}

void loadKeyboardFile(KeyTable &table, const std::string &path)
{
    InputFile file(path, maxKeyboardFileBytes);
    if (file.status() != InputFile::Status::Open)
        throwReadError(file, path);
    ByteSource src(file, path);
    readTable(table, src);
}

void saveKeyboardFile(KeyTable &table, const std::string &path, SaveMode mode)
{
    const int error = writeFileAtomically(path, [&table] { return writeKeyboardFile(table); }, {.mode = mode});
    if (error == EEXIST)
        throw Error(keyboardFileExistsMessage);
    if (error == ENOSPC || error == EDQUOT)
        throw Error(keyboardFileDiskFullMessage);
    if (error)
        throw Error(describeFileError(error, path));
}

} // namespace qirvan
