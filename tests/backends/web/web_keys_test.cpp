// Keys pressed on the browser page as the PC's key texts: the same codes as the window's for
// the keys without a character, Ctrl and the letters, typed characters through code page 437,
// and the keys the program never gets.
#include <gtest/gtest.h>

#include "quillwork/keyboard.h"
#include "web/web_keys.h"

namespace quillwork {
namespace {

// The flags are positional and default to false, so a later modifier needs the earlier ones
// spelled out: pressed("@", false, true, true) is Ctrl+Alt. Shift doesn't change the text, so a
// row for a shifted letter passes "A" itself. The keys are string literals, so a view of them
// stays valid until the loop below reads the table.
BrowserKey pressed(std::string_view key, bool shift = false, bool control = false, bool alt = false, bool meta = false) {
    // All four flags are bool, so a swapped pair would still compile and quietly test another
    // modifier.
    return {key, shift, control, alt, meta};
}

// One table row per key press. Ctrl with a letter gives the letter's place in the alphabet, so z,
// the 26th, gives 0x1a, with or without Shift. Typed characters arrive as UTF-8 and leave as one
// byte: C3 A9 becomes 82. The bytes C0 AE would decode to "." if overlong forms were let through,
// hence the empty result.
TEST(WebKeys, KeysGiveThePcCodesOfTheWindow) {
    const struct {
        const char* what;
        BrowserKey key;
        // Empty when the program gets no key from the press.
        std::string expected;
    } cases[] = {
        {"Enter", pressed("Enter"), "\r"},
        {"Tab", pressed("Tab"), "\t"},
        {"Shift+Tab", pressed("Tab", true), extended_key(15)},
        {"Backspace", pressed("Backspace"), "\b"},
        {"Esc", pressed("Escape"), "\x1b"},
        {"Up", pressed("ArrowUp"), extended_key(72)},
        {"Down", pressed("ArrowDown"), extended_key(80)},
        {"Left", pressed("ArrowLeft"), extended_key(75)},
        {"Right", pressed("ArrowRight"), extended_key(77)},
        {"Home", pressed("Home"), extended_key(71)},
        {"End", pressed("End"), extended_key(79)},
        {"PgUp", pressed("PageUp"), extended_key(73)},
        {"PgDn", pressed("PageDown"), extended_key(81)},
        {"Ins", pressed("Insert"), extended_key(82)},
        {"Del", pressed("Delete"), extended_key(83)},
        {"F1", pressed("F1"), extended_key(59)},
        {"F10", pressed("F10"), extended_key(68)},
        {"Shift+Up is Up", pressed("ArrowUp", true), extended_key(72)},
        {"Ctrl+A", pressed("a", false, true), "\x01"},
        {"Ctrl+Z", pressed("z", false, true), "\x1a"},
        {"Ctrl+Shift+C", pressed("C", true, true), "\x03"},
        {"a letter", pressed("a"), "a"},
        {"Shift+letter", pressed("A", true), "A"},
        {"space", pressed(" "), " "},
        {"a brace", pressed("{"), "{"},
        {"é through code page 437", pressed("\xc3\xa9"), "\x82"},
        {"½", pressed("\xc2\xbd"), "\xab"},
        {"AltGr (Ctrl+Alt) types its character", pressed("@", false, true, true), "@"},
        {"Alt+letter types the letter, as SDL's text input does", pressed("x", false, false, true), "x"},
        {"Ctrl+digit gives nothing", pressed("1", false, true), ""},
        {"Meta combinations are the system's", pressed("a", false, false, false, true), ""},
        {"F11 is the page's full screen", pressed("F11"), ""},
        {"F12 is the browser's", pressed("F12"), ""},
        {"a modifier alone", pressed("Shift", true), ""},
        {"a dead key", pressed("Dead"), ""},
        {"a character the code page lacks", pressed("\xe2\x82\xac"), ""},
        {"a character beyond the Basic Multilingual Plane", pressed("\xf0\x9f\x98\x80"), ""},
        {"a broken UTF-8 sequence", pressed("\xc3"), ""},
        {"an overlong form is no character", pressed("\xc0\xae"), ""},
    };
    // EXPECT rather than ASSERT, so one failing row doesn't hide those after it; the row's text
    // says which one failed.
    for (const auto& c : cases) EXPECT_EQ(pc_key_for_keydown(c.key), c.expected) << c.what;
}

}  // namespace
}  // namespace quillwork
