// SPDX-License-Identifier: GPL-3.0-or-later
#include "Error.h"
#include "KeyboardFile.h"
#include "ProcessCost.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using qirvan::KeyTable;
namespace fs = std::filesystem;

namespace {

// Compared with the whole text of the exception, so a change of wording in the program must be
// made here too.
const std::string badNumber = "Saisie numérique incorrecte";
// The limit is on the product of the two counts, not on either one.
const std::string tooLarge = "Fichier clavier trop grand : plus de 1000000 cases";

// A fresh table of 16 columns and 10 rows. Tests use it both as the table to load into and as the
// reference that shows a refused operation changed nothing.
KeyTable defaultTable()
{
    KeyTable t;
    qirvan::setDefaultLayout(t);
    return t;
}

// Same counts and same cells in the 20 × 20 corner (wider than any table used here).
void expectSameTable(const KeyTable &a, const KeyTable &b, const std::string &why)
{
    // Cells are compared beyond the counts too, as cell() can be read there. This catches a stray
    // write outside a 16 by 10 table, which the counts alone would not show.
    EXPECT_EQ(a.columnCount(), b.columnCount()) << why;
    EXPECT_EQ(a.rowCount(), b.rowCount()) << why;
    for (int c = 0; c < 20; ++c)
        for (int r = 0; r < 20; ++r)
            EXPECT_EQ(a.cell(c, r), b.cell(c, r)) << why << " at " << c << "," << r;
}

// The message of the error that loading the bytes raises, or "" when none.
std::string loadError(KeyTable &table, const std::string &bytes)
{
    // Only qirvan::Error is turned into text. Any other exception goes through and fails the test,
    // so an unexpected kind of error cannot pass for a message.
    try {
        qirvan::readKeyboardFile(table, bytes);
    } catch (const qirvan::Error &e) {
        return e.what();
    }
    return "";
}

// The same as loadError for any callable, used mostly for loads and saves that go through a path.
template <typename F> std::string errorOf(F f)
{
    try {
        f();
    } catch (const qirvan::Error &e) {
        return e.what();
    }
    return "";
}

// A folder of its own for each test, removed with all its content when the object goes, even after
// an ASSERT that returns early.
class TempDir {
  public:
    TempDir()
    {
        // mkdtemp writes the unique name over the six X, so it needs a string it may modify.
        std::string tmpl = (fs::temp_directory_path() / "qirvan-kbd-XXXXXX").string();
        path_ = ::mkdtemp(tmpl.data());
    }
    // Links are removed, not followed, so a test may put links in the folder, even one to itself.
    ~TempDir() { fs::remove_all(path_); }
    std::string file(const std::string &name) const { return (path_ / name).string(); }
    const fs::path &path() const { return path_; }

  private:
    fs::path path_;
};

// Binary mode keeps CR LF and control bytes as given. The temporary stream closes at the end of
// the statement, so the bytes are in the file before the caller goes on, and an existing file is
// replaced.
void writeBytes(const std::string &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Reads the bytes without translation. A file that cannot be opened reads as an empty string, so
// callers compare with content that is not empty.
std::string readBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The listing itself holds a descriptor open and counts it, the same way each time. Only the
// difference between two calls has a meaning.
int openDescriptors()
{
    return static_cast<int>(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator{}));
}

} // namespace

