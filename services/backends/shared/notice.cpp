// Notices over the picture: a bar two pixels taller than a text row along the picture's bottom
// edge, as wide as its text; characters the code page lacks, and bytes that are not UTF-8, show
// as '?'.
#include "notice.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "code_page_437.h"
#include "glyphs.h"
#include "screen_state.h"
#include "utf8.h"

namespace quillwork {

namespace {

using namespace std::chrono_literals;

constexpr auto shown_for = 3s;
constexpr int margin = 2;  // pixels of paper around the text

// The code page 437 codes of UTF-8 text.
std::vector<std::uint8_t> codes_of(std::string_view utf8) {
    std::vector<std::uint8_t> codes;
    for (std::size_t at = 0; at < utf8.size();) {
        const Utf8Unit unit = first_utf8_unit(utf8.substr(at));
        codes.push_back(unit.character ? code_of_character(*unit.character).value_or('?') : '?');
        at += unit.length;
    }
    return codes;
}

}  // namespace

Notice::Notice(std::string program_name) : program_name_(std::move(program_name)) {}

void Notice::tell(const std::string& said, std::string shown) {
    std::fprintf(stderr, "%s: %s\n", program_name_.c_str(), said.c_str());
    shown_ = std::move(shown);
    ends_ = RealClock::now() + shown_for;
}

std::string_view Notice::shown(RealClock::time_point now) const { return now < ends_ ? std::string_view(shown_) : std::string_view(); }

RealClock::time_point Notice::next_change(RealClock::time_point now) const {
    return now < ends_ ? ends_ : RealClock::time_point::max();
}

void draw_notice(std::uint8_t* colours, int width, int stride, std::string_view text, std::uint8_t ink, std::uint8_t paper) {
    if (text.empty()) return;
    const std::vector<std::uint8_t> codes = codes_of(text);
    const int fitting = std::min<int>(static_cast<int>(codes.size()), (width - 2 * margin) / 8);
    const int bar_width = fitting * 8 + 2 * margin, bar_height = 8 + 2 * margin;
    const int top = plane_height - bar_height;
    for (int y = 0; y < bar_height; ++y) std::fill_n(colours + static_cast<std::ptrdiff_t>(top + y) * stride, bar_width, paper);
    for (int i = 0; i < fitting; ++i) {
        const auto& glyph = glyphs[codes[static_cast<std::size_t>(i)]];
        for (int line = 0; line < 8; ++line) {
            std::uint8_t* out = colours + static_cast<std::ptrdiff_t>(top + margin + line) * stride + margin + i * 8;
            for (int bit = 0; bit < 8; ++bit)
                if ((glyph[static_cast<std::size_t>(line)] >> (7 - bit)) & 1) out[bit] = ink;
        }
    }
}

}  // namespace quillwork
