// Conversions between code page 437 and UTF-8 for dumps, key scripts, file names and the
// terminal. Only well-formed UTF-8 turns into code page 437, each character one it shows.
#include <string_view>
#include <unordered_map>

#include "code_page_437.h"

namespace quillwork {

namespace {

// The character that begins at `at`, moving `at` past it; none for a malformed sequence.
std::optional<char32_t> next_character(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80) return lead;
    const int length = (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || at + static_cast<std::size_t>(length - 1) > text.size()) return std::nullopt;
    char32_t character = lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[at++]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        character = (character << 6) | (next & 0x3F);
    }
    // A longer form than the character needs (C0 AE for ".") would name another file than
    // the bytes given; surrogates and code points past U+10FFFF are not characters.
    constexpr char32_t smallest_of_length[] = {0, 0, 0x80, 0x800, 0x10000};
    if (character < smallest_of_length[length] || character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF))
        return std::nullopt;
    return character;
}

}  // namespace

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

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
        const auto character = next_character(utf8, at);
        if (!character) return std::nullopt;
        const auto code = code_of_character(*character);
        if (!code) return std::nullopt;
        text += static_cast<char>(*code);
    }
    return text;
}

std::string text_shown_for_host_name(std::string_view name) {
    std::string text;
    for (std::size_t at = 0; at < name.size();) {
        const std::size_t start = at;
        const auto character = next_character(name, at);
        if (!character) at = start + 1;  // a stray byte stands for one character
        const auto code = character ? code_of_character(*character) : std::nullopt;
        text += code ? static_cast<char>(*code) : '?';
    }
    return text;
}

}  // namespace quillwork
