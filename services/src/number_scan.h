// The shape of a number in text, shared by number_from_text and line input.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace quillwork {

struct ScannedNumber {
    double value;     // may exceed the range of a program number
    std::size_t end;  // index just past the number
};

// Scans [+|-] digits [. digits] [E|D [+|-] digits] starting at `start` (no blanks skipped);
// at least one digit before or after the point. Nothing when no number starts there.
std::optional<ScannedNumber> scan_number(std::string_view text, std::size_t start);

}  // namespace quillwork
