// Asking the terminal what it can show. The kitty query goes first and the device attributes
// last: every terminal answers those, in order, so their answer closes the exchange at once
// (one round trip, however long it takes: over SSH, on a loaded machine) and only a terminal
// silent for the whole patience is taken to have character cells only. A sixel terminal is
// asked its largest picture in a second round.
#include "terminal_probe.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "terminal_session.h"

namespace quillwork {

namespace {

constexpr char escape = '\x1b';
constexpr std::string_view kitty_query = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
constexpr std::string_view sixel_limit_query = "\x1b[?2;1;0S";
constexpr std::string_view device_attributes_query = "\x1b[c";
constexpr std::size_t incomplete = static_cast<std::size_t>(-1);
constexpr std::size_t longest_answer = 4096;  // an answer still unfinished past this is the key decoder's to drop
constexpr std::size_t most_kept = 64 * 1024;  // typed meanwhile past this: the answers are read with the keys, later
constexpr int largest_cell = 256;              // pixels a side: larger is no cell a terminal draws

// A cell the terminal says it has, believed only within sane bounds.
PixelSize sane_cell(long long width, long long height) {
    if (width < 1 || height < 1 || width > largest_cell || height > largest_cell) return {};
    return {static_cast<int>(width), static_cast<int>(height)};
}

std::vector<int> numbers_in(std::string_view text) {
    std::vector<int> numbers{0};
    for (const char c : text) {
        if (c == ';') {
            numbers.push_back(0);
        } else if (c >= '0' && c <= '9') {
            numbers.back() = std::min(numbers.back() * 10 + (c - '0'), 1'000'000);
        }
    }
    return numbers;
}

// tmux and screen take a kitty query (an APC string) for a title and show it in the pane's; the
// graphics protocol does not pass them either, so inside one the query is not sent at all.
bool inside_a_multiplexer() {
    const char* term = std::getenv("TERM");
    const std::string_view name = term != nullptr ? term : "";
    return std::getenv("TMUX") != nullptr || std::getenv("STY") != nullptr || name.starts_with("tmux") ||
           name.starts_with("screen");
}

// Reads answers until the device attributes come or the deadline passes, or until a paste or
// a flood typed meanwhile fills what is kept: the rest is read with the keys, which drop any
// answer that comes with it.
void read_answers(ReplyReader& reader, std::chrono::steady_clock::time_point deadline) {
    reader.reset_fence();
    while (!reader.fence_seen() && reader.kept_size() < most_kept) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) return;
        pollfd input{0, POLLIN, 0};
        const int ready = ::poll(&input, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return;
        char bytes[512];
        const ssize_t got = ::read(0, bytes, sizeof bytes);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (got <= 0) return;  // the terminal went away
        reader.feed(std::string_view(bytes, static_cast<std::size_t>(got)));
    }
}

}  // namespace

PixelSize cell_of_window(int columns, int rows, int pixel_width, int pixel_height) {
    if (columns <= 0 || rows <= 0 || pixel_width <= 0 || pixel_height <= 0) return {};
    return sane_cell(pixel_width / columns, pixel_height / rows);
}

std::string_view graphics_name(TerminalGraphics graphics) {
    switch (graphics) {
        case TerminalGraphics::sixel: return "sixel";
        case TerminalGraphics::kitty: return "kitty";
        case TerminalGraphics::cells: break;
    }
    return "cells";
}

std::optional<TerminalGraphics> graphics_named(std::string_view name) {
    for (const TerminalGraphics graphics : {TerminalGraphics::cells, TerminalGraphics::sixel, TerminalGraphics::kitty})
        if (graphics_name(graphics) == name) return graphics;
    return std::nullopt;
}

void ReplyReader::feed(std::string_view bytes) {
    held_.append(bytes);
    std::size_t at = 0;
    while (at < held_.size()) {
        if (held_[at] != escape) {
            found_.typed += held_[at++];
            continue;
        }
        const std::size_t length = take_answer(std::string_view(held_).substr(at));
        if (length == incomplete) break;
        if (length == 0) {
            found_.typed += held_[at++];  // an ESC that starts no answer: a key's, the decoder's to judge
            continue;
        }
        at += length;
    }
    held_.erase(0, at);
}