TEST(KeyboardFileWriter, DefaultLayoutIsExactlyThe531BytesUsersExchange)
{
    // Written out by hand from the layout a user sees, column by column; "" is an empty cell.
    const std::vector<std::vector<std::string>> columns = {
        {"a", "A", "b", "B", "c", "C", "d", "D", "e", "E"}, {"ا", "أ", "ب", "ب", "ش", "ش", "د", "ض", "ع", "ع"},
        {"f", "F", "g", "G", "h", "H", "i", "I", "j", "J"}, {"ف", "ف", "ع", "ع", "ه", "ح", "إ", "إ", "ج", "ج"},
        {"k", "K", "l", "L", "m", "M", "n", "N", "o", "O"}, {"ك", "ك", "ل", "ل", "م", "م", "ن", "ن", "أ", "ؤ"},
        {"p", "P", "q", "Q", "r", "R", "s", "S", "t", "T"}, {"ب", "ب", "ق", "ق", "ر", "ر", "س", "ص", "ت", "ط"},
        {"u", "U", "v", "V", "w", "W", "x", "X", "y", "Y"}, {"ى", "ئ", "ف", "ف", "و", "و", "ص", "ص", "ي", "ي"},
        {"z", "Z", "?", ",", ";", "_", "=", "+", "", ""},   {"ز", "ظ", "؟", "،", "؛", "ـ", "\u064B", "\u0651", "", ""},
        {"", "", "", "", "", "", "", "", "", ""},           {"", "", "", "", "", "", "", "", "", ""},
        {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}, {"0", "أ", "ء", "ع", "ح", "خ", "ط", "ح", "ق", "ص"},
    };
    // The format: the column count, the row count, then the cells column by column, each on a line
    // ended by CR LF, empty cells included. That makes 8 bytes of counts, 160 line ends of 2 bytes
    // and 203 bytes of text: 531.
    std::string expected = "16\r\n10\r\n";
    for (const auto &column : columns)
        for (const auto &cell : column)
            expected += cell + "\r\n";

    // Kept as a variable because writing may cut cells in the table it is given; the comparison
    // further down checks that the defaults, one character each at most, come out unchanged.
    KeyTable table = defaultTable();
    const std::string bytes = qirvan::writeKeyboardFile(table);
    ASSERT_EQ(bytes.size(), 531u);
    EXPECT_EQ(bytes, expected);
    // The start again as raw bytes, which do not depend on the encoding of this source: the
    // counts, the five letters of the first column in both cases, then the first three Arabic
    // cells in two bytes each.
    const unsigned char head[] = {0x31, 0x36, 0x0D, 0x0A, 0x31, 0x30, 0x0D, 0x0A, 0x61, 0x0D, 0x0A, 0x41, 0x0D,
                                  0x0A, 0x62, 0x0D, 0x0A, 0x42, 0x0D, 0x0A, 0x63, 0x0D, 0x0A, 0x43, 0x0D, 0x0A,
                                  0x64, 0x0D, 0x0A, 0x44, 0x0D, 0x0A, 0x65, 0x0D, 0x0A, 0x45, 0x0D, 0x0A, 0xD8,
                                  0xA7, 0x0D, 0x0A, 0xD8, 0xA3, 0x0D, 0x0A, 0xD8, 0xA8, 0x0D, 0x0A};
    EXPECT_EQ(bytes.substr(0, sizeof head), std::string(std::begin(head), std::end(head)));
    // The last four bytes, 527 to 530: ص in two bytes and its CR LF. The last cell has a line end
    // too.
    EXPECT_EQ(bytes.substr(527), "\xD8\xB5\r\n");
    expectSameTable(table, defaultTable(), "saving the defaults cuts nothing");

    // The same bytes reach the disk.
    TempDir dir;
    qirvan::saveKeyboardFile(table, dir.file("defaut.clav"));
    EXPECT_EQ(readBytes(dir.file("defaut.clav")), expected);
}

TEST(KeyboardFileWriter, CutsLongCellsInTheTableAndLoadsBackAsSaved)
{
    // The counts give 3 by 4, so the cell set at 5, 5 lies outside, and the cells not set here are
    // written as empty lines.
    KeyTable table;
    table.setColumnCount(3);
    table.setRowCount(4);
    table.setCell(0, 0, u"q");
    table.setCell(1, 0, u"سش");
    // One character means one code point: this one takes two UTF-16 units, and a cut after the
    // first unit would split it. Only the x goes.
    table.setCell(1, 1, u"\U0001F600x"); // a character outside the BMP first: kept whole
    table.setCell(2, 3, u" \tz");
    table.setCell(0, 2, u"\U0001F600"); // exactly one such character: untouched
    table.setCell(5, 5, u"outside");    // outside the counts: neither cut nor written

    TempDir dir;
    const std::string path = dir.file("perso.clav");
    qirvan::saveKeyboardFile(table, path);

    // The cut is made in the table, not just in the bytes written: after a save, the table holds
    // what a load of the file would give.
    EXPECT_EQ(table.cell(1, 0), u"س");
    EXPECT_EQ(table.cell(1, 1), u"\U0001F600");
    EXPECT_EQ(table.cell(2, 3), u" ");
    EXPECT_EQ(table.cell(0, 2), u"\U0001F600");
    EXPECT_EQ(table.cell(5, 5), u"outside");
    // One column to a row of this literal: q, empty, the emoji, empty; then س, the emoji and two
    // empty cells; then three empty cells and a single space.
    EXPECT_EQ(readBytes(path), "3\r\n4\r\nq\r\n\r\n\xF0\x9F\x98\x80\r\n\r\n"
                               "\xD8\xB3\r\n\xF0\x9F\x98\x80\r\n\r\n\r\n"
                               "\r\n\r\n\r\n \r\n");

    // Loading into the default layout, not an empty table, makes it visible which cells the load
    // writes and which it leaves.
    KeyTable loaded = defaultTable();
    loaded.setCell(5, 5, u"keep");
    qirvan::loadKeyboardFile(loaded, path);
    EXPECT_EQ(loaded.columnCount(), 3);
    EXPECT_EQ(loaded.rowCount(), 4);
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_EQ(loaded.cell(c, r), table.cell(c, r)) << c << "," << r;
    EXPECT_EQ(loaded.cell(5, 5), u"keep") << "cells outside the counts are not touched";
    // Row 4 is the first one past the four rows loaded, so the default c is still there.
    EXPECT_EQ(loaded.cell(0, 4), u"c");
}

