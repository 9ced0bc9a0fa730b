// The rescues a window's program made, remembered until its next start, which names them
// again: a program started from a menu has no terminal where its standard error is seen.
// One small file per program in the suite's state folder, PROGRAM.rescued, a rescue a line:
// what was kept, a tab, the file's path.
#pragma once

#include <string>
#include <vector>

namespace quillwork {

struct KeptWork {
    std::string what;       // "the picture"
    std::string host_path;  // absolute
};

// Adds a rescue to those `program_name` names at its next start.
void remember_rescue(const std::string& program_name, const KeptWork& kept);

// The rescues remembered for `program_name` whose files are still there, oldest first; the
// memory of them is given up, so each is named at one start only.
std::vector<KeptWork> take_remembered_rescues(const std::string& program_name);

}  // namespace quillwork
