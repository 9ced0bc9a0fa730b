// What the terminal can show, asked of the terminal itself at start: the kitty graphics
// protocol's query and the primary device attributes (a 4 among them: sixel), its cell size in
// pixels, and a sixel terminal's largest picture. The answers never reach the program as keys;
// keys typed meanwhile do, in order.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace quillwork {

enum class TerminalGraphics { cells, sixel, kitty };

// "cells", "sixel", "kitty".
std::string_view graphics_name(TerminalGraphics graphics);
// The way named by QUILLWORK_TERMINAL_GRAPHICS ("sixel", "kitty", "cells"), or nullopt.
std::optional<TerminalGraphics> graphics_named(std::string_view name);

struct PixelSize {
    int width = 0;  // pixels; 0: not known
    int height = 0;
    bool known() const { return width > 0 && height > 0; }
    bool operator==(const PixelSize&) const = default;
};

// The largest picture put on a terminal, whatever size the terminal says it has: the pixels of
// the largest screens made (a larger answer is a fault or an attack, and a picture that size
// would take gigabytes).
inline constexpr PixelSize largest_terminal_picture{7680, 4320};

struct TerminalAbilities {
    TerminalGraphics graphics = TerminalGraphics::cells;
    PixelSize cell;           // one character cell, as the terminal says (unknown: not said or not sane)
    PixelSize largest_sixel;  // the largest sixel picture the terminal shows (unknown: no limit said)
    std::string typed;        // bytes that came in with the answers and are no answer: keys
    bool answered = false;    // the terminal answered the device attributes
    bool cell_answered = false;  // the cell came from the terminal's answers: asked again after a resize
};

// The queries of the cell's and then the window's size in pixels, which ReplyReader reads.
inline constexpr std::string_view cell_size_queries = "\x1b[16t\x1b[14t";

// The cell that a terminal's size in cells and in pixels (TIOCGWINSZ) gives, within the bounds
// answers are believed in; unknown where the pixels are not given.
PixelSize cell_of_window(int columns, int rows, int pixel_width, int pixel_height);

// Reads a terminal's answers out of the bytes it sends: graphics replies, device attributes,
// cell and window sizes, the sixel limit; every other byte is kept as typed. Sizes are believed
// within bounds: a cell of 1 to 256 pixels a side, pictures no larger than largest_terminal_picture.
class ReplyReader {
public:
    explicit ReplyReader(int columns = 0, int rows = 0) : columns_(columns), rows_(rows) {}
    void feed(std::string_view bytes);
    // The device attributes came: every answer asked for before them has come too.
    bool fence_seen() const { return fence_seen_; }
    void reset_fence() { fence_seen_ = false; }
    // The bytes kept so far as typed, or held for an answer yet to finish.
    std::size_t kept_size() const { return found_.typed.size() + held_.size(); }
    // What the answers said; an unfinished answer at the end counts as typed bytes.
    TerminalAbilities abilities() const;

private:
    std::size_t take_answer(std::string_view bytes);  // bytes of one answer at the start, 0: none
    std::string held_;
    TerminalAbilities found_;
    int columns_, rows_;
    bool fence_seen_ = false;
    bool kitty_ok_ = false;
    bool sixel_ = false;
};

// How long a terminal that answers nothing is waited for before it is taken to have character
// cells only. A terminal that answers is never waited for this long: the device attributes go
// last, every terminal answers them, and their answer ends the wait, after the terminal's own
// round trip. Seconds, so that a terminal on a loaded machine, one still starting (kitty with
// the program as its command) or across a slow link answers in time and is not taken for a
// lesser one; only a silent one (a bare pseudo-terminal, a serial line) waits it out, once.
inline constexpr std::chrono::seconds answer_patience{3};

// Asks the terminal on standard output and reads standard input (raw already) for its answers,
// each exchange until the terminal's device attributes come, or for `patience` from a terminal
// that answers nothing. With `forced` the way is not asked, only the sizes if need be.
TerminalAbilities probe_terminal(std::optional<TerminalGraphics> forced,
                                 std::chrono::milliseconds patience = answer_patience);

}  // namespace quillwork
