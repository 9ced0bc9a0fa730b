// The bytes a terminal sends for key presses, decoded into the PC's key texts: the escape
// sequences of xterm, VTE, tmux, rxvt and the Linux console, and UTF-8 characters through
// code page 437.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/display_keys.h"
#include "shared/pointer_change.h"

namespace quillwork {

// A report of the mouse's left button on the terminal's cell (`column`, `row`), counted from 1:
// pressed, moved while held (a drag) or let go.
struct MouseReport {
    using Change = PointerChange;
    Change change;
    int column;
    int row;
    bool operator==(const MouseReport&) const = default;
};

// The decoder hands a mouse report on among the keys, in order, as a text that no key has (ESC
// and more after it); this reads it back, nullopt for a key.
std::optional<MouseReport> mouse_report_in(std::string_view key);

// The name of a function key's PC key text ("F12"), as the display keys' table names keys;
// empty for any other key.
std::string_view function_key_name(std::string_view key);

// A key as the display keys' table knows it: a function key by its name, and a control
// character that only Ctrl and a letter type (Ctrl+L; not Tab, Enter or Backspace, whose own
// keys send them) as that letter with Ctrl held.
PressedKey pressed_key(std::string_view key);

// Whether a decoded "key" is the terminal's report of its size, which the decoder passes on.
bool is_size_report(std::string_view key);

class TerminalKeyDecoder {
public:
    // Decodes `bytes`, appending each finished key to `keys`, and each report of the left button
    // in the mouse's SGR encoding (ESC [ < ...) as its report's text (mouse_report_in); any other
    // mouse report (another button, the wheel, the old encoding's ESC [ M and three bytes, one
    // malformed or cut short) is dropped whole. The start of an escape sequence
    // or of a UTF-8 character waits for the bytes that finish it. A control sequence or string
    // that is no key (a terminal's answer, however long and however late) is dropped whole as
    // its bytes come, so what is held stays a few bytes. A report of the terminal's size
    // (CSI ... t: its cell or window in pixels, as a resize makes it send) is passed on as its
    // bytes, for the back-end: it starts with ESC, as no key text but Esc's does.
    void feed(std::string_view bytes, std::vector<std::string>& keys);
    // True while the bytes held mean keys if nothing follows them soon (a lone Esc, say).
    bool waiting() const;
    // The terminal went quiet: what waits is taken as typed, so a lone Esc is the Esc key. A
    // sequence or string already under way is no key: it stays under way.
    void flush(std::vector<std::string>& keys);

    enum class Skipping { nothing, sequence, string };

private:
    std::string held_;
    Skipping skipping_ = Skipping::nothing;  // the rest of an answer being dropped
};

}  // namespace quillwork