TEST(KeyboardFileWriter, UnpairedSurrogateIsWrittenAsReplacementCharacter)
{
    KeyTable table;
    table.setColumnCount(1);
    table.setRowCount(2);
    // A low half alone counts as one character: the a after it is cut, and the half, which has no
    // UTF-8 form, is written as the three bytes of U+FFFD.
    table.setCell(0, 0, std::u16string(1, char16_t(0xDC00)) + u"a");
    table.setCell(0, 1, std::u16string(1, char16_t(0xD83D)) + u"a"); // high half without its low half
    EXPECT_EQ(qirvan::writeKeyboardFile(table), "1\r\n2\r\n\xEF\xBF\xBD\r\n\xEF\xBF\xBD\r\n");
}

// One count line and the number it must read as. Zero can stand for a refusal because no accepted
// line gives it: "0" and negative numbers read as 1.
struct CountCase {
    const char *line;
    int count; // 0: the line is refused
};

// Carries the parameter only; each case of the list below runs as a test of its own.
class CountLine : public ::testing::TestWithParam<CountCase> {};

TEST_P(CountLine, ReadsAsTheIntegerRuleSays)
{
    const CountCase &c = GetParam();
    const KeyTable before = defaultTable();

    // As the column count: a refusal leaves the table as it was.
    KeyTable table = defaultTable();
    // The line stands first, then a row count of 1 and a single cell line. For a count of 16, the
    // other fifteen cells are past the end of the file and read empty.
    const std::string err = loadError(table, std::string(c.line) + "\r\n1\r\nx\r\n");
    if (c.count == 0) {
        EXPECT_EQ(err, badNumber);
        expectSameTable(table, before, "a bad first count changes nothing");
    } else {
        EXPECT_EQ(err, "");
        EXPECT_EQ(table.columnCount(), c.count);
        EXPECT_EQ(table.rowCount(), 1);
        EXPECT_EQ(table.cell(0, 0), u"x") << "the cell lines start on the line after the count";
    }

    // As the row count: a refusal keeps the first count, and nothing else changes.
    KeyTable second = defaultTable();
    // The same line now comes second, after a valid column count of 1.
    const std::string err2 = loadError(second, std::string("1\r\n") + c.line + "\r\nx\r\n");
    if (c.count == 0) {
        EXPECT_EQ(err2, badNumber);
        // The first count is applied before the second is read, so this refusal leaves 1 column,
        // while the 10 rows and the cells stay those of the default layout.
        EXPECT_EQ(second.columnCount(), 1);
        EXPECT_EQ(second.rowCount(), 10);
        EXPECT_EQ(second.cell(0, 0), u"a");
    } else {
        EXPECT_EQ(err2, "");
        EXPECT_EQ(second.rowCount(), c.count);
        EXPECT_EQ(second.cell(0, 0), u"x");
    }
}

// A sign, then decimal digits, or hexadecimal ones after $, x or 0x; a blank or control character
// ends the number, and any other character refuses the line. Hexadecimal covers 32 bits, so
// $FFFFFFFF is -1 and gives 1, while $100000000 is refused. Decimal must fit a signed 32-bit
// integer: -2147483648 passes and gives 1, 2147483648 does not.
INSTANTIATE_TEST_SUITE_P(
    KeyboardFileReader, CountLine,
    ::testing::Values(CountCase{"  16 colonnes", 16}, CountCase{"+16", 16}, CountCase{"$10", 16}, CountCase{"x10", 16},
                      CountCase{"X10", 16}, CountCase{"0x10", 16}, CountCase{"0X10", 16}, CountCase{"0016", 16},
                      CountCase{"\t16\t", 16}, CountCase{"16\x01z", 16},
                      CountCase{"$0000000010", 16}, // eight significant digits at most
                      CountCase{"$ff", 255}, CountCase{"0", 1}, CountCase{"-3", 1}, CountCase{"-2147483648", 1},
                      CountCase{"$FFFFFFFF", 1}, CountCase{"-$10", 1}, CountCase{"-0x80000000", 1},
                      // only the first 32 bytes form the token; the rest of the line goes
                      CountCase{"00000000000000000000000000000000016", 1}, CountCase{"16colonnes", 0},
                      CountCase{"seize", 0}, CountCase{"2147483648", 0}, CountCase{"0x", 0}, CountCase{"+", 0},
                      CountCase{"-", 0}, CountCase{"$", 0}, CountCase{"$100000000", 0}, CountCase{"$1G", 0},
                      CountCase{"--16", 0}, CountCase{"+-1", 0}, CountCase{"0x-1", 0}, CountCase{"1e3", 0},
                      CountCase{"16,5", 0}, CountCase{"-2147483649", 0}));

// The number of expected cells is also the row count written in the file. A case that expects more
// cells than its body has lines therefore tests the missing ones.
struct LinesCase {
    const char *name;
    std::string body; // after the counts "1" and the number of expected cells
    std::vector<std::u16string> cells;
};

