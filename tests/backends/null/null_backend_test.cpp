// A program run on the null back-end through its factory, as run_program runs one on the back-end
// its settings choose: it draws on the machine's screen, which the final dump shows, and it ends
// the way of its own end, of a fatal error, or of a key script that ran out where it wants a key.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "child_process.h"
#include "machine.h"
#include "null/null_backend.h"
#include "program_ending.h"
#include "program_run.h"
#include "quillwork/files.h"
#include "quillwork/keyboard.h"
#include "quillwork/program.h"
#include "quillwork/screen.h"

namespace quillwork::testing {
namespace {

void draw_a_point() {
    set_screen_mode(2);
    plot_point(630, 190, 1);
}

struct Case {
    const char* name;
    void (*main_routine)();
    int status;
    const char* text;  // what a row of the final dump's text begins with; "": no text at all
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

const Case cases[] = {
    {"ends_by_itself",
     [] {
         draw_a_point();
         end_program();
     },
     0, ""},
    {"returns_from_its_main", draw_a_point, 0, ""},
    {"polls_for_a_key",  // a back-end whose polls found nothing would see this end by itself
     [] {
         draw_a_point();
         for (int poll = 0; poll < 1000 && read_key().empty(); ++poll) {
         }
     },
     2, ""},
    {"reads_a_line",
     [] {
         draw_a_point();
         read_line_text("NAME? ");
     },
     2, "NAME? "},
    {"fails",
     [] {
         draw_a_point();
         open_text_file("NO-SUCH.TXT", FileMode::input, 1);
     },
     1, "Error 53 occurred in probe"},
};

class NullBackend : public ::testing::TestWithParam<Case> {};

TEST_P(NullBackend, EndsTheRunAsItsProgramEnds) {
    const Case& c = GetParam();
    TemporaryDirectory directory;
    MachineSettings settings;
    settings.program_name = "probe";
    settings.screen_dump_path = (directory / "final.txt").string();
    const DisplaySettings display;
    Machine m([&display](const Screen& screen) { return make_null_backend(screen, display); }, settings);
    const MachineScope scope(m);

    EXPECT_EQ(run_on(m, c.main_routine), c.status);

    const Dump dump = read_dump(directory / "final.txt");
    EXPECT_EQ(dump.mode, 2);
    EXPECT_EQ(dump.pixel(630, 190), 1);
    const std::string text = c.text;
    int rows_with_text = 0;
    bool text_shown = false;
    for (int row = 1; row <= 25; ++row) {
        const std::string shown = dump.row_text(row);
        rows_with_text += shown.find_first_not_of(' ') != std::string::npos;
        text_shown = text_shown || (!text.empty() && shown.starts_with(text));
    }
    if (text.empty()) {
        EXPECT_EQ(rows_with_text, 0);
    } else {
        EXPECT_TRUE(text_shown) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(Program, NullBackend, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillwork::testing
