// The credits banner: 21 lines of 70 characters framed in asterisks, the maker word in block
// letters and the two authors' names. It changes no display mode, so the banner stays on the
// screen with the cursor below it at row 22.
#include <array>
#include <string_view>

#include "program_keys.h"
#include "quillwork/program.h"
#include "quillwork/screen.h"

namespace {

constexpr std::string_view rule = "**********************************************************************";
constexpr std::string_view frame = "*                                                                    *";

constexpr std::array<std::string_view, 21> banner = {
    rule,
    frame,
    R"(*       ____         ___                      ____   ____            *)",
    R"(*      |    | |    |  |  |     |     |     | |    | |    | |  /      *)",
    R"(*      |    | |    |  |  |     |     |  |  | |    | |____| |_/       *)",
    R"(*      |  \ | |    |  |  |     |     |  |  | |    | |  \   | \       *)",
    R"(*      |___\| |____| _|_ |____ |____ |__|__| |____| |   \  |  \      *)",
    frame,
    frame,
    "*                     Programs made by:                              *",
    frame,
    "*                     Alderic J. Wrenfield                           *",
    frame,
    "*                            &                                       *",
    frame,
    "*                      Corwin M. Wrenfield                           *",
    frame,
    frame,
    frame,
    frame,
    rule,
};

void show_credits() {
    quillwork::clear_screen();
    for (const std::string_view line : banner) quillwork::write_text(line, quillwork::LineEnd::yes);
    quillwork::end_program();
}

}  // namespace

int main(int argc, char** argv) {
    return quillwork::run_program(
        argc, argv,
        {.name = "credits",
         .main_routine = show_credits,
         .summary = "Writes a banner framed in asterisks: the maker word in block letters and the\n"
                    "names of the suite's two authors.\n",
         .keys = program_keys});
}
