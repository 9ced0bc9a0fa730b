// Names made safe to print: escaped a character at a time, then cut in the middle.
#include "quillwork/shown_name.h"

#include <algorithm>
#include <vector>

namespace quillwork {

namespace {

constexpr char hex_digits[] = "0123456789abcdef";
constexpr std::string_view cut_mark = "...";

std::string byte_escape(unsigned char byte) { return {'\\', 'x', hex_digits[byte >> 4], hex_digits[byte & 15]}; }

std::string character_escape(char32_t character) {
    std::string escape = "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) escape += hex_digits[(character >> shift) & 15];
    return escape;
}

bool moves_the_text(char32_t character) {
    return (character >= 0x80 && character <= 0x9F) || character == 0x061C || character == 0x200E || character == 0x200F ||
           (character >= 0x2028 && character <= 0x202E) || (character >= 0x2066 && character <= 0x2069);
}

// The length of the well-formed UTF-8 character at the start of `text` (the shortest form, no
// surrogates, nothing past U+10FFFF) and the character; 0 when the first byte begins none.
std::size_t utf8_character(std::string_view text, char32_t& character) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, least = 0x80, character = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, least = 0x800, character = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, least = 0x10000, character = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        character = (character << 6) | (byte(i) & 0x3F);
    }
    if (character < least || character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF)) return 0;
    return length;
}

// What each character or byte of `name` is shown as, with the characters each piece takes.
struct Piece {
    std::string text;
    std::size_t width;
};

std::vector<Piece> pieces_of(std::string_view name) {
    std::vector<Piece> pieces;
    while (!name.empty()) {
        const auto lead = static_cast<unsigned char>(name.front());
        char32_t character = 0;
        std::size_t length = 1;
        if (lead == '\n') {
            pieces.push_back({"\\n", 2});
        } else if (lead == '\t') {
            pieces.push_back({"\\t", 2});
        } else if (lead == '\r') {
            pieces.push_back({"\\r", 2});
        } else if (lead < 0x20 || lead == 0x7F) {
            pieces.push_back({byte_escape(lead), 4});
        } else if (lead < 0x80) {
            pieces.push_back({std::string(1, name.front()), 1});
        } else if ((length = utf8_character(name, character)) == 0) {
            length = 1;
            pieces.push_back({byte_escape(lead), 4});
        } else if (moves_the_text(character)) {
            pieces.push_back({character_escape(character), 6});
        } else {
            pieces.push_back({std::string(name.substr(0, length)), 1});
        }
        name.remove_prefix(length);
    }
    return pieces;
}

}  // namespace

std::string shown_name(std::string_view name, std::size_t longest) {
    longest = std::max<std::size_t>(longest, 9);
    const std::vector<Piece> pieces = pieces_of(name);
    std::size_t width = 0;
    for (const Piece& piece : pieces) width += piece.width;
    std::string shown;
    if (width <= longest) {
        for (const Piece& piece : pieces) shown += piece.text;
        return shown;
    }
    // As many whole pieces from each end as fit in half the room left beside the cut mark.
    const std::size_t room = longest - cut_mark.size();
    std::size_t head = 0, head_width = 0;
    while (head_width + pieces[head].width <= (room + 1) / 2) head_width += pieces[head++].width;
    std::size_t tail = pieces.size(), tail_width = 0;
    while (tail_width + pieces[tail - 1].width <= room - head_width) tail_width += pieces[--tail].width;
    for (std::size_t i = 0; i < head; ++i) shown += pieces[i].text;
    shown += cut_mark;
    for (std::size_t i = tail; i < pieces.size(); ++i) shown += pieces[i].text;
    return shown;
}

}  // namespace quillwork
