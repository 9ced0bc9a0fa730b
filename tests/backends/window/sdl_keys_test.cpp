// Keys pressed in the window as the PC's key texts: the keys that give no character, Ctrl and
// the letters, the keypad with and without Num Lock, and typed text through code page 437; and
// the display's keys as the window finds them in their table.
#include <gtest/gtest.h>

#include "quillwork/keyboard.h"
#include "window/sdl_keys.h"

namespace quillwork {
namespace {

// A key press as SDL would report it. Fields not named are zero, and the scancode is given only in
// the keypad cases.
SDL_Keysym key(SDL_Keycode sym, Uint16 mod = KMOD_NONE, SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN) {
    SDL_Keysym keysym{};
    keysym.sym = sym;
    keysym.mod = mod;
    keysym.scancode = scancode;
    return keysym;
}

// An empty text means that the press itself gives the program no key: for letters and for digits
// under Num Lock the character comes as typed text, which pc_keys_for_text turns into keys. Ctrl
// with a letter gives the letter's place in the alphabet, Z being 26 or 0x1a, with Shift or
// without. Ctrl together with Alt is how AltGr can show itself, so it must not become a control
// code.
TEST(SdlKeys, KeysWithoutACharacterGiveThePcCodes) {
    const struct {
        const char* what;
        SDL_Keysym pressed;
        std::string expected;
    } cases[] = {
        {"Enter", key(SDLK_RETURN), "\r"},
        {"keypad Enter", key(SDLK_KP_ENTER), "\r"},
        {"Tab", key(SDLK_TAB), "\t"},
        {"Shift+Tab", key(SDLK_TAB, KMOD_LSHIFT), extended_key(15)},
        {"Backspace", key(SDLK_BACKSPACE), "\b"},
        {"Esc", key(SDLK_ESCAPE), "\x1b"},
        {"Up", key(SDLK_UP), extended_key(72)},
        {"Down", key(SDLK_DOWN), extended_key(80)},
        {"Left", key(SDLK_LEFT), extended_key(75)},
        {"Right", key(SDLK_RIGHT), extended_key(77)},
        {"Home", key(SDLK_HOME), extended_key(71)},
        {"End", key(SDLK_END), extended_key(79)},
        {"PgUp", key(SDLK_PAGEUP), extended_key(73)},
        {"PgDn", key(SDLK_PAGEDOWN), extended_key(81)},
        {"Ins", key(SDLK_INSERT), extended_key(82)},
        {"Del", key(SDLK_DELETE), extended_key(83)},
        {"F1", key(SDLK_F1), extended_key(59)},
        {"F10", key(SDLK_F10), extended_key(68)},
        {"Ctrl+A", key(SDLK_a, KMOD_LCTRL), "\x01"},
        {"Ctrl+Z", key(SDLK_z, KMOD_RCTRL), "\x1a"},
        {"Ctrl+Shift+C", key(SDLK_c, KMOD_LCTRL | KMOD_LSHIFT), "\x03"},
        {"keypad 8 without Num Lock", key(SDLK_KP_8, KMOD_NONE, SDL_SCANCODE_KP_8), extended_key(72)},
        {"keypad . without Num Lock", key(SDLK_KP_PERIOD, KMOD_NONE, SDL_SCANCODE_KP_PERIOD), extended_key(83)},
        {"keypad 8 with Num Lock types 8", key(SDLK_KP_8, KMOD_NUM, SDL_SCANCODE_KP_8), ""},
        {"a letter comes as text", key(SDLK_a), ""},
        {"Shift+letter comes as text", key(SDLK_a, KMOD_LSHIFT), ""},
        {"AltGr (Ctrl+Alt) comes as text", key(SDLK_q, KMOD_LCTRL | KMOD_RALT), ""},
        {"F11 is not a key of the program", key(SDLK_F11), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(pc_key_for_press(c.pressed), c.expected) << c.what;
}

// The lookup has two steps: display_press_for describes the SDL key in the table's terms, and
// display_action finds the action for it in in_window. No action leaves the key to the program, so
// Enter is the display's only with Alt. Ctrl+M has the same code as Enter, 13, and has to stay the
// program's.
TEST(SdlKeys, TheDisplaysKeysAreFoundInTheirTable) {
    using Action = std::optional<DisplayAction>;
    const struct {
        const char* what;
        SDL_Keysym pressed;
        Action action;
    } cases[] = {
        {"F11", key(SDLK_F11), DisplayAction::full_screen},
        {"Alt+Enter", key(SDLK_RETURN, KMOD_LALT), DisplayAction::full_screen},
        {"Alt+keypad Enter", key(SDLK_KP_ENTER, KMOD_RALT), DisplayAction::full_screen},
        {"Enter", key(SDLK_RETURN), std::nullopt},
        {"F12", key(SDLK_F12), DisplayAction::screenshot},
        {"F9", key(SDLK_F9), DisplayAction::recording},
        {"Pause", key(SDLK_PAUSE), DisplayAction::pause},
        {"Ctrl+M is the program's second Enter", key(SDLK_m, KMOD_LCTRL), std::nullopt},
        {"F10", key(SDLK_F10), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(display_action(in_window, display_press_for(c.pressed)), c.action) << c.what;
}

// Each character becomes a key of its own, in the order typed, and what cannot be converted is
// left out without stopping the rest.
TEST(SdlKeys, TypedTextBecomesCodePage437Keys) {
    EXPECT_EQ(pc_keys_for_text("aA "), (std::vector<std::string>{"a", "A", " "}));
    // Two bytes in UTF-8, one key in the code page.
    EXPECT_EQ(pc_keys_for_text("é"), (std::vector<std::string>{"\x82"}));
    EXPECT_EQ(pc_keys_for_text("ß½"), (std::vector<std::string>{"\xe1", "\xab"}));
    EXPECT_EQ(pc_keys_for_text("€x"), (std::vector<std::string>{"x"})) << "the code page has no euro sign";
    // 0x80 only continues a character and has none before it here. The letter y is no hex digit,
    // so the escape in the literal ends ahead of it.
    EXPECT_EQ(pc_keys_for_text("\x80y"), (std::vector<std::string>{"y"})) << "a stray byte is dropped";
    // 0xC3 announces a second byte, but y is not a continuation byte; it has to be read again as a
    // character of its own.
    EXPECT_EQ(pc_keys_for_text("\xc3y"), (std::vector<std::string>{"y"})) << "a character cut short is dropped, not what follows";
    // These two bytes would decode to 0x2E, a full stop, which UTF-8 allows only as a single byte.
    EXPECT_EQ(pc_keys_for_text("\xc0\xaey"), (std::vector<std::string>{"y"})) << "an overlong form is no character";
}

}  // namespace
}  // namespace quillwork