TEST(KeyboardFileReader, CellLinesFollowTheLineRule)
{
    // Where a letter that is also a hexadecimal digit follows \x1A, the literal is split in two,
    // or the letter would be read as part of the escape.
    const std::vector<LinesCase> cases = {
        {"CR LF", "a\r\nb\r\n", {u"a", u"b"}},
        {"LF alone", "a\nb\n", {u"a", u"b"}},
        {"a CR inside a line is dropped", "a\rb\r\nc\r\r\n", {u"ab", u"c"}},
        {"tabs and spaces stay", " \tx \r\n\t\r\n", {u" \tx ", u"\t"}},
        {"a line of several characters loads whole", "سشص\r\nab\r\n", {u"سشص", u"ab"}},
        {"the end of the file ends the last line", "a\r\nb", {u"a", u"b"}},
        {"missing lines read empty", "a\r\n", {u"a", u"", u""}},
        {"nothing after the cells is read", "a\r\nb\r\nc\r\nd", {u"a", u"b"}},
        {"Ctrl-Z ends the file",
         "a\r\n\x1A"
         "b\r\nc\r\n",
         {u"a", u"", u""}},
        {"Ctrl-Z inside a line",
         "ab\x1A"
         "cd\r\ne\r\n",
         {u"ab", u""}},
        {"UTF-8 outside the BMP", "\xF0\x9F\x98\x80\r\n", {u"\U0001F600"}},
        {"a replacement character written as such", "\xEF\xBF\xBD\r\n", {u"\uFFFD"}},
    };
    for (const LinesCase &c : cases) {
        KeyTable table;
        // Five rows are filled although no case has more than three cells, so there is an old cell
        // just past the counts, which the load must leave.
        for (int r = 0; r < 5; ++r)
            table.setCell(0, r, u"old");
        const std::string bytes = "1\r\n" + std::to_string(c.cells.size()) + "\r\n" + c.body;
        EXPECT_EQ(loadError(table, bytes), "") << c.name;
        for (size_t r = 0; r < c.cells.size(); ++r)
            EXPECT_EQ(table.cell(0, static_cast<int>(r)), c.cells[r]) << c.name << ", row " << r;
        // The first row past the count keeps its old text, even when the body holds further lines,
        // as in the case with c and d.
        EXPECT_EQ(table.cell(0, static_cast<int>(c.cells.size())), u"old") << c.name << ": outside the counts";
    }
}

TEST(KeyboardFileReader, OneByteOrderMarkAtTheStartIsSkipped)
{
    const std::string bom = "\xEF\xBB\xBF";
    // For a refused file, firstCell is the a of the default layout, still in place because no cell
    // was written.
    struct BomCase {
        const char *name;
        std::string bytes;
        std::string error;
        std::u16string firstCell;
    };
    // The mark is skipped at the very start only. Anywhere else its bytes are ordinary text:
    // before a number they make it a bad one, in a cell they load as U+FEFF.
    const std::vector<BomCase> cases = {
        {"Notepad's file", bom + "2\r\n1\r\nx\r\ny\r\n", "", u"x"},
        {"a mark alone reads as an empty file", bom, "", u""},
        {"only one mark is skipped", bom + bom + "2\r\n1\r\nx\r\n", badNumber, u"a"},
        {"a mark before the second count is no start", "2\r\n" + bom + "1\r\nx\r\n", badNumber, u"a"},
        {"half a mark",
         "\xEF\xBB"
         "2\r\n1\r\nx\r\n",
         badNumber, u"a"},
        {"a mark in a cell stays in the cell", "1\r\n1\r\n" + bom + "x\r\n", "", u"\uFEFFx"},
    };
    TempDir dir;
    for (const BomCase &c : cases) {
        // From memory and from a file: the file is read through its own buffer.
        writeBytes(dir.file("bom.clav"), c.bytes);
        KeyTable fromMemory = defaultTable(), fromFile = defaultTable();
        EXPECT_EQ(loadError(fromMemory, c.bytes), c.error) << c.name;
        EXPECT_EQ(errorOf([&] { qirvan::loadKeyboardFile(fromFile, dir.file("bom.clav")); }), c.error) << c.name;
        EXPECT_EQ(fromMemory.cell(0, 0), c.firstCell) << c.name;
        // Both ways must end in the same table, also after a refusal, where the counts read before
        // the bad line may already have changed.
        expectSameTable(fromFile, fromMemory, c.name);
    }
}

