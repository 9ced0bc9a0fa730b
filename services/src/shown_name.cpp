// Names made safe to print: escaped a character at a time, then cut in the middle.
#include "quillwork/shown_name.h"

#include <algorithm>
#include <vector>

#include "utf8.h"

namespace quillwork {

namespace {

constexpr char hex_digits[] = "0123456789abcdef";
constexpr std::string_view cut_mark = "...";

// The high four bits give the first digit and the low four the second, so byte 0x1B becomes \x1b.
std::string byte_escape(unsigned char byte) { return {'\\', 'x', hex_digits[byte >> 4], hex_digits[byte & 15]}; }

std::string character_escape(char32_t character) {
    std::string escape = "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) escape += hex_digits[(character >> shift) & 15];
    return escape;
}

// C1 controls, line and paragraph separators and the marks that steer bidirectional text: printed
// raw, they could break or reorder the line around the name.
bool moves_the_text(char32_t character) {
    return (character >= 0x80 && character <= 0x9F) || character == 0x061C || character == 0x200E || character == 0x200F ||
           (character >= 0x2028 && character <= 0x202E) || (character >= 0x2066 && character <= 0x2069);
}

// What each character or byte of `name` is shown as, with the characters each piece takes.
struct Piece {
    std::string text;
    // Counts characters, not bytes: a two-byte é has width 1, its escaped form would have more.
    std::size_t width;
};

std::vector<Piece> pieces_of(std::string_view name) {
    std::vector<Piece> pieces;
    while (!name.empty()) {
        const auto lead = static_cast<unsigned char>(name.front());
        const Utf8Unit unit = first_utf8_unit(name);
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
        } else if (!unit.character) {
            // Only the lead byte is shown, so the unit must be one byte long here for no byte to
            // be dropped.
            pieces.push_back({byte_escape(lead), 4});
        } else if (moves_the_text(*unit.character)) {
            pieces.push_back({character_escape(*unit.character), 6});
        } else {
            pieces.push_back({std::string(name.substr(0, unit.length)), 1});
        }
        name.remove_prefix(unit.length);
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
    // Neither loop needs an index check: the pieces together are wider than `longest`, so the room
    // runs out first.
    std::size_t head = 0, head_width = 0;
    while (head_width + pieces[head].width <= (room + 1) / 2) head_width += pieces[head++].width;
    // The tail may use whatever the head left. With `longest` 9, abcdefghijkl has room 6, head abc
    // and tail jkl, giving abc...jkl.
    std::size_t tail = pieces.size(), tail_width = 0;
    while (tail_width + pieces[tail - 1].width <= room - head_width) tail_width += pieces[--tail].width;
    for (std::size_t i = 0; i < head; ++i) shown += pieces[i].text;
    shown += cut_mark;
    for (std::size_t i = tail; i < pieces.size(); ++i) shown += pieces[i].text;
    return shown;
}

}  // namespace quillwork
