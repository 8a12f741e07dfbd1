/*
 * Checks how raw bytes become text: strict UTF-8 validation, the fallback to Latin-1, and the
 * splitting of a stream into lines. The splitter takes pieces of any size, reports each line with
 * a flag telling whether it was cut, and needs a closing Finish call. Reading a file gives lines
 * through the same kind of callback.
 */
#include "platform/TextDecoding.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Lines = std::vector<std::pair<std::string, bool>>;

// Each string is added separately, so the borders between them stand for the borders between
// reads.
Lines Split(const std::vector<std::string>& pieces, size_t maxLength = 100)
{
    Lines lines;
    TextLineSplitter splitter(maxLength, [&lines](const std::string& line, bool cut) {
        lines.emplace_back(line, cut);
    });
    for (const std::string& piece : pieces)
        splitter.Add(piece.data(), piece.size());
    // Delivers a last line that has no line end, such as the "c" in "a\nb\n\nc".
    splitter.Finish();
    return lines;
}

} // namespace

TEST(TextDecoding, OnlyWellFormedUtf8IsUtf8)
{
    struct Case {
        // Held as std::string because a byte sequence may contain a zero; the row with an explicit
        // length of 3 keeps the 'b' behind it.
        std::string bytes;
        bool valid;
    } cases[] = {
        {"", true},
        {"plain", true},
        {"caf\xC3\xA9", true},
        {"\xE2\x82\xAC", true},
        {"\xF0\x9F\x93\xB7", true},
        {"\xF4\x8F\xBF\xBF", true},          // U+10FFFF
        {"\xF4\x90\x80\x80", false},         // beyond U+10FFFF
        {"\xF5\x80\x80\x80", false},
        {"caf\xE9", false},                  // Latin-1
        {"\xC0\xAF", false},                 // overlong
        {"\xE0\x80\xAF", false},             // overlong
        {"\xF0\x8F\xBF\xBF", false},         // overlong
        {"\xED\xA0\x80", false},             // surrogate
        {"\xC3", false},                     // cut short
        {"\xE2\x82", false},
        {"\x80", false},
        {std::string("a\0b", 3), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsStrictUtf8(c.bytes.data(), c.bytes.size()), c.valid) << c.bytes;
    EXPECT_EQ(DecodeUtf8OrLatin1("caf\xC3\xA9", 5), wxString::FromUTF8("café"));
    // One invalid sequence sends the text to Latin-1, where the byte E9 is "é".
    EXPECT_EQ(DecodeUtf8OrLatin1("caf\xE9", 4), wxString::FromUTF8("café"));
    EXPECT_EQ(DecodeUtf8OrLatin1("\xF4\x90\x80\x80", 4), wxString("\xF4\x90\x80\x80", wxConvISO8859_1));
}

TEST(TextDecoding, LinesEndAtAnyLineEndWhereverThePiecesBreak)
{
    const Lines expected = {{"a", false}, {"b", false}, {"", false}, {"c", false}};
    EXPECT_EQ(Split({"a\nb\n\nc"}), expected);
    EXPECT_EQ(Split({"a\r\nb\r\n\r\nc\r\n"}), expected);
    // A "\r" at the end of one piece and the "\n" that opens the next are a single line end, so
    // the splitter has to remember the "\r" between calls.
    EXPECT_EQ(Split({"a\r", "\nb\r", "\r\nc\n"}), expected);
    EXPECT_EQ(Split({"a\rb\r\rc"}), expected);
    EXPECT_EQ(Split({"\xEF\xBB", "\xBF" "a\nb\n\nc"}), expected);
    // Only a mark at the very start is dropped; an unfinished one is text.
    EXPECT_EQ(Split({"\xEF\xBB"}), (Lines{{"\xEF\xBB", false}}));
    EXPECT_EQ(Split({"\xEFx"}), (Lines{{"\xEFx", false}}));
    EXPECT_EQ(Split({"a\n\xEF\xBB\xBF"}), (Lines{{"a", false}, {"\xEF\xBB\xBF", false}}));
    EXPECT_EQ(Split({""}), Lines{});
    // In this order the two characters are separate line ends and give two empty lines.
    EXPECT_EQ(Split({"\n\r"}), (Lines{{"", false}, {"", false}}));
}

TEST(TextDecoding, ALongLineIsCutAndTold)
{
    EXPECT_EQ(Split({"abcdef\nxy"}, 4), (Lines{{"abcd", true}, {"xy", false}}));
    // A line of exactly the maximum length is whole; the flag is set only when something was
    // dropped.
    EXPECT_EQ(Split({"abcd\n"}, 4), (Lines{{"abcd", false}}));

    TempDir dir;
    // A line of 100 MiB yields its first 1024 bytes once, and the rest is skipped up to the line
    // feed, so "end" still arrives as its own line.
    ASSERT_TRUE(WriteTextFile(dir / "big", std::string(100 * 1024 * 1024, 'x') + "\nend"));
    Lines lines;
    ASSERT_TRUE(ReadTextFileLines(dir / "big", 1024, [&lines](const std::string& line, bool cut) {
        lines.emplace_back(line, cut);
    }));
    EXPECT_EQ(lines, (Lines{{std::string(1024, 'x'), true}, {"end", false}}));
    EXPECT_FALSE(ReadTextFileLines(dir / "missing", 1024, [](const std::string&, bool) {}));
    EXPECT_FALSE(ReadTextFileLines(dir.Path(), 1024, [](const std::string&, bool) {}));
}
