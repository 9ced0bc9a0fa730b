// The table of the display's keys, and how a pressed key is found in it.
#include "display_keys.h"

namespace quillwork {

namespace {

constexpr DisplayKey table[] = {
    {"F11", KeyModifier::none, DisplayAction::full_screen, in_window | on_page, ""},
    {"Enter", KeyModifier::alt, DisplayAction::full_screen, in_window | on_page, ""},
    // Ctrl+M is only a second Enter to the programs, so the page can take it.
    {"m", KeyModifier::control, DisplayAction::leave_screen, on_page,
     "Ctrl+M leaves the screen for the page's buttons (Tab and Shift+Tab then move between them); click the "
     "screen or Tab back to it to type there again."},
    // F12 is the browser's own; F9 is a key for the program where nothing records.
    {"F12", KeyModifier::none, DisplayAction::screenshot, in_window | on_terminal | on_pixel_terminal, ""},
    {"F9", KeyModifier::none, DisplayAction::recording, in_window | on_pixel_terminal, ""},
    {"Pause", KeyModifier::none, DisplayAction::pause, in_window | on_page,
     "Pause (Pause/Break) holds the program until the next key."},
    // A terminal's picture is damaged by others (a selection, a stray message); the window and
    // the page redraw their own.
    {"l", KeyModifier::control, DisplayAction::repaint, on_terminal | on_pixel_terminal, ""},
};

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool same_key(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

bool modifiers_fit(KeyModifier wanted, const PressedKey& pressed) {
    switch (wanted) {
        case KeyModifier::alt: return pressed.alt;
        case KeyModifier::control: return pressed.control && !pressed.alt && !pressed.meta;
        case KeyModifier::none: break;
    }
    return true;
}

}  // namespace

std::span<const DisplayKey> display_keys() { return table; }

std::optional<DisplayAction> display_action(DisplayPlace place, const PressedKey& pressed) {
    for (const DisplayKey& row : table)
        if ((row.places & place) != 0 && same_key(row.key, pressed.key) && modifiers_fit(row.modifier, pressed))
            return row.action;
    return std::nullopt;
}

bool kept_while_paused(DisplayAction action) { return action != DisplayAction::pause; }

std::string display_key_name(const DisplayKey& key) {
    std::string name = key.modifier == KeyModifier::alt ? "Alt+" : key.modifier == KeyModifier::control ? "Ctrl+" : "";
    name += key.key;
    if (key.key.size() == 1) name.back() = upper(name.back());  // a letter as printed on its key
    return name;
}

}  // namespace quillwork
