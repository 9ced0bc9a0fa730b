// Turning a UTF-8 file name into code page 437, the way back of the services' own conversion,
// so that `tilepng ÄPFEL.TXT` opens the file that the editor saved under the typed name ÄPFEL.TXT.
// Only well-formed UTF-8 is taken; each character must be one that code page 437 shows.
#include "file_name.h"

#include "code_page_437.h"

namespace tilepng {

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

std::optional<std::string> machine_file_name(std::string_view utf8_name) {
    std::string name;
    for (std::size_t at = 0; at < utf8_name.size();) {
        const auto character = next_character(utf8_name, at);
        if (!character) return std::nullopt;
        const auto code = quillwork::code_of_character(*character);
        if (!code) return std::nullopt;
        name += static_cast<char>(*code);
    }
    return name;
}

}  // namespace tilepng
