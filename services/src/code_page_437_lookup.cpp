// Conversions between code page 437 and UTF-8 for dumps, key scripts, file names and the
// terminal. Only well-formed UTF-8 turns into code page 437, each character one it shows.
#include <string_view>
#include <unordered_map>

#include "code_page_437.h"
#include "utf8.h"

namespace quillwork {

std::string utf8_of_code(std::uint8_t code) {
    std::string out;
    append_utf8(out, code_page_437[code]);
    return out;
}

std::string utf8_of_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) append_utf8(out, code_page_437[static_cast<unsigned char>(c)]);
    return out;
}

std::optional<std::uint8_t> code_of_character(char32_t character) {
    static const auto codes = [] {
        std::unordered_map<char32_t, std::uint8_t> table;
        for (int code = 255; code >= 1; --code) table[code_page_437[code]] = static_cast<std::uint8_t>(code);
        return table;
    }();
    const auto found = codes.find(character);
    if (found == codes.end()) return std::nullopt;
    return found->second;
}

std::optional<std::string> text_of_utf8(std::string_view utf8) {
    std::string text;
    for (std::size_t at = 0; at < utf8.size();) {
        const Utf8Unit unit = first_utf8_unit(utf8.substr(at));
        const auto code = unit.character ? code_of_character(*unit.character) : std::nullopt;
        if (!code) return std::nullopt;
        text += static_cast<char>(*code);
        at += unit.length;
    }
    return text;
}

std::string text_shown_for_host_name(std::string_view name) {
    std::string text;
    for (std::size_t at = 0; at < name.size();) {
        const Utf8Unit unit = first_utf8_unit(name.substr(at));  // a byte that is not UTF-8 stands for one character
        const auto code = unit.character ? code_of_character(*unit.character) : std::nullopt;
        text += code ? static_cast<char>(*code) : '?';
        at += unit.length;
    }
    return text;
}

}  // namespace quillwork