TEST(KeyboardFileReader, CountsSkipBlankLinesAndTheRestOfTheirLine)
{
    KeyTable table = defaultTable();
    // Blank lines before each count are passed over and the words after the number dropped, which
    // gives 2 columns and 1 row. The next two lines, x and y, are then the first row of each
    // column.
    ASSERT_EQ(loadError(table, "\r\n\r\n  2 colonnes\r\n\n \n1 ligne\r\nx\r\ny\r\n"), "");
    EXPECT_EQ(table.columnCount(), 2);
    EXPECT_EQ(table.rowCount(), 1);
    EXPECT_EQ(table.cell(0, 0), u"x");
    EXPECT_EQ(table.cell(1, 0), u"y");
    // With one row loaded, row 1 of the first column is outside the counts.
    EXPECT_EQ(table.cell(0, 1), u"A") << "cells outside the counts keep their text";
    EXPECT_EQ(table.cell(15, 9), u"ص");
}

TEST(KeyboardFileReader, EmptyFileGivesOneEmptyCell)
{
    // No number is found before the end, and both counts come out as 1. In the last case Ctrl-Z
    // comes before the 16, which is therefore never read; the literal is split so that the escape
    // does not take in the digits.
    for (const std::string bytes : {"", "\r\n \r\n",
                                    "\x1A"
                                    "16\r\n"}) {
        KeyTable table = defaultTable();
        ASSERT_EQ(loadError(table, bytes), "");
        EXPECT_EQ(table.columnCount(), 1);
        EXPECT_EQ(table.rowCount(), 1);
        EXPECT_EQ(table.cell(0, 0), u"");
        EXPECT_EQ(table.cell(0, 1), u"A") << "every other cell keeps its text";
    }
}

TEST(KeyboardFileReader, RefusesHugeCountsBeforeTouchingTheTable)
{
    // The products: 1000001, 1001000, one that needs more than 32 bits, and 1 times 2000000, as -5
    // reads as 1. In the last, the first count is already too large, so that error comes before
    // the bad second number is looked at.
    for (const std::string counts : {"1000001\r\n1\r\n", "1000\r\n1001\r\n", "2147483647\r\n2147483647\r\n",
                                     "-5\r\n2000000\r\n", "$7FFFFFFF\r\nseize\r\n"}) {
        KeyTable table = defaultTable();
        EXPECT_EQ(loadError(table, counts + "x\r\n"), tooLarge) << counts;
        // Unlike a bad second number, which leaves the first count applied, a refusal for size
        // leaves both counts as they were.
        expectSameTable(table, defaultTable(), counts);
    }
    // The bound itself is allowed: a million empty cells, no error.
    KeyTable table = defaultTable();
    // 1000 times 1000 is exactly the limit, and the file holds no cell line at all.
    EXPECT_EQ(loadError(table, "1000\r\n1000\r\n"), "");
    EXPECT_EQ(table.columnCount(), 1000);
    EXPECT_EQ(table.rowCount(), 1000);
    EXPECT_EQ(table.cell(1, 0), u"") << "rows beyond the file's end read empty";
}

