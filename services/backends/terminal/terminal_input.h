// The keys typed on the terminal, read from standard input in bounded pieces: a paste or a
// flood of any size costs a piece's bytes and the keys of one piece at a time, never its whole
// size, and is read as fast as it comes, so that Ctrl+C and the quit key typed after it are
// seen at once.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "backend.h"
#include "terminal_keys.h"

namespace quillwork {

// The bytes read from the terminal at a time, and at most in one look (the program goes on
// drawing between looks while a flood comes).
inline constexpr std::size_t terminal_input_piece = 64 * 1024;
inline constexpr std::size_t terminal_input_per_look = 16 * terminal_input_piece;

class TerminalInput {
public:
    using KeyTaker = std::function<void(std::vector<std::string>& keys)>;

    // `take` gets the keys of each piece as it is decoded (and may move them away).
    explicit TerminalInput(KeyTaker take) : take_(std::move(take)) {}

    // Bytes that came before the reading began (with the terminal's answers at start).
    void feed(std::string_view bytes);
    // Reads what standard input holds, up to terminal_input_per_look bytes; a lone Esc that
    // nothing followed for a while is the Esc key.
    void read();
    // When the lone Esc (or another unfinished key) waiting becomes a key, or max() for none.
    RealClock::time_point next_flush() const;

private:
    void feed_piece(std::string_view bytes, RealClock::time_point now);

    KeyTaker take_;
    TerminalKeyDecoder decoder_;
    std::unique_ptr<char[]> piece_ = std::make_unique<char[]>(terminal_input_piece);
    std::vector<std::string> keys_;
    RealClock::time_point last_byte_{};
};

}  // namespace quillwork
