// The bouncing-line animation, one source built twice: WHIRL_WIDTH 320 draws in mode 1 with
// the colour moving on at random through 1, 2, 3; 640 draws in mode 2 with lines alternately
// white and black. A framed title waits for any key, then the passes run until Q. A pass has
// no delay of its own: the machine's clock sets the pace.
#include <string>
#include <string_view>

#include "author_notice.h"
#include "end_points.h"
#include "program_keys.h"
#include "quillwork/keyboard.h"
#include "quillwork/numbers.h"
#include "quillwork/program.h"
#include "quillwork/screen.h"

#ifndef WHIRL_WIDTH
#error "Build with WHIRL_WIDTH set to 320 or 640, as whirl/CMakeLists.txt does"
#endif
static_assert(WHIRL_WIDTH == 320 || WHIRL_WIDTH == 640, "WHIRL_WIDTH selects the 320 or the 640 build");

namespace {

using quillwork::floor;
using quillwork::LineEnd;
using quillwork::random_number;

constexpr bool two_colour = WHIRL_WIDTH == 640;
constexpr float width = WHIRL_WIDTH;
constexpr float height = 200;
constexpr float graphics_mode = two_colour ? 2 : 1;
constexpr const char* program_name = two_colour ? "whirl640" : "whirl320";

// The title frame spans columns 20 to 62 of rows 9 to 14; its texts start at column 21.
constexpr float frame_left = 20, frame_right = 62, frame_top = 9, frame_bottom = 14;
constexpr int frame_inside = 41;
constexpr std::string_view title_lines[] = {
    "PRESS ANY KEY TO START",
    "PRESS <SPACEBAR> TO CLEAR SCREEN",
    "PRESS 'S' TO START LINES AT NEW LOCATIONS",
    "PRESS 'Q' TO END",
};

// Code page 437 double-line box drawing.
constexpr char corner_top_left = char(201), corner_top_right = char(187);
constexpr char corner_bottom_left = char(200), corner_bottom_right = char(188);
constexpr char edge_across = char(205), edge_down = char(186);

whirl::EndPoints ends;
float colour = 0;  // the colour of the next line: 0 at launch, carried on across restarts

void show_title();
void wait_for_any_key();
void choose_start_positions();
void animate();
void next_colour();

void run_whirl() {
    show_title();
    wait_for_any_key();
    quillwork::clear_screen();
    quillwork::set_screen_mode(graphics_mode);
    choose_start_positions();
    animate();
}

void write_character(char code, LineEnd line_end) { quillwork::write_text(std::string(1, code), line_end); }

void write_frame_edge(float row, char left_corner, char right_corner) {
    quillwork::move_cursor(row, frame_left);
    write_character(left_corner, LineEnd::no);
    quillwork::write_text(std::string(frame_inside, edge_across), LineEnd::no);
    write_character(right_corner, LineEnd::yes);
}

void show_title() {
    quillwork::clear_screen();
    quillwork::move_cursor(7, 25);
    quillwork::write_text(author_notice, LineEnd::yes);
    write_frame_edge(frame_top, corner_top_left, corner_top_right);
    for (float row = frame_top + 1; row < frame_bottom; ++row) {
        quillwork::move_cursor(row, frame_left);
        write_character(edge_down, LineEnd::yes);
        quillwork::move_cursor(row, frame_right);
        write_character(edge_down, LineEnd::yes);
    }
    float row = frame_top + 1;
    for (const std::string_view line : title_lines) {
        quillwork::move_cursor(row++, frame_left + 1);
        quillwork::write_text(line, LineEnd::yes);
    }
    write_frame_edge(frame_bottom, corner_bottom_left, corner_bottom_right);
}

// Every poll draws one random value and throws it away, so the start positions depend on how
// long the title waited. Any key starts, Q included.
void wait_for_any_key() {
    for (;;) {
        const std::string key = quillwork::read_key();
        random_number(100);
        if (!key.empty()) return;
    }
}

bool within(float difference, float limit) { return difference >= -limit && difference <= limit; }

// The second end point is drawn again until it lies near the first, so each start begins with
// a short line that grows as the ends head apart.
void choose_start_positions() {
    ends.x1 = floor(random_number() * width) + 1;
    ends.y1 = floor(random_number() * height) + 1;
    do {
        ends.x2 = floor(random_number() * width) + 1;
    } while (!within(ends.x1 - ends.x2, 20));
    do {
        ends.y2 = floor(random_number() * height) + 1;
    } while (!within(ends.y1 - ends.y2, 15));
    ends.dx1 = -1;
    ends.dy1 = 1;
    ends.dx2 = 1;
    ends.dy2 = -1;
}

// One line a pass, never cleared between passes, so the lines weave a pattern. The key is
// read before the move and acted on after the line is drawn.
void animate() {
    for (;;) {
        const std::string key = quillwork::read_key();
        whirl::move_end_points(ends, width);
        next_colour();
        quillwork::draw_line(ends.x1, ends.y1, ends.x2, ends.y2, colour);
        if (key == "Q" || key == "q") quillwork::end_program();
        if (key == "S" || key == "s") {
            quillwork::clear_screen();
            choose_start_positions();
        } else if (key == " ") {
            quillwork::clear_screen();
        }
    }
}

// Two colours: white and black by turns, every second line erasing what it crosses. Four
// colours: on by one or two places through 1, 2, 3, and after 3 always 1.
void next_colour() {
    if constexpr (two_colour) {
        colour = colour + 1;
        if (colour == 2) colour = 0;
    } else {
        colour = floor(random_number() * 2) + colour + 1;
        if (colour >= 4) colour = 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    constexpr const char* summary = two_colour ? "A line whose two ends bounce about the 640x200 two-colour screen, without end.\n"
                                               : "A line whose two ends bounce about the 320x200 four-colour screen, without end.\n";
    return quillwork::run_program(argc, argv,
                                  {.name = program_name,
                                   .main_routine = run_whirl,
                                   .quit_key = "Q",
                                   .summary = summary,
                                   .keys = program_keys});
}