// A cell that is not UTF-8 would be typed as U+FFFD: the file is refused, naming the line,
// and the table keeps every cell, even those read before.
TEST(KeyboardFileReader, RefusesACellThatIsNotUtf8AndKeepsTheTable)
{
    // Only the second cell is bad. The x before it is valid, so a reader that stored cells as it
    // went would leave it in the table.
    struct Case {
        const char *name;
        std::string secondCell;
    };
    const Case cases[] = {
        {"a stray byte", "\xFFz"},
        {"a lead byte without its follower", "\xC3("},
        {"a cut sequence at the end of the file", "\xF0\x9F\x98"},
        {"an overlong form", "\xC0\xAF"},
        {"a surrogate", "\xED\xA0\x80"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80"},
    };
    TempDir dir;
    for (const Case &c : cases) {
        const std::string bytes = "\r\n1\r\n2\r\nx\r\n" + c.secondCell;
        writeBytes(dir.file("bad.clav"), bytes);
        KeyTable fromMemory = defaultTable(), fromFile = defaultTable();
        EXPECT_EQ(loadError(fromMemory, bytes), "Fichier clavier refusé : la ligne 5 n'est pas du texte UTF-8 valide")
            << c.name;
        EXPECT_EQ(errorOf([&] { qirvan::loadKeyboardFile(fromFile, dir.file("bad.clav")); }),
                  "Fichier clavier refusé : la ligne 5 n'est pas du texte UTF-8 valide")
            << c.name;
        expectSameTable(fromMemory, defaultTable(), c.name);
        // Here the counts are kept as well, although both were read and valid before the bad cell
        // was met.
        expectSameTable(fromFile, defaultTable(), c.name);
    }
}

// A real keyboard file is a few kilobytes. One above 1 MB (a cell of 200 MB) is refused at
// once, before any of it is read, and the table stays as it was.
TEST(KeyboardFileReader, RefusesAFileAboveOneMegabyteAtOnce)
{
    TempDir dir;
    const std::string big = dir.file("big.clav");
    writeBytes(big, "1\r\n1\r\n");
    // Extending the file leaves a hole that reads as zeros; its size alone must be enough to
    // refuse it.
    fs::resize_file(big, 200u * 1024 * 1024); // sparse: no disk used
    KeyTable table = defaultTable();
    // Taken just before the load, as the check is on the difference: fewer than 4096 bytes may be
    // read while a file of 200 MB is refused.
    const std::uint64_t before = bytesRead();
    EXPECT_EQ(errorOf([&] { qirvan::loadKeyboardFile(table, big); }), qirvan::keyboardFileTooBigMessage);
    EXPECT_LT(bytesRead() - before, 4096u) << "the file was read";
    expectSameTable(table, defaultTable(), "too big");

    // The bound itself is allowed.
    std::string justFits = "1\r\n1\r\n";
    // The counts take 6 bytes, so the letters fill the rest up to the limit exactly. There is no
    // line end: the end of the file closes the cell.
    justFits += std::string(qirvan::maxKeyboardFileBytes - justFits.size(), 'a');
    writeBytes(big, justFits);
    EXPECT_EQ(errorOf([&] { qirvan::loadKeyboardFile(table, big); }), "");
    // The whole cell is loaded, since cells are cut to one character on saving, not on loading.
    EXPECT_EQ(table.cell(0, 0).size(), qirvan::maxKeyboardFileBytes - 6);
    // One byte more is refused, which places the limit exactly.
    writeBytes(big, justFits + "a");
    EXPECT_EQ(errorOf([&] { qirvan::loadKeyboardFile(table, big); }), qirvan::keyboardFileTooBigMessage);
}

TEST(KeyboardFileErrors, OperatingSystemErrorsGiveTheirMessageAndChangeNothing)
{
    TempDir dir;
    // Counted before the first attempt and compared after the last, so a descriptor left open by a
    // single refusal shows.
    const int descriptorsBefore = openDescriptors();
    writeBytes(dir.file("a-file"), "x");
    fs::create_directory(dir.path() / "folder");
    // A link whose target is its own name, so following it never ends.
    fs::create_symlink("loop", dir.path() / "loop");
    // Opening a pipe to read normally waits for a writer, and none ever comes here: a load that
    // did so would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(dir.file("pipe").c_str(), 0600), 0);

    // The attempt to make, load or save, and the message it must end with.
    struct FileCase {
        const char *name;
        std::string path;
        bool save;
        std::string message; // a message ending in "- " is a prefix
    };
    const std::vector<FileCase> cases = {
        {"missing file", dir.file("absent.clav"), false, "Impossible de trouver le fichier spécifié"},
        {"missing folder, reading", dir.file("absent/x.clav"), false, "Nom de fichier incorrect - "},
        {"missing folder, writing", dir.file("absent/x.clav"), true, "Nom de fichier incorrect - "},
        {"a file used as a folder", dir.file("a-file/x.clav"), false,
         "Nom de fichier incorrect - « " + dir.file("a-file") + " » n'est pas un dossier"},
        // Neither a folder nor a device is a keyboard file, and the message says which it is.
        {"a folder read as a file", dir.file("folder"), false,
         "« " + dir.file("folder") + " » est un dossier, pas un fichier"},
        {"a folder written as a file", dir.file("folder"), true,
         "« " + dir.file("folder") + " » est un dossier, pas un fichier"},
        {"an endless device", "/dev/zero", false, "« /dev/zero » est un périphérique, pas un fichier"},
        {"a device written to", "/dev/full", true, "« /dev/full » est un périphérique, pas un fichier"},
        {"a pipe, never waited for", dir.file("pipe"), false,
         "« " + dir.file("pipe") + " » est un tube, pas un fichier"},
        {"a pipe written to", dir.file("pipe"), true, "« " + dir.file("pipe") + " » est un tube, pas un fichier"},
        {"a link loop", dir.file("loop"), false,
         "Nom de fichier incorrect - « " + dir.file("loop") + " » est une boucle de liens symboliques"},
    };
    for (const FileCase &c : cases) {
        KeyTable table = defaultTable();
        const std::string err = errorOf([&] {
            if (c.save)
                qirvan::saveKeyboardFile(table, c.path);
            else
                qirvan::loadKeyboardFile(table, c.path);
        });
        // These messages go on with text that is not fixed here, so only their start is compared;
        // the others must match to the last character.
        if (c.message.ends_with("- "))
            EXPECT_TRUE(err.starts_with(c.message)) << c.name << ": " << err;
        else
            EXPECT_EQ(err, c.message) << c.name;
        // Checked after saves as well: a save that fails must not have touched the table.
        expectSameTable(table, defaultTable(), c.name);
    }
    // Saving into a missing folder must not create that folder.
    EXPECT_FALSE(fs::exists(dir.path() / "absent"));
    EXPECT_EQ(openDescriptors(), descriptorsBefore) << "a file left open";
}

TEST(KeyboardFileErrors, AccessDenied)
{
    KeyTable table = defaultTable();
    // Nobody may create files in /sys, not even root.
    EXPECT_EQ(errorOf([&] { qirvan::saveKeyboardFile(table, "/sys/qirvan.clav"); }), "Accès au fichier refusé");
    // Permission bits do not stop root, so the load below would succeed. The check on /sys comes
    // first because it holds for every user.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    TempDir dir;
    writeBytes(dir.file("locked.clav"), "2\r\n2\r\n");
    // Without any permission the file can still be removed by TempDir, as removal depends on the
    // folder's permissions.
    fs::permissions(dir.path() / "locked.clav", fs::perms::none);
    EXPECT_EQ(errorOf([&] { qirvan::loadKeyboardFile(table, dir.file("locked.clav")); }), "Accès au fichier refusé");
    expectSameTable(table, defaultTable(), "access denied");
}

TEST(KeyboardFileErrors, TooManyOpenFiles)
{
    TempDir dir;
    writeBytes(dir.file("k.clav"), "2\r\n2\r\n");
    // One refusal first, with descriptors to spare: a sanitizer reads its own files the
    // first time it checks an exception's type, and could not once every descriptor is taken.
    KeyTable warmUp = defaultTable();
    ASSERT_FALSE(errorOf([&] { qirvan::loadKeyboardFile(warmUp, dir.file("absent.clav")); }).empty());
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit low = saved;
    // Only the soft limit is lowered. The hard one stays, so the process may raise the soft limit
    // again at the end; 64 keeps the filling short.
    low.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    std::vector<int> fillers;
    // Copies descriptor 0 until the system refuses, which leaves none free for the load and the
    // save. The copies are kept in order to close them afterwards.
    for (int fd; (fd = ::dup(0)) >= 0;)
        fillers.push_back(fd);

    KeyTable table = defaultTable();
    // Both messages are kept as strings and checked only once descriptors are free again, since
    // reporting a failure may itself need to open files.
    const std::string loadErr = errorOf([&] { qirvan::loadKeyboardFile(table, dir.file("k.clav")); });
    const std::string saveErr = errorOf([&] { qirvan::saveKeyboardFile(table, dir.file("new.clav")); });

    // The copies are closed and the old limit put back before any check, so that a failure here
    // does not spoil the tests that follow.
    for (int fd : fillers)
        ::close(fd);
    ::setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_EQ(loadErr, "Trop de fichiers ouverts");
    EXPECT_EQ(saveErr, "Trop de fichiers ouverts");
    expectSameTable(table, defaultTable(), "too many open files");
}

TEST(KeyboardFileErrors, CreateNewNeverOverwrites)
{
    TempDir dir;
    writeBytes(dir.file("mine.clav"), "precious");
    KeyTable table = defaultTable();
    // Two characters in one cell, which a save would cut to one. It shows whether the refusal
    // comes before the table is touched.
    table.setCell(1, 0, u"سش");
    EXPECT_EQ(errorOf([&] { qirvan::saveKeyboardFile(table, dir.file("mine.clav"), qirvan::SaveMode::CreateNew); }),
              qirvan::keyboardFileExistsMessage);
    EXPECT_EQ(readBytes(dir.file("mine.clav")), "precious");
    EXPECT_EQ(table.cell(1, 0), u"سش") << "a refused name cuts nothing";

    qirvan::saveKeyboardFile(table, dir.file("new"), qirvan::SaveMode::CreateNew);
    // Still 531 bytes: the cell is now cut to س, which takes two bytes like the ا it replaced.
    EXPECT_EQ(readBytes(dir.file("new")).size(), 531u) << "the name is taken as given, no extension added";

    EXPECT_TRUE(qirvan::fileExists(dir.file("mine.clav")));
    EXPECT_FALSE(qirvan::fileExists(dir.path().string())) << "a folder is no file";
    EXPECT_FALSE(qirvan::fileExists(dir.file("absent")));
}

namespace {

// A 16 KiB file system of its own, mounted in a mount namespace of this test process
// only, so a save can really run out of room. Needs root (or CAP_SYS_ADMIN).
class SmallDisk {
  public:
    // Makes the folder and mounts the small file system on it. When a step fails, problem_ says
    // why and the caller is expected to skip its test, as most users may not mount.
    SmallDisk()
    {
        std::string tmpl = (fs::temp_directory_path() / "qirvan-disk-XXXXXX").string();
        // Leaving here keeps path_ empty, which tells the destructor that there is no folder to
        // remove.
        if (::mkdtemp(tmpl.data()) == nullptr) {
            problem_ = "mkdtemp failed";
            return;
        }
        path_ = tmpl;
        // The order matters: first a mount namespace of its own, then every mount made private so
        // that nothing spreads to the rest of the system, and only then the new file system. The
        // || stops at the first failure, so errno is that of the failing call.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", path_.c_str(), "tmpfs", 0, "size=16k") != 0)
            problem_ = std::string("cannot mount a small file system here: ") + std::strerror(errno);
        else
            mounted_ = true;
    }
    // Unmounts before removing the folder, which cannot be removed while it is a mount point.
    // MNT_DETACH takes the file system away even if something still uses it. The process stays in
    // its own mount namespace.
    ~SmallDisk()
    {
        if (mounted_)
            ::umount2(path_.c_str(), MNT_DETACH);
        if (!path_.empty())
            ::rmdir(path_.c_str());
    }
    const std::string &problem() const { return problem_; }
    std::string file(const std::string &name) const { return (path_ / name).string(); }
    // The names come in no set order, which does not matter to callers that expect none or one.
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const auto &entry : fs::directory_iterator(path_))
            out.push_back(entry.path().filename().string());
        return out;
    }

  private:
    fs::path path_;
    std::string problem_;
    // True only when all three system calls succeeded, so the destructor never unmounts something
    // that was not mounted here.
    bool mounted_ = false;
};

