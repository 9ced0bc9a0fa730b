// The 16-bit check that ends every link's stream: a hash of what the link carries, so that a
// link changed anywhere is refused rather than read as something else.
#pragma once

#include <cstdint>
#include <string_view>

namespace links {

inline constexpr int check_bits = 16;

inline std::uint32_t check_of(std::string_view first, std::string_view second = {}) {
    std::uint32_t hash = 2166136261u;
    for (const std::string_view part : {first, second})
        for (const char c : part) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return (hash ^ (hash >> 16)) & 0xFFFFu;
}

}  // namespace links
