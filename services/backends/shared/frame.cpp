// Composing the shown frame: the plane's colour numbers, the PC's text cursor (the two bottom
// lines of its cell in the text colour: 3 in mode 1, 1 otherwise) where line input waits, lit and
// dark by turns or steadily, and the notice's bar. None of it reaches the screen or a dump.
#include "frame.h"

#include <algorithm>
#include <cstring>

#include "notice.h"

namespace quillwork {

namespace {

using namespace std::chrono_literals;

constexpr auto blink_half_period = 266ms;  // a blinking cursor is lit, then dark, this long
constexpr Rgb notice_ink_colour{0xFF, 0xFF, 0xFF}, notice_paper_colour{0x00, 0x00, 0xAA};
constexpr std::uint64_t two_bits_each = 0x0303030303030303;  // of the eight bytes of a word

}  // namespace

void compose_plane(const Screen& screen, Frame& frame) {
    const auto mode_colours = palette_for(screen.mode);
    std::copy(mode_colours.begin(), mode_colours.end(), frame.palette.begin());
    frame.palette[notice_ink] = notice_ink_colour;
    frame.palette[notice_paper] = notice_paper_colour;
    frame.width = screen.pixel_width();
    for (int y = 0; y < plane_height; ++y) {
        const std::uint8_t* in = screen.row(y);
        std::uint8_t* out = frame.pixels.data() + y * plane_width;
        for (int x = 0; x < frame.width; x += 8) {  // a colour number is two bits: eight pixels at a time
            std::uint64_t eight;
            std::memcpy(&eight, in + x, sizeof eight);
            eight &= two_bits_each;
            std::memcpy(out + x, &eight, sizeof eight);
        }
    }
}

FrameComposer::FrameComposer(CursorBlink blink, RealClock::time_point blink_start) : blink_(blink), blink_start_(blink_start) {}

bool FrameComposer::cursor_lit(const Screen& screen, RealClock::time_point now) const {
    if (!screen.input_cursor || cursor_hidden_) return false;
    return blink_ == CursorBlink::steady || ((now - blink_start_) / blink_half_period) % 2 == 0;
}

bool FrameComposer::needs_compose(const Screen& screen, RealClock::time_point now, std::string_view notice) const {
    const bool lit = cursor_lit(screen, now);
    const bool cursor_changed = lit != shown_cursor_.has_value() || (lit && !(*screen.input_cursor == *shown_cursor_));
    return damaged_ || screen.version != shown_version_ || screen.mode != shown_mode_ || cursor_changed ||
           shown_notice_ != notice;
}

RealClock::time_point FrameComposer::next_change(const Screen& screen, RealClock::time_point now) const {
    if (!screen.input_cursor || cursor_hidden_ || blink_ == CursorBlink::steady) return RealClock::time_point::max();
    return blink_start_ + ((now - blink_start_) / blink_half_period + 1) * blink_half_period;
}

const Frame& FrameComposer::compose(const Screen& screen, RealClock::time_point now, std::string_view notice) {
    compose_plane(screen, frame_);
    const bool lit = cursor_lit(screen, now);
    if (lit) {
        const CellPosition at = *screen.input_cursor;
        const int cell_width = screen.cell_width();
        for (int line = 6; line < 8; ++line)
            std::fill_n(frame_.pixels.data() + ((at.row - 1) * 8 + line) * plane_width + (at.column - 1) * cell_width,
                        cell_width, static_cast<std::uint8_t>(screen.mode == 1 ? 3 : 1));
    }
    draw_notice(frame_.pixels.data(), frame_.width, plane_width, notice, notice_ink, notice_paper);
    damaged_ = false;
    shown_version_ = screen.version;
    shown_mode_ = screen.mode;
    shown_cursor_ = lit ? screen.input_cursor : std::nullopt;
    shown_notice_ = notice;
    return frame_;
}

}  // namespace quillwork
