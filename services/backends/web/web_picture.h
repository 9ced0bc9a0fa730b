// What the page's canvas shows, and what its PNG dumps hold: RGBA bytes of a frame, one canvas
// pixel a screen pixel (640×200, or 320×200 in mode 1).
#pragma once

#include <cstdint>

#include "backend.h"
#include "shared/frame.h"

namespace quillwork {

// `frame` in its palette's colours: RGBA bytes, row after row of its width, into `out` (room
// for 640 × 200 pixels).
void frame_rgba(const Frame& frame, std::uint8_t* out);

// The plane of `screen` alone in its mode's colours (no cursor), as frame_rgba() gives it.
void plane_rgba(const Screen& screen, std::uint8_t* out);

}  // namespace quillwork
