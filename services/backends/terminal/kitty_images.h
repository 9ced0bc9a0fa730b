// The scaled picture through the kitty graphics protocol: each changed part is an image of its
// own, sent compressed and placed at its cell; a newer image (a higher id) lies above older
// ones, and an image no cell shows any more is deleted, so the terminal holds at most one image
// per cell. Replies are switched off (q=2), and the cursor stays where it is (C=1).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "pixel_picture.h"

namespace quillwork {

class KittyImages {
public:
    // The bytes that paint `parts` of `picture`, each at its cell (cells of `cell` pixels).
    std::string paint(const ScaledPicture& picture, const std::vector<PixelRect>& parts, PixelSize cell);
    // The bytes that delete every image placed so far; the next paint starts afresh.
    std::string clear();
    // The bytes that delete every image of the program, whatever it drew.
    static constexpr std::string_view delete_all = "\x1b_Ga=d,d=A,q=2\x1b\\";

private:
    std::uint32_t next_id_ = 1;
    std::unordered_map<long, std::uint32_t> top_;          // cell (row × 65536 + column) to the image shown there
    std::unordered_map<std::uint32_t, int> cells_shown_;  // image to how many cells show it
};

// RFC 4648 base64 with padding.
std::string base64(const std::string& bytes);

}  // namespace quillwork
