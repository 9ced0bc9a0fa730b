// The links' compressor of text (a key script, a picture file the tiles cannot carry): LZ77
// with the range coder, literals modelled on the byte before, matches by length and distance,
// the last distance again for one bit more. Small to decode, which the page's module carries.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "range_coder.h"

namespace links {

// Writes `text` into the coder's stream.
void compress_text(RangeEncoder& coder, std::string_view text);

// Reads `size` bytes of text from the stream; nullopt for data that no compressor wrote (a
// match reaching before the start or past `size`). Never holds more than `size` bytes, which the
// caller has bounded.
std::optional<std::string> expand_text(RangeDecoder& coder, std::size_t size);

}  // namespace links
