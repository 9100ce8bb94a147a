// SPDX-License-Identifier: GPL-3.0-or-later
#include "KeyboardFile.h"

#include "Error.h"
#include "Utf8.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qirvan {

namespace {

constexpr size_t bufferSize = 64 * 1024;
constexpr int endOfFile = -1;
constexpr char ctrlZ = 0x1A; // the old end-of-file mark: nothing after it is read

const char *const badNumberMessage = "Saisie numérique incorrecte";
const char *const tooLargeMessage = "Fichier clavier trop grand : plus de 1000000 cases";

// Closes the file on every path; the success paths close it themselves to see errors.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }
    // Closes now; returns 0 or the error number.
    int close()
    {
        const int fd = fd_;
        fd_ = -1;
        // On Linux the descriptor is gone even when close() is interrupted.
        return ::close(fd) == 0 || errno == EINTR ? 0 : errno;
    }

  private:
    int fd_;
};

std::string parentFolder(const std::string &path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool isFolder(const std::string &path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The operating system's error as the user reads it.
[[noreturn]] void throwFileError(int err, const std::string &path)
{
    switch (err) {
    case ENOENT:
        if (isFolder(parentFolder(path)))
            throw Error("Impossible de trouver le fichier spécifié");
        [[fallthrough]];
    case ENOTDIR:
        throw Error("Nom de fichier incorrect - le dossier « " + parentFolder(path) + " » n'existe pas");
    case ENAMETOOLONG:
        throw Error("Nom de fichier incorrect - nom trop long");
    case EMFILE:
    case ENFILE:
        throw Error("Trop de fichiers ouverts");
    case ENOSPC:
    case EDQUOT:
        throw Error(keyboardFileDiskFullMessage);
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        throw Error("Accès au fichier refusé");
    default:
        throw Error("Erreur E/S " + std::to_string(err));
    }
}

// Bytes from a file or from memory. Ctrl-Z and the end of the data both end it, for good.
class ByteSource {
  public:
    explicit ByteSource(std::string_view bytes) : pos_(bytes.data()), end_(bytes.data() + bytes.size()) {}
    ByteSource(int fd, const std::string &path) : fd_(fd), path_(&path), buffer_(bufferSize) {}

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
        if (ended_ || fd_ < 0) {
            ended_ = true;
            return false;
        }
        ssize_t n;
        do
            n = ::read(fd_, buffer_.data(), buffer_.size());
        while (n < 0 && errno == EINTR);
        if (n < 0)
            throwFileError(errno, *path_);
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
    int fd_ = -1;
    const std::string *path_ = nullptr;
    std::vector<char> buffer_;
};

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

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
            const int d = hexDigit(t[i]);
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
    table.setColumnCount(columns);
    table.setRowCount(rows);

    std::string line;
    for (int c = 0; c < table.columnCount(); ++c) {
        for (int r = 0; r < table.rowCount(); ++r) {
            src.readLine(line);
            table.setCell(c, r, decodeUtf8(line));
        }
    }
}

// Cuts and encodes the table, handing full buffers to the sink as it goes.
void writeTable(KeyTable &table, const std::function<void(std::string &)> &flush)
{
    std::string out;
    out.reserve(bufferSize + 64);
    out += std::to_string(table.columnCount()) + "\r\n";
    out += std::to_string(table.rowCount()) + "\r\n";
    for (int c = 0; c < table.columnCount(); ++c) {
        for (int r = 0; r < table.rowCount(); ++r) {
            const std::u16string_view cell = table.cell(c, r);
            if (const size_t keep = firstCharacter(cell).size(); keep < cell.size())
                table.setCell(c, r, cell.substr(0, keep));
            appendUtf8(out, table.cell(c, r));
            out += "\r\n";
            if (out.size() >= bufferSize)
                flush(out);
        }
    }
    flush(out);
}

void writeAll(int fd, const std::string &bytes, const std::string &path)
{
    const char *p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throwFileError(errno, path);
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
}

// A new file beside the one being saved, removed again on every failure.
class TemporaryFile {
  public:
    // `path` is the name the user gave, for the messages.
    TemporaryFile(const std::string &folder, const std::string &path) : path_(path)
    {
        static std::atomic<unsigned> counter = 0;
        for (int attempt = 0;; ++attempt) {
            // Hidden, short (whatever the length of the user's name) and unlikely to
            // meet another program's file; a clash only means another try.
            const auto stamp =
                static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
            name_ = folder + "/.qirvan-" + std::to_string(::getpid()) + "-" + std::to_string(stamp % 1000000007ULL) +
                    "-" + std::to_string(++counter) + ".tmp";
            // 0666 less the umask, as a file the program creates directly.
            fd_ = ::open(name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd_ >= 0)
                return;
            if (errno != EEXIST || attempt == 100) {
                name_.clear();
                throwFileError(errno, path_);
            }
        }
    }
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;
    ~TemporaryFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
        if (!name_.empty())
            ::unlink(name_.c_str());
    }
    int fd() const { return fd_; }

    // Puts the bytes on the disk: a full disk may only show here, on some file systems.
    void syncAndClose()
    {
        if (::fsync(fd_) != 0 && errno != EINVAL)
            throwFileError(errno, path_);
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0 && errno != EINTR)
            throwFileError(errno, path_);
    }

    // Gives the file its name. CreateNew never replaces a file that appeared meanwhile.
    void moveTo(const std::string &target, SaveMode mode)
    {
        if (mode == SaveMode::Replace) {
            if (::rename(name_.c_str(), target.c_str()) != 0)
                throwFileError(errno, path_);
        } else if (::renameat2(AT_FDCWD, name_.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0) {
            if (errno == EEXIST)
                throw Error(keyboardFileExistsMessage);
            if (errno != EINVAL && errno != ENOSYS)
                throwFileError(errno, path_);
            // A file system without renameat2: a link fails just as atomically when the
            // name exists; the temporary name is then dropped.
            if (::link(name_.c_str(), target.c_str()) != 0) {
                if (errno == EEXIST)
                    throw Error(keyboardFileExistsMessage);
                throwFileError(errno, path_);
            }
            ::unlink(name_.c_str());
        }
        name_.clear();
        // The new name itself reaches the disk with its folder.
        FileDescriptor folder(::open(parentFolder(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (folder.get() >= 0)
            (void)::fsync(folder.get());
    }

  private:
    std::string path_;
    std::string name_;
    int fd_ = -1;
};

} // namespace

void readKeyboardFile(KeyTable &table, std::string_view bytes)
{
    ByteSource src(bytes);
    readTable(table, src);
}

std::string writeKeyboardFile(KeyTable &table)
{
    std::string all;
    writeTable(table, [&all](std::string &chunk) {
        all += chunk;
        chunk.clear();
    });
    return all;
}

void loadKeyboardFile(KeyTable &table, const std::string &path)
{
    // Non-blocking so that a pipe cannot hang the open; only plain files are read, so
    // that neither a folder nor an endless device such as /dev/zero can be loaded.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.get() < 0)
        throwFileError(errno, path);
    struct stat st {};
    if (::fstat(file.get(), &st) != 0)
        throwFileError(errno, path);
    if (S_ISDIR(st.st_mode))
        throw Error(keyboardFileMissingMessage); // as the window says of a folder
    if (!S_ISREG(st.st_mode))
        throwFileError(EACCES, path);

    ByteSource src(file.get(), path);
    readTable(table, src);
    if (const int err = file.close())
        throwFileError(err, path);
}

void saveKeyboardFile(KeyTable &table, const std::string &path, SaveMode mode)
{
    struct stat st {};
    const bool exists = ::lstat(path.c_str(), &st) == 0;
    // Checked before anything is written, so a refused name cuts nothing in the table;
    // the final move checks again, atomically.
    if (exists && mode == SaveMode::CreateNew)
        throw Error(keyboardFileExistsMessage);

    // Saving over a link saves over the file it points to, and leaves the link a link.
    std::string target = path;
    if (exists && S_ISLNK(st.st_mode)) {
        if (char *resolved = ::realpath(path.c_str(), nullptr)) {
            target = resolved;
            std::free(resolved);
            if (::stat(target.c_str(), &st) != 0)
                throwFileError(errno, path);
        }
    }
    if (exists && S_ISDIR(st.st_mode))
        throwFileError(EISDIR, path);
    const auto writeTo = [&](int fd) {
        writeTable(table, [&](std::string &chunk) {
            writeAll(fd, chunk, path);
            chunk.clear();
        });
    };
    if (exists && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
        // A device or a pipe has no file to swap in: write to it as it is.
        FileDescriptor file(::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NONBLOCK));
        if (file.get() < 0)
            throwFileError(errno, path);
        writeTo(file.get());
        if (const int err = file.close())
            throwFileError(err, path);
        return;
    }

    // Everything goes to a temporary file in the same folder, which takes the name only
    // once it is whole and on the disk: the name holds the old file, the new file, or
    // (for a new name) nothing, never a part.
    TemporaryFile temporary(parentFolder(target), path);
    if (exists && S_ISREG(st.st_mode))
        (void)::fchmod(temporary.fd(), st.st_mode & 07777); // keep who may read the file
    writeTo(temporary.fd());
    temporary.syncAndClose();
    temporary.moveTo(target, mode);
}

bool fileExists(const std::string &path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

} // namespace qirvan
