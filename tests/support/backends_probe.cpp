// A small program of the interactive back-ends' own tests: it echoes the code of every key it
// polls, switches display modes and draws, reads a typed line, plays tones, and runs the two
// busy loops whose pace the emulated clock sets (a bouncing line, a tile editor's continuous
// run), reporting how many steps they made and in how long on standard error; draws stripes one
// pixel wide to measure the window's scaling by; F fails with a service error. Q ends it.
#include <chrono>
#include <iostream>
#include <string>

#include "quillwork/files.h"
#include "quillwork/keyboard.h"
#include "quillwork/program.h"
#include "quillwork/screen.h"
#include "quillwork/sound.h"

namespace {

using namespace quillwork;

void echo_codes(const std::string& key) {
    std::string codes;
    for (const char c : key) codes += (codes.empty() ? "" : ".") + std::to_string(static_cast<unsigned char>(c));
    write_text(codes + " ", LineEnd::no);
}

void draw_picture() {
    draw_box(0, 0, 639, 199, 1);
    draw_line(0, 0, 639, 199, 3);
    fill_box(300, 80, 340, 120, 1);
    move_cursor(3, 3);
    write_text("MODE 2", LineEnd::yes);
}

void draw_colours() {
    for (int colour = 1; colour <= 3; ++colour) fill_box(colour * 60, 50, colour * 60 + 40, 150, static_cast<float>(colour));
    move_cursor(2, 2);
    write_text("MODE 1", LineEnd::yes);
}

// One-pixel stripes: across the left half of the screen every second row lit, down the right
// half every second column, so each lit stripe is one machine pixel wide.
void draw_stripes(float mode) {
    set_screen_mode(mode);
    const float width = mode == 1 ? 320 : 640, white = mode == 1 ? 3 : 1;
    for (float y = 0; y < 200; y += 2) draw_line(0, y, width / 2 - 1, y, white);
    for (float x = width / 2; x < width; x += 2) draw_line(x, 0, x, 199, white);
}

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One line a pass between two end points that bounce off the edges, until a key.
void bouncing_lines() {
    set_screen_mode(2);
    float x1 = 100, y1 = 50, x2 = 110, y2 = 60, dx1 = -1, dy1 = 1, dx2 = 1, dy2 = -1, colour = 0;
    long lines = 0;
    const auto start = std::chrono::steady_clock::now();
    while (read_key().empty()) {
        x1 += dx1, y1 += dy1, x2 += dx2, y2 += dy2;
        if (x1 == 0 || x1 == 641) dx1 = -dx1;
        if (y1 == 0 || y1 == 201) dy1 = -dy1;
        if (x2 == 0 || x2 == 641) dx2 = -dx2;
        if (y2 == 0 || y2 == 201) dy2 = -dy2;
        if (x1 == x2) dy1 = -dy1, dy2 = -dy2;
        if (y1 == y2) dx1 = -dx1, dx2 = -dx2;
        colour = colour == 1 ? 0 : 1;
        draw_line(x1, y1, x2, y2, colour);
        ++lines;
    }
    std::cerr << "lines " << lines << " seconds " << seconds_since(start) << std::endl;
}

// The steps of a continuous run across tiles: a poll, the cursor box erased and drawn, the
// tile cleared and stamped with an empty box, the model pixel set.
void continuous_run() {
    set_screen_mode(2);
    float x = 4;
    long tiles = 0;
    const auto start = std::chrono::steady_clock::now();
    while (true) {
        const std::string key = read_key();
        draw_box(x, 100, x + 4, 104, 0);
        x = x == 344 ? 4 : x + 4;
        draw_box(x, 100, x + 4, 104, 3);
        fill_box(x + 1, 101, x + 3, 103, 0);
        draw_box(x + 1, 101, x + 3, 103, 1);
        plot_point(552 + x / 4, 175, 1);
        ++tiles;
        if (!key.empty()) break;
    }
    std::cerr << "tiles " << tiles << " seconds " << seconds_since(start) << std::endl;
}

void probe() {
    clear_screen();
    write_text("PROBE", LineEnd::yes);
    while (true) {
        const std::string key = read_key();
        if (key.empty()) continue;
        echo_codes(key);
        if (key == "Q" || key == "q") end_program();
        if (key == "G") set_screen_mode(2), draw_picture();
        if (key == "H") set_screen_mode(1), draw_colours();
        if (key == "T") set_screen_mode(0);
        if (key == "U") draw_stripes(1);
        if (key == "V") draw_stripes(2);
        if (key == "L") write_text("[" + read_line_text("NAME") + "]", LineEnd::yes);
        if (key == "B") play_tone(440, 2), play_tone(20, 1), play_tone(880, 2);
        if (key == "W") bouncing_lines();
        if (key == "P") continuous_run();
        if (key == "F") open_text_file("missing.txt", FileMode::input, 1);
    }
}

}  // namespace

int main() { return quillwork::run_program("probe", probe, "Q"); }
