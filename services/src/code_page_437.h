// Code page 437: the character each code shows, and the way back from Unicode.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace quillwork {

extern const std::array<char32_t, 256> code_page_437;

// The UTF-8 bytes of the character that `code` shows (code 0 shows as a space).
std::string utf8_of_code(std::uint8_t code);

// The code that shows `character`, if code page 437 has it; a space is always code 32.
std::optional<std::uint8_t> code_of_character(char32_t character);

// Turns code page 437 bytes into UTF-8 (for file names and the terminal).
std::string utf8_of_text(std::string_view text);

// The way back, for a file name from the command line: UTF-8 into code page 437 bytes. None
// when the text is not UTF-8 or holds a character that code page 437 lacks.
std::optional<std::string> text_of_utf8(std::string_view utf8);

// How a host file's name (any bytes, mostly UTF-8) is shown inside the machine: each character
// code page 437 has as its code, each one it lacks and each byte that is not UTF-8 as '?'.
std::string text_shown_for_host_name(std::string_view name);

}  // namespace quillwork
