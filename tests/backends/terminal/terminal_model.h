// What a terminal shows, worked out by the test from the bytes a program wrote: the text in
// its cells (cursor moves, clears, UTF-8) and the pictures of the kitty graphics protocol,
// decoded from their chunks (base64, deflate, 24-bit RGB), placed at their cells, and deleted
// when asked. Enough of a terminal for what the terminal back-end sends; sixel is skipped.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace quillwork::testing {

class TerminalModel {
public:
    TerminalModel(int columns, int rows, int cell_width, int cell_height);

    // Takes in more of the program's output (it may end in the middle of a sequence).
    void feed(const std::string& bytes);

    // The text of a row (from 1), trailing blanks cut.
    std::string row_text(int row) const;
    // The colour (0xRRGGBB) of a pixel of the pictures, counted from the terminal's top left;
    // -1 where no picture covers it.
    long picture_pixel(int x, int y) const;
    int images() const { return static_cast<int>(images_.size()); }
    // The images that lie on top in none of the cells they cover: nothing of them can be seen.
    int hidden_images() const;
    // What went wrong in a kitty command, if anything ("" when all were sound).
    const std::string& fault() const { return fault_; }

private:
    struct Image {
        int row, column;  // from 1
        int width, height;
        std::vector<std::uint8_t> rgb;
    };
    std::size_t take(const std::string& bytes, std::size_t at);  // one sequence or character; 0: unfinished
    void graphics_command(const std::string& body);

    int columns_, rows_, cell_width_, cell_height_;
    int row_ = 1, column_ = 1;
    std::vector<std::u32string> text_;
    std::map<std::uint32_t, Image> images_;  // by id: a higher id lies above
    std::string held_, chunks_, first_control_;
    std::string fault_;
};

}  // namespace quillwork::testing
