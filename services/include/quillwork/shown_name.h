// Names and paths as messages show them. A file's name, an argument or the working directory
// may hold anything but NUL: bytes that drive a terminal (ESC, CSI as byte 0x9B or as the
// character U+009B, line ends), characters that reorder the text after them (U+202E), bytes that
// are not UTF-8. Every message about a name shows it through shown_name, so that what reaches a
// terminal is one line of plain characters, however the name was made.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillwork {

// The most characters shown_name gives: a longer name keeps its beginning and its end, where a
// path's file name is, around "...".
inline constexpr std::size_t longest_shown_name = 200;

// `name` with printable UTF-8 kept as it is, and each of these escaped: line end, tab and
// carriage return as \n, \t, \r; other C0 controls, DEL and bytes that are not well-formed UTF-8
// as \xNN; C1 controls (U+0080 to U+009F), the direction controls (U+061C, U+200E, U+200F,
// U+202A to U+202E, U+2066 to U+2069) and the line and paragraph separators (U+2028, U+2029) as
// \uNNNN. Cut in the middle to at most `longest` characters (at least 9), escapes kept whole.
std::string shown_name(std::string_view name, std::size_t longest = longest_shown_name);

}  // namespace quillwork
