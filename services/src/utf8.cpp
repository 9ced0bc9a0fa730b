// UTF-8's encoder and decoder. The decoder checks each byte against the ranges of well-formed
// UTF-8 as it goes, the second byte's range set by the lead byte (E0 A0..BF, ED 80..9F,
// F0 90..BF, F4 80..8F, 80..BF otherwise): so it knows at the first wrong byte that no more
// bytes can make a character, and an overlong form, a surrogate or a character past U+10FFFF
// is never taken for one.
#include "utf8.h"

namespace quillwork {

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

Utf8Unit first_utf8_unit(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return {char32_t{lead}, 1};
    std::size_t length = 0;
    unsigned char second_low = 0x80, second_high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) second_low = 0xA0;   // below: an overlong form
        if (lead == 0xED) second_high = 0x9F;  // above: a surrogate
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) second_low = 0x90;   // below: an overlong form
        if (lead == 0xF4) second_high = 0x8F;  // above: past U+10FFFF
    } else {
        return {};  // a continuation byte, C0, C1 (overlong forms only), or F5 to FF
    }
    char32_t character = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if (i == text.size()) return {std::nullopt, 1, true};
        const unsigned char next = byte(i);
        if (next < (i == 1 ? second_low : 0x80) || next > (i == 1 ? second_high : 0xBF)) return {};
        character = (character << 6) | (next & 0x3F);
    }
    return {character, length};
}

}  // namespace quillwork
