// The one way a program's run ends, whichever way it ended: a table of what the machine does
// for each (its files, the start-up mode, the exit status), then the back-end's end.
#include "program_ending.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace quillwork {

namespace {

// What each way of ending does on the machine before the back-end is told: the files kept
// (written out) or thrown away, the start-up display mode brought back or not, and the exit
// status. Every way writes the final dump and ends a recording first.
struct EndingSteps {
    ProgramEnding how;
    bool keep_files;
    bool restore_mode;
    int exit_status;
};

constexpr EndingSteps ending_steps[] = {
    {ProgramEnding::normal, true, true, 0},
    {ProgramEnding::closed, true, true, 0},  // the program ends as at its end
    {ProgramEnding::fatal_error, false, true, 1},
    {ProgramEnding::script_ran_out, false, false, 2},
    {ProgramEnding::display_lost, false, false, 1},
    {ProgramEnding::display_unavailable, false, false, 1},
};

}  // namespace

int end_run(Machine& m, ProgramEnding how) {
    const EndingSteps& steps = *std::find_if(std::begin(ending_steps), std::end(ending_steps),
                                             [how](const EndingSteps& row) { return row.how == how; });
    // A closed window ends the program at once: the start-up mode comes back on a clock that
    // no longer waits for the real one, which a pause cut short would have left behind.
    std::optional<Machine::PaceHold> unpaced;
    if (how == ProgramEnding::closed) unpaced.emplace(m);
    m.close_all_files(steps.keep_files);
    m.write_final_dump();
    const Screen last_screen = m.screen;
    if (steps.restore_mode) m.restore_startup_mode();
    m.backend().end(how, last_screen);
    return steps.exit_status;
}

}  // namespace quillwork
