// Pieces of key scripts for the editor's tests, and where its screen shows things.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "program_run.h"
#include "tile_pattern_table.h"

namespace quillwork::testing {

inline std::string repeat(std::string_view keys, int times) {
    std::string script;
    for (int i = 0; i < times; ++i) script += keys;
    return script;
}

// Keys that move the cursor from the start (160, 100) to (x, y) with the pen off, then turn
// the pen on and step right onto (x, y), which stamps it: x from 8, any y.
inline std::string stamp_at(int x, int y, int from_x = 160, int from_y = 100) {
    std::string script = " ";
    const int before = x - 4;
    script += before < from_x ? repeat("{left}", (from_x - before) / 4) : repeat("{right}", (before - from_x) / 4);
    script += y < from_y ? repeat("{up}", (from_y - y) / 4) : repeat("{down}", (y - from_y) / 4);
    return script + " {right}";
}

// Types a file name at the save or load prompt.
inline std::string save_as(std::string_view name) { return "s" + std::string(name) + "{enter}"; }
inline std::string load_from(std::string_view name) { return "l" + std::string(name) + "{enter}"; }
inline std::string set_word(int n, std::string_view word) {
    return "w" + std::to_string(n) + "{enter}" + std::string(word) + "{enter}";
}

// The prompt line from column 45 to the end of the screen.
inline std::string prompt_line(const Dump& screen) { return screen.text(16, 45, 36); }

// How many pixels of a rectangle (corners included) are lit.
inline int lit_pixels(const Dump& screen, int x1, int y1, int x2, int y2) {
    int lit = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) lit += screen.pixel(x, y) != 0;
    return lit;
}

// The outline of a rectangle is lit all round.
inline void expect_box(const Dump& screen, int x1, int y1, int x2, int y2) {
    for (int x = x1; x <= x2; ++x) {
        EXPECT_EQ(screen.pixel(x, y1), 1) << "top edge at x " << x;
        EXPECT_EQ(screen.pixel(x, y2), 1) << "bottom edge at x " << x;
    }
    for (int y = y1; y <= y2; ++y) {
        EXPECT_EQ(screen.pixel(x1, y), 1) << "left edge at y " << y;
        EXPECT_EQ(screen.pixel(x2, y), 1) << "right edge at y " << y;
    }
}

// A picture file with every tile of the grid in the editor's column order, each with a
// two-digit tool (10 to 21), and three words of 8 characters: the largest file the editor writes.
inline int full_picture_tool(int column, int row) { return 10 + (column + row) % 12; }
inline std::string full_picture_file() {
    std::string file = "ABCDEFGH,IJKLMNOP,QRSTUVWX,";
    for (int column = 1; column <= 86; ++column)
        for (int row = 1; row <= 48; ++row)
            file += " " + std::to_string(full_picture_tool(column, row)) + " , " + std::to_string(4 * column) + " , " +
                    std::to_string(4 * row) + " ,";
    return file;
}

inline RunOptions with_files(std::vector<std::pair<std::string, std::string>> files) {
    RunOptions options;
    options.files = std::move(files);
    return options;
}

inline RunResult run_tilepad(std::string_view script, const RunOptions& options = {}) {
    return run_headless("tilepad", script, options);
}

}  // namespace quillwork::testing
