// The one UTF-8 decoder: well-formed characters of one to four bytes, and every kind of byte
// that is not UTF-8 read as a unit of its own, one byte long.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "utf8.h"

namespace quillwork {
namespace {

std::string hex(std::string_view bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out += {' ', digits[b >> 4], digits[b & 15]};
    }
    return out;
}

TEST(Utf8, TheFirstUnitOfATextIsACharacterOrOneByteThatIsNotUtf8) {
    struct Case {
        std::string bytes;
        std::optional<char32_t> character;
        std::size_t length;
        bool cut_short = false;
    };
    const Case cases[] = {
        // Well-formed, at the edges of each length.
        {std::string(1, '\0'), U'\0', 1},
        {"A", U'A', 1},
        {"\x7f", 0x7F, 1},
        {"\xc2\x80", 0x80, 2},
        {"\xc3\xa9" "x", 0xE9, 2},  // only the character's own bytes
        {"\xdf\xbf", 0x7FF, 2},
        {"\xe0\xa0\x80", 0x800, 3},
        {"\xe2\x82\xac", 0x20AC, 3},
        {"\xed\x9f\xbf", 0xD7FF, 3},  // just below the surrogates
        {"\xee\x80\x80", 0xE000, 3},  // just above them
        {"\xef\xbf\xbf", 0xFFFF, 3},
        {"\xf0\x90\x80\x80", 0x10000, 4},
        {"\xf0\x9f\x98\x80", 0x1F600, 4},
        {"\xf4\x8f\xbf\xbf", 0x10FFFF, 4},
        // Overlong forms: never the character they spell.
        {"\xc0\xae", std::nullopt, 1},
        {"\xc1\xbf", std::nullopt, 1},
        {"\xe0\x80\xae", std::nullopt, 1},
        {"\xe0\x9f\xbf", std::nullopt, 1},
        {"\xf0\x80\x80\xae", std::nullopt, 1},
        {"\xf0\x8f\xbf\xbf", std::nullopt, 1},
        // Surrogates, and code points past U+10FFFF.
        {"\xed\xa0\x80", std::nullopt, 1},
        {"\xed\xbf\xbf", std::nullopt, 1},
        {"\xf4\x90\x80\x80", std::nullopt, 1},
        {"\xf5\x80\x80\x80", std::nullopt, 1},
        {"\xf7\xbf\xbf\xbf", std::nullopt, 1},
        {"\xf8\x88\x80\x80\x80", std::nullopt, 1},
        {"\xff", std::nullopt, 1},
        // Cut short by the end of the text: more bytes could still finish it.
        {"\xc3", std::nullopt, 1, true},
        {"\xe0", std::nullopt, 1, true},
        {"\xe2\x82", std::nullopt, 1, true},
        {"\xf0\x9f\x98", std::nullopt, 1, true},
        {"\xf4\x8f", std::nullopt, 1, true},
        // Cut short by another byte, or wrong already at its second byte: nothing can finish it.
        {"\xe2\x82" "x", std::nullopt, 1},
        {"\xc3\x1b", std::nullopt, 1},
        {"\xc3\xc3\xa9", std::nullopt, 1},
        {"\xe0\x80", std::nullopt, 1},
        {"\xed\xa0", std::nullopt, 1},
        {"\xf0\x8f", std::nullopt, 1},
        {"\xf4\x90", std::nullopt, 1},
        // Stray continuation bytes.
        {"\x80", std::nullopt, 1},
        {"\xbf\x80", std::nullopt, 1},
    };
    for (const Case& c : cases) {
        const Utf8Unit unit = first_utf8_unit(c.bytes);
        EXPECT_EQ(unit.character, c.character) << hex(c.bytes);
        EXPECT_EQ(unit.length, c.length) << hex(c.bytes);
        EXPECT_EQ(unit.cut_short, c.cut_short) << hex(c.bytes);
    }
}

TEST(Utf8, ReadingGoesOnAtTheByteAfterOneThatIsNotUtf8) {
    std::string_view text = "a\xc0\xae" "b\xe2\x82" "c\xe2\x82";
    std::string read;
    while (!text.empty()) {
        const Utf8Unit unit = first_utf8_unit(text);
        read += unit.character ? static_cast<char>(*unit.character) : unit.cut_short ? '+' : '?';
        text.remove_prefix(unit.length);
    }
    EXPECT_EQ(read, "a??b??c+?") << "'+': not UTF-8 only because the text ends";
}

TEST(Utf8, EveryCharacterEncodedIsDecodedAgain) {
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c == 0xD800) c = 0xE000;
        std::string bytes;
        append_utf8(bytes, c);
        const Utf8Unit unit = first_utf8_unit(bytes);
        ASSERT_EQ(unit.character, c) << hex(bytes);
        ASSERT_EQ(unit.length, bytes.size()) << hex(bytes);
    }
}

// Over every pair of first bytes and the edges of what may follow: what the decoder reads as a
// character is a character (no surrogate, nothing past U+10FFFF) and its one encoding, so no
// other bytes ever stand for it.
TEST(Utf8, WhatIsReadAsACharacterIsACharacterInItsShortestForm) {
    const std::string tails[] = {"", "\x80", "\xbf", "\x80\x80", "\xbf\xbf", "\x80\xbf", "A", "\xc0"};
    for (int first = 0; first < 256; ++first) {
        for (int second = 0; second < 256; ++second) {
            for (const std::string& tail : tails) {
                const std::string bytes = std::string{static_cast<char>(first), static_cast<char>(second)} + tail;
                const Utf8Unit unit = first_utf8_unit(bytes);
                if (!unit.character) {
                    ASSERT_EQ(unit.length, 1u) << hex(bytes);
                    continue;
                }
                const char32_t c = *unit.character;
                ASSERT_TRUE(c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF)) << hex(bytes);
                std::string encoded;
                append_utf8(encoded, c);
                ASSERT_EQ(encoded, bytes.substr(0, unit.length)) << hex(bytes);
            }
        }
    }
}

}  // namespace
}  // namespace quillwork
