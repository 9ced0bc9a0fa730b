// F9 on a terminal the test plays itself through a pseudo-terminal: where the terminal shows
// pixels (kitty graphics here) F9 starts and stops a recording in a numbered GIF, whose frames
// run from the picture at the first F9 to the picture at the second; in character cells F9 is
// a key for the program, as it always was, and no recording is made.
#include <gtest/gtest.h>

#include "decoded_images.h"
#include "png_file.h"
#include "program_run.h"
#include "pty_terminal.h"

namespace quillwork::testing {
namespace {

using namespace std::chrono_literals;

constexpr int columns = 100, rows = 30, cell_width = 8, cell_height = 16;
const std::string f9 = "\x1b[20~", f12 = "\x1b[24~", right = "\x1b[C";

struct RecordingCase {
    const char* what;
    const char* graphics;  // QUILLWORK_TERMINAL_GRAPHICS
    bool records;
};

void PrintTo(const RecordingCase& c, std::ostream* out) { *out << c.what; }

class TerminalRecording : public ::testing::TestWithParam<RecordingCase> {
protected:
    TemporaryDirectory directory;
};

TEST_P(TerminalRecording, F9RecordsWhereTheTerminalShowsPixels) {
    const RecordingCase& c = GetParam();
    PtyTerminal terminal(program_path("tilepad"),
                         terminal_settings({{"QUILLWORK_TERMINAL_GRAPHICS", c.graphics}}),
                         directory.path(), columns, rows, columns * cell_width, rows * cell_height);
    // A screenshot is taken once tilepad has taken every key before it: each waits for the step.
    int shots = 0;
    const auto screenshot = [&] {
        terminal.type(f12);
        const auto shot = directory.path() / ("tilepad-00" + std::to_string(++shots) + ".png");
        EXPECT_TRUE(terminal.read_until([&](const std::string&) { return std::filesystem::exists(shot) && png_written_whole(shot); }))
            << shot;
        return decode_image(shot).at(0);
    };
    const DecodedFrame before = screenshot();
    terminal.type(f9);
    for (int step = 0; step < 3; ++step) {
        terminal.type(right);
        screenshot();
    }
    const DecodedFrame after = screenshot();
    terminal.type(f9);
    const auto gif = directory.path() / "tilepad-001.gif";
    if (c.records) {
        ASSERT_TRUE(terminal.read_until([&](const std::string&) {
            return std::filesystem::exists(gif) && read_gif_blocks(gif).ends_with_trailer;
        })) << "the second F9 ends the recording";
    }
    screenshot();  // F9 taken, whatever it did
    terminal.type("q");
    EXPECT_EQ(terminal.wait_for_exit(), 0);
    if (!c.records) {
        EXPECT_FALSE(std::filesystem::exists(gif)) << "character cells have no recording";
        return;
    }
    const auto frames = decode_image(gif);
    ASSERT_GE(frames.size(), 2u) << "the cursor moved three times";
    EXPECT_EQ(first_difference(before, frames.front()), "") << "the first frame: the picture at the first F9";
    EXPECT_EQ(first_difference(after, frames.back()), "") << "the last frame: the picture at the second F9";
}

INSTANTIATE_TEST_SUITE_P(Ways, TerminalRecording,
                         ::testing::Values(RecordingCase{"Kitty", "kitty", true}, RecordingCase{"Cells", "cells", false}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace quillwork::testing
