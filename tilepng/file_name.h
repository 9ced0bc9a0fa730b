// A file name from the command line in the machine's own characters.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tilepng {

// The machine names files in code page 437 and turns the name into UTF-8 for the system, so a
// UTF-8 name from the command line is turned into code page 437 first. None when the name is
// not UTF-8 or holds a character that code page 437 lacks (a file the editor could not name).
std::optional<std::string> machine_file_name(std::string_view utf8_name);

}  // namespace tilepng
