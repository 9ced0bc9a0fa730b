// The names of the temporaries saves make beside a file, and the sweep of those a killed save
// left. A temporary is named only for the moment between being linked in and renamed over the
// file (or, where the file system has no unnamed files, for the whole save); a save killed in
// that moment leaves it. Its name says whose it was: `.NAME.quillwork-` then the machine (the
// boot and the process namespace), the process and its start time, and six random letters. A
// later save of the same file removes those of processes that are gone, and only those.
#pragma once

#include <string>

namespace quillwork {

// What every temporary of this process for a save of `target` begins with (directory
// included); six letters or digits end it.
std::string temporary_prefix(const std::string& target);

// Removes the temporaries beside `target` left by saves of it whose process has ended: named
// as above, made on this machine since it started, by a process of it no longer running,
// regular files of this process's user. Anything else, a user's own file of a like name among
// them, is left alone.
void sweep_stale_temporaries(const std::string& target);

}  // namespace quillwork
