// The PC's key texts for keys pressed in the browser page, the same as in the window.
#pragma once

#include <string>
#include <string_view>

namespace quillwork {

// A keydown event as the page reports it: KeyboardEvent.key ("a", "É", "Enter", "ArrowUp",
// "F5", "Dead", ...) and the modifiers held.
struct BrowserKey {
    std::string_view key;
    bool shift = false;
    bool control = false;
    bool alt = false;
    bool meta = false;
};

// The key text of a keydown: Enter 13, Tab 9 (Shift+Tab NUL + 15), Backspace 8, Esc 27,
// Ctrl+letter 1..26, NUL + scan code for the arrows (72, 80, 75, 77), Home 71, End 79,
// PgUp 73, PgDn 81, Ins 82, Del 83 and F1..F10 59..68, and a typed character as its code
// page 437 byte. Empty for keys the program never gets (F11, F12, Meta combinations, dead keys,
// characters the code page lacks).
std::string pc_key_for_keydown(const BrowserKey& pressed);

}  // namespace quillwork
