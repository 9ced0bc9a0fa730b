// A picture file's text as its tiles: the three words and the pattern number of every cell of
// the grid, for the texts that tilepad writes (its words, then its records in column order,
// each number as the screen writes it). Such a text is its tiles exactly: packing one and
// writing it back gives the same bytes. Any other text is carried as text.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace links {

inline constexpr int picture_columns = 86;  // tiles at x = 4, 8, … 344
inline constexpr int picture_rows = 48;     // tiles at y = 4, 8, … 192
inline constexpr int picture_cells = picture_columns * picture_rows;
inline constexpr std::size_t longest_packed_word = 255;
inline constexpr int largest_packed_pattern = 255;

struct PackedPicture {
    std::array<std::string, 3> words;
    std::vector<std::uint8_t> cells = std::vector<std::uint8_t>(picture_cells);  // column by column; 0: no tile
};

// The tiles of `text`, when writing them back gives `text` again; nullopt otherwise.
std::optional<PackedPicture> packed_picture(std::string_view text);

// The picture file's text of `picture`, as tilepad writes it.
std::string picture_text(const PackedPicture& picture);

}  // namespace links
