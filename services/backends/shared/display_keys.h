// The display's keys: the keys a back-end keeps for itself instead of handing them to the
// program (full screen, a screenshot, a recording, Pause, the page's way out of the screen, the
// terminal's repaint).
// One table says which key does what where, and what the page says of it: the window and the
// terminal look their keys up in it, and the site's build writes the page's share of it into
// the page's script and its key hint (services/tools/write_page_display_keys.cpp), so that the
// page's keys follow the same rows. Standard C++ alone, so that build can compile it for the
// build machine.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quillwork {

enum class DisplayAction {
    full_screen,   // the display fills the screen, or leaves it
    leave_screen,  // the keys leave the picture for the page's buttons
    screenshot,    // a PNG of the picture, once the keys before it are taken
    recording,     // a GIF recording starts, or stops
    pause,         // the program stands still until the next key
    repaint,       // the whole screen is drawn again, over whatever damaged it
};

// Where a key can be the display's. A terminal that shows pixels (sixel, kitty) records; one
// that shows character cells, or its graphics in a window, does not.
enum DisplayPlace : unsigned {
    in_window = 1u << 0,
    on_terminal = 1u << 1,
    on_pixel_terminal = 1u << 2,
    on_page = 1u << 3,
};

// What a row asks of the modifiers: none (whatever is held), Alt held, or Ctrl held without
// Alt or Meta (Ctrl+Alt is AltGr on some systems, Meta the system's own shortcuts).
enum class KeyModifier { none, alt, control };

struct DisplayKey {
    std::string_view key;  // as the browser's KeyboardEvent.key names it: "F11", "Enter", "Pause", "m"
    KeyModifier modifier;
    DisplayAction action;
    unsigned places;             // DisplayPlace flags
    std::string_view page_hint;  // what the page says of the key under the program's keys, if anything
};

// A key pressed, named as the table names keys (a letter in either case), with its modifiers.
struct PressedKey {
    std::string_view key;
    bool alt = false;
    bool control = false;
    bool meta = false;
};

// Every row, in the order the page says them.
std::span<const DisplayKey> display_keys();

// What the key does in `place`, if it is one of the display's there. A back-end acts on the
// first press of a held key, not on its repeats.
std::optional<DisplayAction> display_action(DisplayPlace place, const PressedKey& pressed);

// While the program is paused, these actions still act; any other key, Pause too, resumes it.
bool kept_while_paused(DisplayAction action);

// The key as a person names it: "F11", "Alt+Enter", "Ctrl+M".
std::string display_key_name(const DisplayKey& key);

}  // namespace quillwork
