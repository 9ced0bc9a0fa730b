// The suite's copyright and licence as --version prints them after the version line, for the
// programs and for tilepng alike; LICENSE at the top of the sources holds the whole text.
#pragma once

#include <string_view>

namespace quillwork {

inline constexpr std::string_view licence_lines =
    "Copyright 2026 the Quillwork developers\n"
    "MIT (Expat) licence: free to use, copy, change and pass on; no warranty.\n";

}  // namespace quillwork
