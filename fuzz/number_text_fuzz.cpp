// Fuzzes number_from_text over any text, and number text over the values it gives: the value
// is finite, its number text has the sign-or-blank, digits and one blank, and reads back to a
// value that agrees to the 7 significant digits written.
#include <cmath>
#include <string_view>

#include "fuzz_machine.h"
#include "quillwork/numbers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quillwork;
    const float value = number_from_text(std::string_view(reinterpret_cast<const char*>(data), size));
    fuzz::require(std::isfinite(value));
    const std::string text = number_text(value);
    fuzz::require(text.size() >= 3 && text.size() <= 17);  // "-0.0000001234567 " at the longest
    fuzz::require((text.front() == ' ') == !(value < 0) && text.back() == ' ');
    const float again = number_from_text(text);
    fuzz::require(std::fabs(static_cast<double>(again) - value) <= std::fabs(static_cast<double>(value)) * 1e-6);
    return 0;
}
