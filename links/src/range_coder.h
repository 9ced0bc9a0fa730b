// The links' entropy coder: a binary range coder with adaptive bit probabilities, as small as a
// coder goes, so that the page's module stays small. The encoder leaves out the stream's final
// zero bytes, which the decoder reads past its input's end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace links {

// The probability of a 0 bit, in 1/32768ths, moving a 16th of the way towards each bit seen:
// quick to learn, as the short streams of links need.
class BitModel {
public:
    std::uint16_t zero = 1u << 14;
};

class RangeEncoder {
public:
    void encode(BitModel& model, int bit);
    // `count` bits of `value`, the highest first, each as likely 0 as 1.
    void encode_direct(std::uint32_t value, int count);
    // Ends the stream; the bytes written are the coded data.
    std::string finish();

private:
    void shift_low();
    std::uint64_t low_ = 0;
    std::uint32_t range_ = 0xFFFFFFFFu;
    std::uint8_t cache_ = 0;
    std::uint64_t cache_size_ = 1;
    std::string out_;
};

class RangeDecoder {
public:
    explicit RangeDecoder(std::string_view in);
    int decode(BitModel& model);
    std::uint32_t decode_direct(int count);
    // Whether every byte of the input was taken (the stream's end, which may be wanted
    // beyond the input, as its final zeros are left out).
    bool took_all() const { return next_ == in_.size(); }

private:
    std::uint8_t next_byte();
    void normalize();
    std::string_view in_;
    std::size_t next_ = 0;
    std::uint32_t range_ = 0xFFFFFFFFu;
    std::uint32_t code_ = 0;
};

// A value of `bits` bits coded bit by bit, each under the model of the bits before it: a
// symbol's probabilities adapt whole.
class BitTree {
public:
    explicit BitTree(int bits) : bits_(bits), models_(std::size_t{1} << bits) {}
    void encode(RangeEncoder& coder, std::uint32_t value);
    std::uint32_t decode(RangeDecoder& coder);

private:
    int bits_;
    std::vector<BitModel> models_;
};

// A whole number of any size up to 2^32 - 1, coded by its bit length (a bit tree) and then its
// lower bits, the top few of them modelled: small numbers are cheap, large ones possible.
class NumberCoder {
public:
    NumberCoder() : length_(6), low_bits_(33 * modelled_bits) {}
    void encode(RangeEncoder& coder, std::uint32_t value);
    std::uint32_t decode(RangeDecoder& coder);

private:
    static constexpr int modelled_bits = 4;
    BitTree length_;
    std::vector<BitModel> low_bits_;
};

}  // namespace links
