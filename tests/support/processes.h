// What the kernel says of a test's processes (/proc): their state, and the child a wrapper
// (a shell, a terminal) started.
#pragma once

#include <sys/types.h>

namespace quillwork::testing {

// The state letter of a process (R running, S asleep, T stopped, Z ended but not reaped, ...),
// or 0 once it has gone.
char process_state(pid_t process);
// The first child of a process, or -1 while it has none.
pid_t first_child(pid_t parent);

}  // namespace quillwork::testing
