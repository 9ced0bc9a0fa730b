// Keydown events of the browser page as the PC's key texts. The browser gives the character
// with the layout, Shift and Caps Lock applied (and the keypad's arrows without Num Lock as
// arrows), so one table of key names and the code page do the rest.
#include "web_keys.h"

#include <optional>
#include <utility>

#include "code_page_437.h"
#include "quillwork/keyboard.h"
#include "utf8.h"

namespace quillwork {

namespace {

// The one character of `text`, if it is exactly one UTF-8 character.
std::optional<char32_t> single_character(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const Utf8Unit unit = first_utf8_unit(text);
    if (unit.length != text.size()) return std::nullopt;
    return unit.character;
}

int scan_code_for(std::string_view name) {
    static constexpr std::pair<std::string_view, int> scanned[] = {
        {"ArrowUp", scan_up},   {"ArrowDown", scan_down}, {"ArrowLeft", scan_left}, {"ArrowRight", scan_right},
        {"Home", 71},           {"End", 79},              {"PageUp", 73},           {"PageDown", 81},
        {"Insert", 82},         {"Delete", 83},           {"F1", 59},               {"F2", 60},
        {"F3", 61},             {"F4", 62},               {"F5", 63},               {"F6", 64},
        {"F7", 65},             {"F8", 66},               {"F9", 67},               {"F10", 68},
    };
    for (const auto& [key_name, scan] : scanned)
        if (name == key_name) return scan;
    return 0;
}

}  // namespace

std::string pc_key_for_keydown(const BrowserKey& pressed) {
    if (pressed.meta) return {};  // the system's and the browser's own shortcuts
    const std::string_view key = pressed.key;
    if (key == "Enter") return "\r";
    if (key == "Tab") return pressed.shift ? extended_key(15) : "\t";
    if (key == "Backspace") return "\b";
    if (key == "Escape") return "\x1b";
    if (const int scan = scan_code_for(key)) return extended_key(scan);
    const auto character = single_character(key);
    if (!character) return {};  // "Shift", "Dead", "F11", "Unidentified", ...
    const bool control = pressed.control && !pressed.alt;  // Ctrl+Alt is AltGr on some systems
    if (control) {
        if (*character >= 'a' && *character <= 'z') return std::string(1, static_cast<char>(*character - 'a' + 1));
        if (*character >= 'A' && *character <= 'Z') return std::string(1, static_cast<char>(*character - 'A' + 1));
        return {};
    }
    if (*character < 32 || *character == 127) return {};
    if (const auto code = code_of_character(*character)) return std::string(1, static_cast<char>(*code));
    return {};
}

}  // namespace quillwork
