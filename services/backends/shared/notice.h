// Short messages about what the display itself did (a screenshot saved, one that failed): said
// once on standard error and shown for a few seconds over the picture in the window. A notice
// is never part of the machine's screen, so dumps and screenshots never show it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "backend.h"

namespace quillwork {

class Notice {
public:
    explicit Notice(std::string program_name);

    // Writes "PROGRAM: `said`" on standard error and shows `shown` over the picture from now.
    void tell(const std::string& said, std::string shown);
    // The text over the picture at `now` (UTF-8), or empty when there is none.
    std::string_view shown(RealClock::time_point now) const;
    // When shown() changes next without another tell(): the notice's end, or max().
    RealClock::time_point next_change(RealClock::time_point now) const;

private:
    std::string program_name_;
    std::string shown_;
    RealClock::time_point ends_{};
};

// Lays `text` (UTF-8) over a picture of `width` × 200 colour numbers whose rows are `stride`
// apart, in its bottom-left corner: 8×8 glyphs in `ink` on a bar of `paper`, cut to the picture's
// width.
void draw_notice(std::uint8_t* colours, int width, int stride, std::string_view text, std::uint8_t ink, std::uint8_t paper);

}  // namespace quillwork
