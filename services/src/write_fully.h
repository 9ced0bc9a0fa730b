// Writing a whole run of bytes to a descriptor, for file saves and for the terminal, whose
// signal handlers write too: so it is async-signal-safe, with only write(2) and errno, and no
// allocation.
#pragma once

#include <string_view>

namespace quillwork {

// Writes all of `bytes` to `fd`, retrying after interruptions (EINTR). False with errno set on
// failure; a write that takes none of the bytes left fails with EIO instead of being tried again
// for ever.
bool write_fully(int fd, std::string_view bytes);

}  // namespace quillwork
