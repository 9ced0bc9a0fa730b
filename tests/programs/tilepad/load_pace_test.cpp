// The pace of the editor's load on the machine's clock, which the window and the terminal keep
// to at speed 1: a full picture of 4128 tiles fills the screen within a second, and still over
// enough time to be seen filling. The file's items set the pace; the drawing costs nothing more.
#include <gtest/gtest.h>

#include <chrono>

#include "child_process.h"
#include "editor_scripts.h"
#include "editor_state.h"
#include "headless/headless_backend.h"
#include "headless/key_script.h"
#include "machine.h"
#include "quillwork/screen.h"

namespace quillwork::testing {
namespace {

using namespace std::chrono_literals;

TEST(LoadPace, AFullPictureLoadsWithinASecondAtSpeedOne) {
    const TemporaryDirectory directory("quillwork-load-pace");
    write_bytes(directory / "FULL", full_picture_file());
    Machine machine([&](const Screen& screen) {
        return std::make_unique<HeadlessBackend>(parse_key_script((directory / "FULL").string() + "{enter}"), screen);
    }, MachineSettings{});
    MachineScope scope(machine);
    set_screen_mode(2);
    tilepad::EditorState editor;
    const auto before = machine.emulated_time();
    tilepad::load_picture(editor);
    const auto took = machine.emulated_time() - before;

    EXPECT_EQ(editor.picture[86][48], full_picture_tool(86, 48)) << "the whole picture was loaded";
    EXPECT_EQ(editor.picture_words[3], "QRSTUVWX");
    EXPECT_LT(took, 1s) << std::chrono::duration<double>(took).count() << " s";
    EXPECT_GT(took, 250ms) << "a quarter of a second or more, some fifteen frames of it filling";

    // The drawing costs its own again once the file is closed.
    const auto after_load = machine.emulated_time();
    for (int n = 0; n < 100; ++n) draw_line(0, 0, 10, 0, 1);
    EXPECT_GE(machine.emulated_time() - after_load, 100 * 1500us);
}

}  // namespace
}  // namespace quillwork::testing
