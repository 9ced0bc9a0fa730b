// Names as messages show them: what could drive a terminal or reorder the line escaped, plain
// UTF-8 kept, long names cut in the middle to the bound.
#include "quillwork/shown_name.h"

#include <gtest/gtest.h>

namespace quillwork::testing {
namespace {

TEST(ShownName, CharactersThatDriveOrReorderTheTerminalAreEscaped) {
    const struct {
        std::string name;
        std::string shown;
    } cases[] = {
        {"picture.txt", "picture.txt"},
        {"caf\u00e9 \u65e5\u672c \U0001F600", "caf\u00e9 \u65e5\u672c \U0001F600"},
        {"a\nb\tc\rd", "a\\nb\\tc\\rd"},
        {"\x1b]52;c;SGVsbG8=\x07", "\\x1b]52;c;SGVsbG8=\\x07"},
        {"\x01\x1f\x7f", "\\x01\\x1f\\x7f"},
        {"\x9b" "2J", "\\x9b2J"},                                        // C1 as a byte (not UTF-8)
        {"\u009b2J \u0085 \u0080", "\\u009b2J \\u0085 \\u0080"},          // C1 as characters
        {"\u00a0\u00ff", "\u00a0\u00ff"},                                // the first characters past C1
        {"abc\u202etxt.exe", "abc\\u202etxt.exe"},                       // right-to-left override
        {"\u202a\u202b\u202c\u202d", "\\u202a\\u202b\\u202c\\u202d"},
        {"\u2066\u2067\u2068\u2069", "\\u2066\\u2067\\u2068\\u2069"},
        {"\u200e\u200f\u061c\u2028\u2029", "\\u200e\\u200f\\u061c\\u2028\\u2029"},
        {"\u2065\u206a\u2027", "\u2065\u206a\u2027"},                    // beside the ranges: kept
        {"\xc0\xae" "x", "\\xc0\\xaex"},                                 // an overlong form
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},                             // a surrogate
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},                    // past U+10FFFF
        {"\xe2\x80", "\\xe2\\x80"},                                      // cut short at the end
        {"\xe2\x80" "a", "\\xe2\\x80a"},                                 // cut short before a letter
        {"\xff\xfe", "\\xff\\xfe"},
        {"it's \\x1b", "it's \\x1b"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(shown_name(c.name), c.shown) << c.shown;
}

TEST(ShownName, ALongNameKeepsItsBeginningAndEndWithinTheBound) {
    const std::string folder(300, 'd');
    const std::string shown = shown_name("/" + folder + "/picture.txt");
    EXPECT_EQ(shown.size(), longest_shown_name);
    EXPECT_EQ(shown, "/" + std::string(98, 'd') + "..." + std::string(86, 'd') + "/picture.txt");
    EXPECT_EQ(shown_name(std::string(longest_shown_name, 'n')), std::string(longest_shown_name, 'n')) << "at the bound: whole";

    // Escapes and characters are never split: only whole ones are kept at each end.
    EXPECT_EQ(shown_name("ab\x1b" "cdefghij\x1b", 12), "ab...hij\\x1b");
    EXPECT_EQ(shown_name("\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9", 9), "\u00e9\u00e9\u00e9...\u00e9\u00e9\u00e9");

    // However long and however hostile, one bounded line.
    std::string hostile;
    for (int i = 0; i < 100'000; ++i) hostile += "\x1b\u202e\xff\n";
    const std::string cut = shown_name(hostile);
    EXPECT_LE(cut.size(), longest_shown_name);
    for (const char c : cut) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << static_cast<int>(c);
}

}  // namespace
}  // namespace quillwork::testing
