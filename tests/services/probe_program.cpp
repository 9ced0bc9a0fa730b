// A tiny program on the services for the end-to-end tests of a program's run: what it does
// is chosen by QUILLWORK_PROBE.
#include <cstdlib>
#include <string_view>

#include "quillwork/files.h"
#include "quillwork/keyboard.h"
#include "quillwork/program.h"
#include "quillwork/screen.h"

namespace {

// Runs one short scenario picked by name from the environment; an unset or unknown name does
// nothing. Most scenarios first put something on the screen, into a file or through the keyboard
// and only then fail or end, so that the tests can see what becomes of it.
void probe() {
    using namespace quillwork;
    const char* chosen = std::getenv("QUILLWORK_PROBE");
    // A string_view must not be made from a null pointer, so an unset variable becomes an empty
    // name.
    const std::string_view action = chosen ? chosen : "";
    if (action == "open_missing") {
        move_cursor(3, 1);
        write_text("before", LineEnd::yes);
        open_text_file("missing.txt", FileMode::input, 1);
    } else if (action == "fail_in_graphics") {
        set_screen_mode(2);
        draw_line(0, 0, 639, 199, 1);
        open_text_file("nodir/missing.txt", FileMode::input, 1);
    } else if (action == "poll_then_fail") {
        read_key();
        read_key();
        fail(62);
    } else if (action == "save_then_fail") {
        open_text_file("saved.txt", FileMode::output, 1);
        write_item(1, "half a picture");
        fail(61);
    } else if (action == "save_and_end") {
        open_text_file("saved.txt", FileMode::output, 1);
        write_item(1, "whole");
        set_screen_mode(1);
        plot_point(1, 1, 2);
        // Channel 1 is still open and mode 1 still on here, so both are left to end_program.
        end_program();
    } else if (action == "poll_forever") {
        while (true) read_key();
    } else if (action == "catch") {
        const auto error = catch_service_error([] {
            // This file is still open when the next open fails, which gives the catch something to
            // close.
            open_text_file("kept.txt", FileMode::output, 2);
            write_item(2, "x");
            open_text_file("missing.txt", FileMode::input, 1);
        });
        write_text(error ? error->message() : "no error", LineEnd::yes);
        open_text_file("kept.txt", FileMode::output, 2);  // channel 2 was closed by the catch
        write_item(2, "written after the catch");
        close_file(2);
    }
}

}  // namespace

int main() { return quillwork::run_program("probe", probe); }
