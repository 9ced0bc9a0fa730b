// UTF-8 both ways: the one encoder of what the suite writes as text (dumps, the terminal, file
// names) and the one decoder of the text it reads (host file names, names shown in messages,
// key scripts, notices, keys typed on a terminal, in the window and on the page).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quillwork {

// Appends the UTF-8 form of a Unicode character.
void append_utf8(std::string& out, char32_t character);

// What begins a text read as UTF-8: a character, or one byte that is not UTF-8.
struct Utf8Unit {
    std::optional<char32_t> character;  // none: the byte is not UTF-8
    std::size_t length = 1;             // the bytes it takes: 1 to 4 for a character, 1 for a byte that is not UTF-8
    bool cut_short = false;             // not UTF-8 only because the text ends: more bytes could still finish it
};

// The unit at the start of `text` (not empty). Only well-formed UTF-8 is read as characters:
// the shortest form of a character from U+0000 to U+10FFFF but the surrogates (U+D800 to
// U+DFFF), all its bytes there. A byte that begins no such sequence is a unit of its own, one
// byte long, and reading goes on at the byte after it: so an overlong form (C0 AE for ".") is
// two bytes that are not UTF-8 and never the character, and a sequence cut short is its lead
// byte and then stray continuation bytes, each on its own.
Utf8Unit first_utf8_unit(std::string_view text);

}  // namespace quillwork
