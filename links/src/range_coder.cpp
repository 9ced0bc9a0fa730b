// The range coder of the links: 32-bit range, carries propagated through a cached byte, as the
// classic binary range coders do; every stream starts with one zero byte of the carry's cache
// and ends with the low value's four bytes, which the decoder reads whole.
#include "range_coder.h"

#include <bit>

namespace links {

namespace {

// A model's chance of a 0 bit is a share of 32768, and each coded bit moves it a sixteenth of the
// way towards that bit: from 16384, a 0 gives 17408 and a 1 gives 15360.
constexpr int probability_bits = 15;
constexpr int adaptation_shift = 4;
// Both sides bring the range back to at least this after every bit, so range_ >> probability_bits
// is at least 512 when the next modelled bit is split.
constexpr std::uint32_t top = 1u << 24;

}  // namespace

void RangeEncoder::encode(BitModel& model, int bit) {
    // The 0 bit takes the lower part of the range and the 1 bit the rest. The shifted steps stop
    // short of 0 and 32768, so a model that starts between them leaves room for both bits.
    const std::uint32_t bound = (range_ >> probability_bits) * model.zero;
    if (bit == 0) {
        range_ = bound;
        model.zero = static_cast<std::uint16_t>(model.zero + (((1u << probability_bits) - model.zero) >> adaptation_shift));
    } else {
        low_ += bound;
        range_ -= bound;
        model.zero = static_cast<std::uint16_t>(model.zero - (model.zero >> adaptation_shift));
    }
    // An unlikely bit can shrink the range by more than one byte, hence a loop.
    while (range_ < top) {
        range_ <<= 8;
        shift_low();
    }
}

// Codes the lowest count bits, highest first, each halving the range with no model; count may be
// at most 32.
void RangeEncoder::encode_direct(std::uint32_t value, int count) {
    for (int i = count - 1; i >= 0; --i) {
        range_ >>= 1;
        if ((value >> i) & 1u) low_ += range_;
        while (range_ < top) {
            range_ <<= 8;
            shift_low();
        }
    }
}

void RangeEncoder::shift_low() {
    // A top byte of 0xFF without a carry could still overflow, so it is only counted in
    // cache_size_. Otherwise the waiting bytes are settled: a cached 0x12 with two 0xFF behind it
    // goes out as 13 00 00 on a carry, else as 12 FF FF.
    if (low_ < 0xFF000000u || low_ > 0xFFFFFFFFu) {
        const auto carry = static_cast<std::uint8_t>(low_ >> 32);
        std::uint8_t byte = cache_;
        do {
            out_.push_back(static_cast<char>(static_cast<std::uint8_t>(byte + carry)));
            byte = 0xFF;
        } while (--cache_size_ != 0);
        cache_ = static_cast<std::uint8_t>(low_ >> 24);
    }
    ++cache_size_;
    low_ = (low_ & 0x00FFFFFFu) << 8;
}

std::string RangeEncoder::finish() {
    // One shift releases the cached byte and its waiting run, four more the bytes of low_.
    for (int i = 0; i < 5; ++i) shift_low();
    // The first byte is always the empty cache's zero, and the decoder reads zeros past the end:
    // no link needs to carry either.
    while (out_.size() > 1 && out_.back() == '\0') out_.pop_back();
    return out_.substr(1);
}

RangeDecoder::RangeDecoder(std::string_view in) : in_(in) {
    for (int i = 0; i < 4; ++i) code_ = (code_ << 8) | next_byte();
}

// Running out of input is no error here: the caller has to detect a short stream itself.
std::uint8_t RangeDecoder::next_byte() {
    return next_ < in_.size() ? static_cast<std::uint8_t>(in_[next_++]) : 0;
}

void RangeDecoder::normalize() {
    while (range_ < top) {
        range_ <<= 8;
        code_ = (code_ << 8) | next_byte();
    }
}

int RangeDecoder::decode(BitModel& model) {
    // The split and the model's update must match the encoder's exactly, or every later bit is
    // misread.
    const std::uint32_t bound = (range_ >> probability_bits) * model.zero;
    int bit;
    if (code_ < bound) {
        range_ = bound;
        model.zero = static_cast<std::uint16_t>(model.zero + (((1u << probability_bits) - model.zero) >> adaptation_shift));
        bit = 0;
    } else {
        code_ -= bound;
        range_ -= bound;
        model.zero = static_cast<std::uint16_t>(model.zero - (model.zero >> adaptation_shift));
        bit = 1;
    }
    normalize();
    return bit;
}

std::uint32_t RangeDecoder::decode_direct(int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
        range_ >>= 1;
        std::uint32_t bit = 0;
        if (code_ >= range_) {
            code_ -= range_;
            bit = 1;
        }
        value = (value << 1) | bit;
        normalize();
    }
    return value;
}

// node is a 1 followed by the bits coded so far, so each prefix has its own model: with three
// bits, 5 uses models 1, 3 and 6.
void BitTree::encode(RangeEncoder& coder, std::uint32_t value) {
    std::uint32_t node = 1;
    for (int i = bits_ - 1; i >= 0; --i) {
        const int bit = static_cast<int>((value >> i) & 1u);
        coder.encode(models_[node], bit);
        node = (node << 1) | static_cast<std::uint32_t>(bit);
    }
}

std::uint32_t BitTree::decode(RangeDecoder& coder) {
    std::uint32_t node = 1;
    for (int i = 0; i < bits_; ++i) node = (node << 1) | static_cast<std::uint32_t>(coder.decode(models_[node]));
    // Takes off the leading 1: for three bits, node 13 gives 5. A tree of no bits gives 0.
    return node - (1u << bits_);
}

// Codes the bit length, then the bits below the leading 1, which the length implies: 13 is length
// 4, then 1, 0, 1. The first of these have models kept apart by length.
void NumberCoder::encode(RangeEncoder& coder, std::uint32_t value) {
    const int length = std::bit_width(value);  // 0 for 0, else 1..32
    length_.encode(coder, static_cast<std::uint32_t>(length));
    for (int i = length - 2, n = 0; i >= 0; --i, ++n) {
        const int bit = static_cast<int>((value >> i) & 1u);
        if (n < modelled_bits)
            coder.encode(low_bits_[static_cast<std::size_t>(length * modelled_bits + n)], bit);
        else
            coder.encode_direct(static_cast<std::uint32_t>(bit), 1);
    }
}

std::uint32_t NumberCoder::decode(RangeDecoder& coder) {
    const auto length = static_cast<int>(length_.decode(coder));
    if (length == 0) return 0;
    if (length > 32) return 0xFFFFFFFFu;  // no encoder writes it: the caller's bound refuses it
    std::uint32_t value = 1;
    for (int i = length - 2, n = 0; i >= 0; --i, ++n) {
        const std::uint32_t bit = n < modelled_bits
                                      ? static_cast<std::uint32_t>(coder.decode(low_bits_[static_cast<std::size_t>(length * modelled_bits + n)]))
                                      : coder.decode_direct(1);
        value = (value << 1) | bit;
    }
    return value;
}

}  // namespace links
