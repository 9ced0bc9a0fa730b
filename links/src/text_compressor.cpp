// Each step is a literal or a match: a flag (modelled on whether the last step was a match),
// then for a literal its byte under the previous byte's bit tree, for a match a flag for "the
// last distance again", the distance (when new) and the length. Matches are found greedily
// through hash chains over three bytes, a bounded number of places deep.
#include "text_compressor.h"

#include <array>
#include <cstdint>
#include <vector>

namespace links {

namespace {

constexpr std::size_t shortest_match = 2;
constexpr std::size_t hash_bits = 14;
constexpr int chain_depth = 64;

// The models of one stream, made alike by the compressor and the expander.
struct TextModels {
    std::array<BitModel, 2> is_match;      // by whether the step before was a match
    std::array<BitModel, 2> is_repeat;     // by the same
    std::vector<BitTree> literals;         // by the byte before
    NumberCoder distance;                  // distance - 1
    NumberCoder length;                    // length - shortest_match
    TextModels() : literals(256, BitTree(8)) {}
};

std::uint32_t hash_at(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(text[i])); };
    return ((byte(at) << 16 | byte(at + 1) << 8 | byte(at + 2)) * 2654435761u) >> (32 - hash_bits);
}

std::size_t common_length(std::string_view text, std::size_t from, std::size_t at) {
    std::size_t n = 0;
    while (at + n < text.size() && text[from + n] == text[at + n]) ++n;
    return n;
}

}  // namespace

void compress_text(RangeEncoder& coder, std::string_view text) {
    TextModels models;
    constexpr std::size_t none = SIZE_MAX;
    std::vector<std::size_t> head(std::size_t{1} << hash_bits, none);
    std::vector<std::size_t> previous(text.size(), none);
    const auto remember = [&](std::size_t at) {
        if (at + 3 > text.size()) return;
        const std::uint32_t h = hash_at(text, at);
        previous[at] = head[h];
        head[h] = at;
    };
    std::size_t last_distance = 0;
    int after_match = 0;
    unsigned char before = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t best_length = 0;
        std::size_t best_distance = 0;
        if (last_distance != 0 && last_distance <= at) {
            best_length = common_length(text, at - last_distance, at);
            best_distance = last_distance;
        }
        if (at + 3 <= text.size()) {
            std::size_t candidate = head[hash_at(text, at)];
            for (int depth = 0; candidate != none && depth < chain_depth; ++depth, candidate = previous[candidate]) {
                const std::size_t length = common_length(text, candidate, at);
                // A new distance costs more bits than the last one again: take it only when longer by more.
                if (length > best_length + (best_distance == last_distance ? 1 : 0)) {
                    best_length = length;
                    best_distance = at - candidate;
                }
            }
        }
        if (best_length >= shortest_match + (best_distance == last_distance ? 0 : 1)) {
            coder.encode(models.is_match[after_match], 1);
            const int repeat = best_distance == last_distance ? 1 : 0;
            coder.encode(models.is_repeat[after_match], repeat);
            if (!repeat) models.distance.encode(coder, static_cast<std::uint32_t>(best_distance - 1));
            models.length.encode(coder, static_cast<std::uint32_t>(best_length - shortest_match));
            for (std::size_t i = 0; i < best_length; ++i) remember(at + i);
            at += best_length;
            last_distance = best_distance;
            after_match = 1;
        } else {
            coder.encode(models.is_match[after_match], 0);
            const auto byte = static_cast<unsigned char>(text[at]);
            models.literals[before].encode(coder, byte);
            remember(at);
            ++at;
            after_match = 0;
        }
        before = static_cast<unsigned char>(text[at - 1]);
    }
}

std::optional<std::string> expand_text(RangeDecoder& coder, std::size_t size) {
    TextModels models;
    std::string text;
    text.reserve(size);
    std::size_t last_distance = 0;
    int after_match = 0;
    unsigned char before = 0;
    while (text.size() < size) {
        if (coder.decode(models.is_match[after_match]) == 0) {
            text.push_back(static_cast<char>(models.literals[before].decode(coder)));
            after_match = 0;
        } else {
            const bool repeat = coder.decode(models.is_repeat[after_match]) == 1;
            std::size_t distance = last_distance;
            if (!repeat) distance = std::size_t{models.distance.decode(coder)} + 1;
            const std::size_t length = std::size_t{models.length.decode(coder)} + shortest_match;
            if (distance == 0 || distance > text.size() || length > size - text.size()) return std::nullopt;
            const std::size_t from = text.size() - distance;
            for (std::size_t i = 0; i < length; ++i) text.push_back(text[from + i]);
            last_distance = distance;
            after_match = 1;
        }
        before = static_cast<unsigned char>(text.back());
    }
    return text;
}

}  // namespace links
