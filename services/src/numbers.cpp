// Number services: the one rounding helper of the service boundary, number text, the
// number at the start of a text, and the machine's 24-bit linear congruential generator.
#include "quillwork/numbers.h"

#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include "machine.h"
#include "number_scan.h"
#include "pacing.h"

namespace quillwork {

namespace {

// The double that a literal of digits, '.', 'e' and a sign spells, correctly rounded; out of
// range leaves `value` as it was.
#if defined(__EMSCRIPTEN__)
// The browser's own reading of a number, correctly rounded as strtod's: the C library's strtod
// works in 128-bit long doubles, whose arithmetic would be some 7 KB more of the module that a
// visitor waits for. Out of range as strtod tells it: past the largest double, or a literal with
// a digit other than 0 that comes to 0 or below the smallest normal double.
EM_JS(double, read_number_js, (const char* literal), { return Number(UTF8ToString(literal)); });

std::errc read_double(const std::string& literal, double& value) {
    const double read = read_number_js(literal.c_str());
    const bool digits_not_zero = literal.find_first_of("123456789") < literal.find('e');
    if (std::isinf(read) || (std::fabs(read) < DBL_MIN && digits_not_zero)) return std::errc::result_out_of_range;
    value = read;
    return {};
}
#elif defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 170000
// This libc++ has no from_chars for floating point: strtod (in the C locale).
std::errc read_double(const std::string& literal, double& value) {
    errno = 0;
    const double read = std::strtod(literal.c_str(), nullptr);
    if (errno == ERANGE) return std::errc::result_out_of_range;
    value = read;
    return {};
}
#else
std::errc read_double(const std::string& literal, double& value) {
    return std::from_chars(literal.data(), literal.data() + literal.size(), value).ec;
}
#endif

}  // namespace

int whole_number(float value) {
    if (std::isnan(value)) return 0;
    constexpr float limit = 1'000'000'000.0f;
    if (value > limit) return static_cast<int>(limit);
    if (value < -limit) return -static_cast<int>(limit);
    // Adding and taking away 2^23 leaves the nearest whole number, halves to even, under the
    // default rounding mode: what nearbyint gives, without a library call on every coordinate.
    // Floats of 2^23 and more are whole already.
    constexpr float two_to_23 = 8388608.0f;
    if (std::fabs(value) < two_to_23) value = value >= 0 ? (value + two_to_23) - two_to_23 : (value - two_to_23) + two_to_23;
    return static_cast<int>(value);
}

std::string number_digits(float value) {
    double v = std::isnan(value) ? 0.0 : static_cast<double>(value);
    if (std::isinf(v)) v = v > 0 ? FLT_MAX : -FLT_MAX;
    if (v == 0) return "0";
    std::string text = v < 0 ? "-" : "";
    // Seven significant digits: d.dddddde±XX
    char scientific[32];
    std::snprintf(scientific, sizeof scientific, "%.6e", std::fabs(v));
    std::string digits;
    digits += scientific[0];
    digits.append(scientific + 2, 6);
    const int exponent = std::atoi(std::strchr(scientific, 'e') + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    if (exponent >= 7 || exponent < -7) {
        text += digits[0];
        if (digits.size() > 1) text += "." + digits.substr(1);
        char tail[16];
        std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        return text + tail;
    }
    if (exponent < 0) return text + "0." + std::string(-exponent - 1, '0') + digits;
    const auto whole_digits = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= whole_digits) return text + digits + std::string(whole_digits - digits.size(), '0');
    return text + digits.substr(0, whole_digits) + "." + digits.substr(whole_digits);
}

std::string number_text(float value) {
    std::string digits = number_digits(value);
    return (digits[0] == '-' ? "" : " ") + digits + " ";
}

std::optional<ScannedNumber> scan_number(std::string_view text, std::size_t start) {
    const auto is_digit = [&](std::size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
    std::size_t i = start;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digit_count = 0;
    while (is_digit(i)) ++i, ++digit_count;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (is_digit(i)) ++i, ++digit_count;
    }
    if (digit_count == 0) return std::nullopt;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (is_digit(j)) {
            while (is_digit(j)) ++j;
            i = j;
        }
    }
    // from_chars takes no '+' and no 'D'; rebuild the literal in its terms.
    std::string literal;
    for (std::size_t k = start; k < i; ++k) {
        const char c = text[k];
        if (c == '+' && k == start) continue;
        literal += (c == 'D' || c == 'd') ? 'e' : c;
    }
    double value = 0;
    if (read_double(literal, value) == std::errc::result_out_of_range) {
        // Too large gives the largest magnitude, too small gives 0.
        const bool negative = text[start] == '-';
        const std::size_t e = literal.find('e');
        const bool huge = e != std::string::npos && literal[e + 1] != '-';
        value = huge ? (negative ? -HUGE_VAL : HUGE_VAL) : 0.0;
    }
    return ScannedNumber{value, i};
}

float number_from_text(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    const auto scanned = scan_number(text, i);
    if (!scanned) return 0;
    if (scanned->value > FLT_MAX) return FLT_MAX;
    if (scanned->value < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(scanned->value);
}

float random_number(std::optional<float> argument) {
    Machine& m = machine();
    m.spend(cost::arithmetic);
    constexpr std::uint32_t modulus_mask = 0xFFFFFF;
    if (argument && *argument < 0) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &*argument, sizeof bits);
        m.random_state = bits & modulus_mask;
    } else if (!argument || *argument > 0) {
        m.random_state = static_cast<std::uint32_t>(
            (static_cast<std::uint64_t>(m.random_state) * 0xFD43FD + 0xC39EC3) & modulus_mask);
    }
    return static_cast<float>(m.random_state) / 16777216.0f;
}

float floor(float value) { return std::floor(value); }

}  // namespace quillwork