std::size_t ReplyReader::take_answer(std::string_view bytes) {
    if (bytes.size() < 2) return incomplete;
    if (bytes[1] == '_') {  // a graphics reply: ESC _ G control ; message ESC backslash
        const std::size_t end = bytes.find("\x1b\\");
        if (end == std::string_view::npos) return bytes.size() > longest_answer ? 0 : incomplete;
        const std::string_view body = bytes.substr(2, end - 2);
        const std::size_t split = body.find(';');
        if (!body.starts_with('G') || split == std::string_view::npos) return end + 2;
        const std::string_view control = body.substr(1, split - 1), message = body.substr(split + 1);
        const bool ours = control == "i=31" || control.starts_with("i=31,");
        if (ours && message.starts_with("OK") && !fence_seen_) kitty_ok_ = true;
        return end + 2;
    }
    if (bytes[1] != '[') return 0;
    std::size_t at = 2;
    const bool private_marker = at < bytes.size() && bytes[at] == '?';
    if (private_marker) ++at;
    const std::size_t numbers_start = at;
    while (at < bytes.size() && ((bytes[at] >= '0' && bytes[at] <= '9') || bytes[at] == ';')) ++at;
    if (at >= bytes.size()) return at > longest_answer ? 0 : incomplete;
    const char final = bytes[at];
    const std::vector<int> numbers = numbers_in(bytes.substr(numbers_start, at - numbers_start));
    if (private_marker && final == 'c') {  // the device attributes: their list of features
        fence_seen_ = true;
        found_.answered = true;
        for (std::size_t i = 1; i < numbers.size(); ++i)
            if (numbers[i] == 4) sixel_ = true;
        return at + 1;
    }
    if (private_marker && final == 'S' && numbers.size() == 4 && numbers[0] == 2 && numbers[1] == 0) {
        found_.largest_sixel = {std::min(numbers[2], largest_terminal_picture.width), std::min(numbers[3], largest_terminal_picture.height)};
        return at + 1;
    }
    if (!private_marker && final == 't' && numbers.size() == 3) {
        if (numbers[0] == 6) found_.cell = sane_cell(numbers[2], numbers[1]);
        if (numbers[0] == 4 && !found_.cell.known() && columns_ > 0 && rows_ > 0)
            found_.cell = sane_cell(numbers[2] / columns_, numbers[1] / rows_);
        return at + 1;
    }
    return 0;
}

TerminalAbilities ReplyReader::abilities() const {
    TerminalAbilities abilities = found_;
    abilities.typed += held_;
    abilities.graphics = kitty_ok_ ? TerminalGraphics::kitty : sixel_ ? TerminalGraphics::sixel : TerminalGraphics::cells;
    return abilities;
}

TerminalAbilities probe_terminal(std::optional<TerminalGraphics> forced, std::chrono::milliseconds patience) {
    const char* term = std::getenv("TERM");
    // The Linux console has character cells only, and would print the kitty query as text.
    if (!forced && term != nullptr && std::string_view(term).starts_with("linux")) return {};
    auto deadline = std::chrono::steady_clock::now() + patience;
    winsize size{};
    const bool sized = ::ioctl(1, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0;
    ReplyReader reader(sized ? size.ws_col : 0, sized ? size.ws_row : 0);
    const PixelSize cell = sized ? cell_of_window(size.ws_col, size.ws_row, size.ws_xpixel, size.ws_ypixel) : PixelSize{};
    const bool pixels_wanted = forced != TerminalGraphics::cells;
    const bool ask_cell = pixels_wanted && !cell.known();
    if (!forced || ask_cell) {
        const bool ask_kitty = !forced && !inside_a_multiplexer();
        TerminalSession::write(std::string(ask_kitty ? kitty_query : "") + std::string(ask_cell ? cell_size_queries : "") +
                               std::string(device_attributes_query));
        read_answers(reader, deadline);
    }
    TerminalAbilities found = reader.abilities();
    const TerminalGraphics graphics = forced ? *forced : found.graphics;
    if (graphics == TerminalGraphics::sixel && (forced || found.answered)) {
        // A terminal that answered has the whole patience again, whatever its first answer
        // took; one asked and silent has had its patience.
        if (found.answered) deadline = std::chrono::steady_clock::now() + patience;
        TerminalSession::write(std::string(sixel_limit_query) + std::string(device_attributes_query));
        read_answers(reader, deadline);
        found = reader.abilities();
    }
    found.graphics = graphics;
    found.cell_answered = !cell.known() && found.cell.known();
    if (cell.known()) found.cell = cell;
    return found;
}

}  // namespace quillwork
