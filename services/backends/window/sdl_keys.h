// The PC's key texts for keys pressed in the SDL window.
#pragma once

#include <SDL.h>

#include <string>
#include <string_view>
#include <vector>

#include "shared/display_keys.h"

namespace quillwork {

// The key text of a key press that gives no text of its own: Enter 13, Tab 9, Backspace 8,
// Esc 27, Ctrl+letter 1..26, and NUL + scan code for the arrows (72, 80, 75, 77), Home 71,
// End 79, PgUp 73, PgDn 81, Ins 82, Del 83, F1..F10 59..68, Shift+Tab 15 and the keypad's
// arrows without Num Lock. Empty for keys whose character comes as typed text.
std::string pc_key_for_press(const SDL_Keysym& key);

// A key press as the display keys' table names keys ("F11", "Enter" for either Enter, "Pause",
// a letter), with its modifiers; a key the table could not name has an empty name.
PressedKey display_press_for(const SDL_Keysym& key);

// The key texts of typed text (UTF-8, as SDL's text input gives it, Shift and Caps Lock
// applied): one code page 437 byte a character; characters the code page lacks, controls and
// bytes that are not UTF-8 are dropped.
std::vector<std::string> pc_keys_for_text(std::string_view utf8);

}  // namespace quillwork
