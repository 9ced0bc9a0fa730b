// How a program's run ends on the machine, the same routine for every way of ending.
#pragma once

#include "backend.h"
#include "machine.h"

namespace quillwork {

// Ends the run on `m` the way `how` says: its open files written out or thrown away, the final
// dump written and a recording ended, the start-up display mode back where the program ends by
// itself, and then the back-end's end, told `how` with the screen as the program last drew it.
// Returns the exit status: 0 for a normal end or a close, 1 for a fatal error or a display that
// is lost or unavailable, 2 when the script ran out.
int end_run(Machine& m, ProgramEnding how);

}  // namespace quillwork
