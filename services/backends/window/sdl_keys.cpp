// Key presses in the window as the PC's key texts. Printable characters come from SDL's text
// input, so the keyboard layout, Shift and Caps Lock apply; the rest is mapped here by key.
#include "sdl_keys.h"

#include "code_page_437.h"
#include "quillwork/keyboard.h"
#include "utf8.h"

namespace quillwork {

namespace {

// Scan codes of the keys that have no character code.
int scan_code_for(SDL_Keycode key) {
    switch (key) {
        case SDLK_UP: return scan_up;
        case SDLK_DOWN: return scan_down;
        case SDLK_LEFT: return scan_left;
        case SDLK_RIGHT: return scan_right;
        case SDLK_HOME: return 71;
        case SDLK_END: return 79;
        case SDLK_PAGEUP: return 73;
        case SDLK_PAGEDOWN: return 81;
        case SDLK_INSERT: return 82;
        case SDLK_DELETE: return 83;
        default: break;
    }
    if (key >= SDLK_F1 && key <= SDLK_F10) return 59 + static_cast<int>(key - SDLK_F1);
    return 0;
}

// The keypad without Num Lock: its keys move the cursor, as on the PC.
int keypad_scan_code_for(SDL_Scancode key) {
    switch (key) {
        case SDL_SCANCODE_KP_8: return scan_up;
        case SDL_SCANCODE_KP_2: return scan_down;
        case SDL_SCANCODE_KP_4: return scan_left;
        case SDL_SCANCODE_KP_6: return scan_right;
        case SDL_SCANCODE_KP_7: return 71;
        case SDL_SCANCODE_KP_1: return 79;
        case SDL_SCANCODE_KP_9: return 73;
        case SDL_SCANCODE_KP_3: return 81;
        case SDL_SCANCODE_KP_0: return 82;
        case SDL_SCANCODE_KP_PERIOD: return 83;
        default: return 0;
    }
}

// The key's name as KeyboardEvent.key gives it, for the keys SDL can name alike.
std::string_view key_name_for(SDL_Keycode key) {
    static constexpr std::string_view function_keys[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
    static constexpr std::string_view letters = "abcdefghijklmnopqrstuvwxyz";
    if (key >= SDLK_F1 && key <= SDLK_F12) return function_keys[key - SDLK_F1];
    if (key >= SDLK_a && key <= SDLK_z) return letters.substr(static_cast<std::size_t>(key - SDLK_a), 1);
    switch (key) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return "Enter";
        case SDLK_PAUSE: return "Pause";
        default: return {};
    }
}

}  // namespace

PressedKey display_press_for(const SDL_Keysym& key) {
    return {key_name_for(key.sym), (key.mod & KMOD_ALT) != 0, (key.mod & KMOD_CTRL) != 0, (key.mod & KMOD_GUI) != 0};
}

std::string pc_key_for_press(const SDL_Keysym& key) {
    const bool shift = (key.mod & KMOD_SHIFT) != 0;
    const bool control = (key.mod & KMOD_CTRL) != 0 && (key.mod & (KMOD_ALT | KMOD_MODE)) == 0;  // not AltGr
    switch (key.sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return "\r";
        case SDLK_TAB: return shift ? extended_key(15) : "\t";
        case SDLK_BACKSPACE: return "\b";
        case SDLK_ESCAPE: return "\x1b";
        default: break;
    }
    if (control && key.sym >= SDLK_a && key.sym <= SDLK_z) return std::string(1, static_cast<char>(key.sym - SDLK_a + 1));
    if (const int scan = scan_code_for(key.sym)) return extended_key(scan);
    if ((key.mod & KMOD_NUM) == 0)
        if (const int scan = keypad_scan_code_for(key.scancode)) return extended_key(scan);
    return {};
}

std::vector<std::string> pc_keys_for_text(std::string_view utf8) {
    std::vector<std::string> keys;
    for (std::size_t at = 0; at < utf8.size();) {
        const Utf8Unit unit = first_utf8_unit(utf8.substr(at));
        at += unit.length;
        if (!unit.character || *unit.character < 32 || *unit.character == 127) continue;  // not UTF-8, or a control
        if (const auto code = code_of_character(*unit.character)) keys.emplace_back(1, static_cast<char>(*code));
    }
    return keys;
}

}  // namespace quillwork
