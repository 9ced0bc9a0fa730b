// Numbers as the programs see them: whole-number rounding at the service boundary,
// number text, the machine's random generator.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillwork {

// A program number made whole for a service: nearest integer, halves to even
// (2.5 gives 2, 3.5 gives 4); saturates at ±1 000 000 000, NaN gives 0.
int whole_number(float value);

// The number text written to the screen and to files: a blank (or "-"), up to 7
// significant digits, one trailing blank. 5 gives " 5 ", -12 gives "-12 ", 2.5 gives " 2.5 ".
// Values from 1e-7 to below 1e7 have no exponent; others read like "1.5E+07".
std::string number_text(float value);

// The number text without its blanks: "5", "-12", "2.5".
std::string number_digits(float value);

// The number a text begins with: leading blanks skipped, then sign, digits, decimal point
// and exponent (E or D). 0 when the text does not begin with a number. Never fails.
float number_from_text(std::string_view text);

// The machine's generator: with no argument or a positive one, the next value in [0, 1);
// 0 gives the last value again; a negative argument reseeds from its bits.
float random_number(std::optional<float> argument = std::nullopt);

// The greatest whole number not above the value.
float floor(float value);

}  // namespace quillwork
