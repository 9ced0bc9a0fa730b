// A program's run on the machine and how it ends, the same routine for every way of ending.
#pragma once

#include "backend.h"
#include "machine.h"

namespace quillwork {

// Ends the run on `m` the way `how` says: its open files written out or thrown away, the final
// dump written and a recording ended, the start-up display mode back where the program ends by
// itself, and then the back-end's end, told `how` with the screen as the program last drew it.
// Returns the exit status: 0 for a normal end or a close, 1 for a fatal error or a display that
// is lost or unavailable or an ending signal came (which then ends the program itself), 2 when
// the script ran out.
int end_run(Machine& m, ProgramEnding how);

// Runs `main_routine` on `m`, the current machine, until the program ends, whichever way: by
// itself, a closed window, a fatal error after its report, a key wanted that the back-end has
// none of; then ends the run that way (end_run) and returns the exit status. A graphics screen
// that the display cannot show ends the run, and its DisplayUnavailable is thrown on.
int run_on(Machine& m, void (*main_routine)());

}  // namespace quillwork
