// The canvas's picture of the machine's screen. The cursor of line input is the PC's: the two
// bottom lines of its cell in the text colour, lit and dark by turns; it is drawn over the
// picture and is never part of the screen or a dump.
#include "web_picture.h"

#include "palette.h"

namespace quillwork {

namespace {

using namespace std::chrono_literals;

constexpr auto blink_half_period = 266ms;  // as in the window

void set_rgba(std::uint8_t* out, Rgb colour) {
    out[0] = colour.red;
    out[1] = colour.green;
    out[2] = colour.blue;
    out[3] = 0xFF;
}

}  // namespace

void plane_rgba(const Screen& screen, std::uint8_t* out) {
    const auto palette = palette_for(screen.mode);
    for (int y = 0; y < plane_height; ++y) {
        const std::uint8_t* row = screen.row(y);
        for (int x = 0; x < screen.pixel_width(); ++x, out += 4) set_rgba(out, palette[row[x] & 3]);
    }
}

WebPicture::WebPicture() : rgba_(static_cast<std::size_t>(plane_width) * plane_height * 4) {}

bool WebPicture::cursor_lit(const Screen& screen, RealClock::time_point now) const {
    return screen.input_cursor && ((now - blink_start_) / blink_half_period) % 2 == 0;
}

bool WebPicture::needs_drawing(const Screen& screen, RealClock::time_point now) const {
    const bool lit = cursor_lit(screen, now);
    const bool cursor_changed = lit != shown_cursor_.has_value() || (lit && !(*screen.input_cursor == *shown_cursor_));
    return damaged_ || screen.version != shown_version_ || screen.mode != shown_mode_ || cursor_changed;
}

RealClock::time_point WebPicture::next_blink(const Screen& screen, RealClock::time_point now) const {
    if (!screen.input_cursor) return RealClock::time_point::max();
    return blink_start_ + ((now - blink_start_) / blink_half_period + 1) * blink_half_period;
}

const std::vector<std::uint8_t>& WebPicture::draw(const Screen& screen, RealClock::time_point now) {
    plane_rgba(screen, rgba_.data());
    const bool lit = cursor_lit(screen, now);
    if (lit) {
        const CellPosition at = *screen.input_cursor;
        const Rgb ink = palette_for(screen.mode)[screen.mode == 1 ? 3 : 1];
        const int cell_width = screen.cell_width();
        for (int line = 6; line < 8; ++line) {
            const int y = (at.row - 1) * 8 + line;
            std::uint8_t* out = rgba_.data() + (static_cast<std::ptrdiff_t>(y) * screen.pixel_width() + (at.column - 1) * cell_width) * 4;
            for (int x = 0; x < cell_width; ++x, out += 4) set_rgba(out, ink);
        }
    }
    damaged_ = false;
    shown_version_ = screen.version;
    shown_mode_ = screen.mode;
    shown_cursor_ = lit ? screen.input_cursor : std::nullopt;
    return rgba_;
}

}  // namespace quillwork