// Far more than 16 KiB: a million cells of one Arabic letter, about 4 MB.
KeyTable hugeTable()
{
    // 1000 by 1000 is the largest table a load accepts. Each cell takes two bytes for the letter
    // and two for its line end, hence the 4 MB.
    KeyTable t;
    t.setColumnCount(1000);
    t.setRowCount(1000);
    for (int c = 0; c < 1000; ++c)
        for (int r = 0; r < 1000; ++r)
            t.setCell(c, r, u"\u0628");
    return t;
}

} // namespace

TEST(KeyboardFileSave, FullDiskKeepsTheNameAsItWas)
{
    SmallDisk disk;
    // The skip leaves the test before the big table is built.
    if (!disk.problem().empty())
        GTEST_SKIP() << disk.problem();
    KeyTable huge = hugeTable();
    KeyTable table = defaultTable();
    // The 531 bytes expected in the file later on; they fit easily in 16 KiB.
    const std::string defaults = qirvan::writeKeyboardFile(table);

    // A new name: the message says the disk is full, and no file, whole or cut, stays.
    for (const auto mode : {qirvan::SaveMode::Replace, qirvan::SaveMode::CreateNew}) {
        EXPECT_EQ(errorOf([&] { qirvan::saveKeyboardFile(huge, disk.file("grand.clav"), mode); }),
                  qirvan::keyboardFileDiskFullMessage);
        // Checked after each mode, so the second one also starts on an empty disk.
        EXPECT_EQ(disk.names(), std::vector<std::string>{}) << "neither the name nor a temporary file is left";
    }

    // The name is still free: a save that fits takes it.
    qirvan::saveKeyboardFile(table, disk.file("grand.clav"), qirvan::SaveMode::CreateNew);
    EXPECT_EQ(readBytes(disk.file("grand.clav")), defaults);

    // Over an existing file: a save that does not fit leaves the old file whole.
    EXPECT_EQ(errorOf([&] { qirvan::saveKeyboardFile(huge, disk.file("grand.clav")); }),
              qirvan::keyboardFileDiskFullMessage);
    // The old content survives because the new bytes do not take its place until they are all
    // written; the listing then shows that no partial file stays beside it.
    EXPECT_EQ(readBytes(disk.file("grand.clav")), defaults);
    EXPECT_EQ(disk.names(), std::vector<std::string>{"grand.clav"});

    // And the existing name is still refused for a new file, before anything is written.
    EXPECT_EQ(errorOf([&] { qirvan::saveKeyboardFile(huge, disk.file("grand.clav"), qirvan::SaveMode::CreateNew); }),
              qirvan::keyboardFileExistsMessage);
    EXPECT_EQ(readBytes(disk.file("grand.clav")), defaults);
    // The error for the existing name comes although the table could not have fitted either, so
    // the name is checked first.
    EXPECT_EQ(disk.names(), std::vector<std::string>{"grand.clav"});
}

TEST(KeyboardFileSave, ReplacingKeepsTheFileModeAndFollowsLinks)
{
    TempDir dir;
    KeyTable table = defaultTable();
    writeBytes(dir.file("real.clav"), "old");
    // Readable and writable by the owner alone, a mode that a newly created file would not
    // normally get, so a mode that is not carried over shows.
    fs::permissions(dir.path() / "real.clav", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink("real.clav", dir.path() / "link.clav");

    // Saved through the link and in the default mode, which replaces an existing file. The new
    // content must go to the link's target.
    qirvan::saveKeyboardFile(table, dir.file("link.clav"));

    EXPECT_TRUE(fs::is_symlink(dir.path() / "link.clav")) << "the link stays a link";
    EXPECT_EQ(readBytes(dir.file("real.clav")).size(), 531u);
    EXPECT_EQ(fs::status(dir.path() / "real.clav").permissions(), fs::perms::owner_read | fs::perms::owner_write);
    // The two entries are the link and the real file.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator{}), 2)
        << "no temporary file left";
}
