// The 3×3 interior each tool draws, as Dump::pattern shows it (rows top to bottom, # lit),
// shared by the editor's and the viewer's tests.
#pragma once

#include <array>
#include <string_view>

namespace quillwork::testing {

inline constexpr std::array<std::string_view, 22> tool_interiors = {
    "",
    "###/#.#/###",  // 1 empty box
    "###/###/###",  // 2 full box
    "#.#/.#./#.#",  // 3 X lines
    "#../.../...",  // 4 left-top dot
    ".../#../...",  // 5 left-middle dot
    ".../.../#..",  // 6 left-bottom dot
    ".#./.../...",  // 7 middle-top dot
    ".../.#./...",  // 8 centre dot
    ".../.../.#.",  // 9 middle-bottom dot
    "..#/.../...",  // 10 right-top dot
    ".../..#/...",  // 11 right-middle dot
    ".../.../..#",  // 12 right-bottom dot
    "#../.#./..#",  // 13 \ line
    "..#/.#./#..",  // 14 / line
    "###/.../...",  // 15 top line
    ".../.../###",  // 16 bottom line
    "#../#../#..",  // 17 left line
    "..#/..#/..#",  // 18 right line
    ".#./.#./.#.",  // 19 vertical middle line
    ".../###/...",  // 20 horizontal middle line
    ".#./###/.#.",  // 21 + lines
};

inline constexpr std::string_view dark_interior = ".../.../...";

}  // namespace quillwork::testing
