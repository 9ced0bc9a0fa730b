// Packing reads the text the way tilepad writes it and no other: a text that strays from that
// in any byte fails the final comparison and is carried as text instead.
#include "picture_packing.h"

#include <charconv>

namespace links {

namespace {

// " N ," : a blank, the digits of a whole number, a blank, a comma, as the screen writes it.
std::optional<int> take_number(std::string_view text, std::size_t& at) {
    if (at >= text.size() || text[at] != ' ') return std::nullopt;
    int value = 0;
    const char* start = text.data() + at + 1;
    const auto [end, error] = std::from_chars(start, text.data() + text.size(), value);
    if (error != std::errc() || end == start) return std::nullopt;
    at = static_cast<std::size_t>(end - text.data());
    if (text.substr(at, 2) != " ,") return std::nullopt;
    at += 2;
    return value;
}

}  // namespace

std::optional<PackedPicture> packed_picture(std::string_view text) {
    PackedPicture picture;
    std::size_t at = 0;
    for (std::string& word : picture.words) {
        const std::size_t comma = text.find(',', at);
        if (comma == std::string_view::npos || comma - at > longest_packed_word) return std::nullopt;
        word = text.substr(at, comma - at);
        at = comma + 1;
    }
    while (at < text.size()) {
        const auto tool = take_number(text, at);
        const auto x = take_number(text, at);
        const auto y = take_number(text, at);
        if (!tool || !x || !y || *tool < 1 || *tool > largest_packed_pattern || *x % 4 != 0 || *y % 4 != 0) return std::nullopt;
        const int column = *x / 4 - 1;
        const int row = *y / 4 - 1;
        if (column < 0 || column >= picture_columns || row < 0 || row >= picture_rows) return std::nullopt;
        picture.cells[static_cast<std::size_t>(column * picture_rows + row)] = static_cast<std::uint8_t>(*tool);
    }
    if (picture_text(picture) != text) return std::nullopt;
    return picture;
}

std::string picture_text(const PackedPicture& picture) {
    std::string text;
    for (const std::string& word : picture.words) text += word + ",";
    for (int column = 0; column < picture_columns; ++column)
        for (int row = 0; row < picture_rows; ++row)
            if (const int tool = picture.cells[static_cast<std::size_t>(column * picture_rows + row)]; tool > 0)
                text += " " + std::to_string(tool) + " , " + std::to_string(4 * (column + 1)) + " , " +
                        std::to_string(4 * (row + 1)) + " ,";
    return text;
}

}  // namespace links
