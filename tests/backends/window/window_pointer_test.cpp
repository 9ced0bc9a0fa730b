// The mouse on tilepad's drawing in a window: a click walks the cursor to the tile clicked and a
// drag walks it along the path, with arrow keys that stamp on the way as typed ones do, so the
// run ends with the picture the scripted machine draws for those arrows.
#include <gtest/gtest.h>

#include "program_run.h"
#include "window_fixture.h"

namespace quillwork::testing {
namespace {

class WindowPointer : public WindowTest {
protected:
    // "mousemove" to the middle of screen pixel (x, y), where the 4:3 picture fills the window.
    std::string to_pixel(int x, int y) {
        const auto shape = desktop.geometry(*window);
        return "mousemove --window " + std::to_string(*window) + " " + std::to_string((2 * x + 1) * shape.width / 1280) +
               " " + std::to_string((2 * y + 1) * shape.height / 400) + " ";
    }
};

// The tile whose cursor corner is (x, y): a pixel inside it.
int inside(int corner) { return corner + 2; }

TEST_F(WindowPointer, AClickAndADragOnTheDrawingDrawAsTheArrowKeysWould) {
    auto program = start("tilepad", "tilepad", {{"QUILLWORK_SCREEN", "final.txt"}});
    ASSERT_TRUE(window) << "tilepad's window did not appear; standard error:\n" << program->error_output();
    screenshot(*program, "tilepad");  // the editor is up and polling: its grid is set
    // From the cursor at (160, 100): a click five tiles right, then a drag from there four tiles
    // down and on three tiles down-left; a move after the button is up is not followed, and
    // a click on the model box does nothing.
    ASSERT_TRUE(desktop.xdotool(*window, to_pixel(inside(180), inside(100)) + "click 1 " + "mousedown 1 " +
                                             to_pixel(inside(180), inside(116)) + to_pixel(inside(168), inside(128)) +
                                             "mouseup 1 " + to_pixel(inside(100), inside(40)) +
                                             to_pixel(600, 170) + "click 1 key q"))
        << desktop.last_error();
    ASSERT_EQ(program->wait_for_exit(), 0) << program->error_output();

    const auto reference = run_headless("tilepad",
                                        "{right}{right}{right}{right}{right}{down}{down}{down}{down}"
                                        "{left}{down}{left}{down}{left}{down}q",
                                        {.files = {}, .environment = {}, .screen_name = "final.txt"});
    ASSERT_EQ(reference.status, 0) << reference.error_output;
    EXPECT_EQ(file_bytes(directory / "final.txt"), reference.file("final.txt"));
}

}  // namespace
}  // namespace quillwork::testing
