// Terminal key decoding. An escape sequence is ESC [ (CSI) or ESC O (SS3), parameters and a
// final byte; its modifiers are ignored, so Shift+Up is Up. Sequences that mean no key of the
// PC (F11, mouse reports, answers to queries) are consumed and dropped, and so are the string
// answers (ESC _, ESC P, ESC ] up to ESC \ or BEL) of graphics and other queries, whatever
// their length: past the longest key, the rest of a sequence or string is skipped byte by byte
// as it comes, never held. ESC followed by anything else is the Esc key and then that key.
#include "terminal_keys.h"

#include <optional>

#include "code_page_437.h"
#include "quillwork/keyboard.h"
#include "utf8.h"

namespace quillwork {

namespace {

constexpr char escape = '\x1b';
constexpr std::size_t longest_sequence = 32;  // no key's sequence is longer: past this, the rest is skipped
constexpr char cancel = '\x18', substitute = '\x1a';  // CAN and SUB end a string, as they abort one

constexpr int scan_home = 71, scan_end = 79, scan_page_up = 73, scan_page_down = 81, scan_insert = 82, scan_delete = 83;
constexpr int scan_f1 = 59, scan_f11 = 133, scan_f12 = 134;  // F1 to F10 follow each other

using Skipping = TerminalKeyDecoder::Skipping;

struct Decoded {
    std::size_t length = 0;  // bytes consumed; 0: the bytes so far do not finish a key
    std::string key;         // empty: the bytes mean no key
    Skipping then = Skipping::nothing;  // the bytes begin an answer whose rest is skipped
};

std::string scan_key(int scan_code) { return scan_code ? extended_key(scan_code) : std::string(); }

// The key of an ESC [ ... ~ sequence by its first parameter.
int tilde_scan_code(int number) {
    switch (number) {
        case 1: case 7: return scan_home;
        case 2: return scan_insert;
        case 3: return scan_delete;
        case 4: case 8: return scan_end;
        case 5: return scan_page_up;
        case 6: return scan_page_down;
        case 11: case 12: case 13: case 14: case 15: return scan_f1 + number - 11;  // F1..F5
        case 17: case 18: case 19: case 20: case 21: return scan_f1 + 5 + number - 17;  // F6..F10
        case 24: return scan_f12;
        default: return 0;
    }
}

// The key of a final byte that names it alone (after CSI or SS3).
std::string final_byte_key(char final) {
    switch (final) {
        case 'A': case 'a': return scan_key(scan_up);
        case 'B': case 'b': return scan_key(scan_down);
        case 'C': case 'c': return scan_key(scan_right);
        case 'D': case 'd': return scan_key(scan_left);
        case 'H': return scan_key(scan_home);
        case 'F': return scan_key(scan_end);
        case 'P': case 'Q': case 'R': case 'S': return scan_key(scan_f1 + (final - 'P'));
        case 'Z': return scan_key(15);  // Shift+Tab
        default: return {};
    }
}

// ESC O and a final: the cursor keys and F1..F4, and the keypad in application mode.
std::string single_shift_key(char final) {
    if (final == 'M') return "\r";
    if (final >= 'p' && final <= 'y') return std::string(1, static_cast<char>('0' + (final - 'p')));
    switch (final) {
        case 'j': return "*";
        case 'k': return "+";
        case 'l': return ",";
        case 'm': return "-";
        case 'n': return ".";
        case 'o': return "/";
        default: return final_byte_key(final);
    }
}

// The bytes of a string answer, or of a sequence's rest, that `bytes` holds from its start;
// `done` tells whether the answer ends there. A string ends at BEL, ESC \\, CAN or SUB, and
// before any other ESC (a key typed after an answer cut short); a sequence at its final byte,
// and before any byte that has no place in one.
std::size_t skipped_length(std::string_view bytes, Skipping skipping, bool& done) {
    done = true;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        const auto c = static_cast<unsigned char>(bytes[at]);
        if (skipping == Skipping::sequence) {
            if (c >= 0x40 && c <= 0x7E) return at + 1;
            if (c < 0x20 || c > 0x3F) return at;
            continue;
        }
        if (c == '\a' || c == cancel || c == substitute) return at + 1;
        if (c == escape) {
            if (at + 1 >= bytes.size()) break;  // ESC \\ or a key's ESC: the next byte tells
            return bytes[at + 1] == '\\' ? at + 2 : at;
        }
    }
    done = false;
    return skipping == Skipping::string && !bytes.empty() && bytes.back() == escape ? bytes.size() - 1 : bytes.size();
}

// A sequence that starts at bytes[0] == ESC.
Decoded decode_escape(std::string_view bytes) {
    if (bytes.size() < 2) return {};
    const char kind = bytes[1];
    // A string answer: ESC and its introducer alone may still be Alt and a key (see flush).
    if (kind == '_' || kind == 'P' || kind == ']') return bytes.size() < 3 ? Decoded{} : Decoded{2, {}, Skipping::string};
    if (kind != '[' && kind != 'O') return {1, "\x1b"};
    if (kind == '[' && bytes.size() >= 3 && bytes[2] == '[') {  // the Linux console's F1..F5
        if (bytes.size() < 4) return {};
        const char final = bytes[3];
        return {4, final >= 'A' && final <= 'E' ? scan_key(scan_f1 + (final - 'A')) : std::string()};
    }
    std::size_t at = 2;
    int first_number = -1;
    bool private_marker = false;
    while (at < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[at]);
        if (c >= '0' && c <= '9') {
            first_number = (first_number < 0 ? 0 : first_number) * 10 + (c - '0');
            if (first_number > 9999) first_number = 9999;
        } else if (c == ';' || c == ':') {
            if (first_number < 0) first_number = 0;
            while (at + 1 < bytes.size() && bytes[at + 1] != '~' && bytes[at + 1] >= 0x30 && bytes[at + 1] <= 0x3F) ++at;
        } else if (c >= 0x3C && c <= 0x3F) {
            private_marker = true;  // answers and mouse reports, never keys
        } else if (c == '$' && kind == '[' && first_number >= 0) {
            return {at + 1, scan_key(tilde_scan_code(first_number))};  // rxvt's Shift+key
        } else if (c >= 0x20 && c <= 0x2F) {
            private_marker = true;
        } else if (c >= 0x40 && c <= 0x7E) {
            const char final = static_cast<char>(c);
            if (private_marker) return {at + 1, {}};
            if (kind == 'O') return {at + 1, single_shift_key(final)};
            if (final == 't') return {at + 1, std::string(bytes.substr(0, at + 1))};  // a size report, for the back-end
            if (final == '~' || final == '^' || final == '@') return {at + 1, scan_key(tilde_scan_code(first_number))};
            return {at + 1, final_byte_key(final)};
        } else {
            return {1, "\x1b"};  // not a sequence after all
        }
        ++at;
        if (at >= longest_sequence) return {at, {}, Skipping::sequence};  // longer than any key: an answer
    }
    return {};
}

// A UTF-8 character that starts at bytes[0] (a byte of 0x80 or above); a byte that is not
// UTF-8 is dropped alone.
Decoded decode_character(std::string_view bytes) {
    const Utf8Unit unit = first_utf8_unit(bytes);
    if (unit.cut_short) return {};  // the rest of the character is still to come
    const auto code = unit.character ? code_of_character(*unit.character) : std::nullopt;
    return {unit.length, code && *code >= 32 ? std::string(1, static_cast<char>(*code)) : std::string()};
}

Decoded decode(std::string_view bytes) {
    const auto first = static_cast<unsigned char>(bytes[0]);
    if (first == escape) return decode_escape(bytes);
    if (first == 0x7F) return {1, "\b"};         // what most terminals send for Backspace
    if (first == 0) return {1, extended_key(3)};  // Ctrl+Space or Ctrl+@, as the PC gives it
    if (first < 0x80) return {1, std::string(1, static_cast<char>(first))};
    return decode_character(bytes);
}

}  // namespace

void TerminalKeyDecoder::feed(std::string_view bytes, std::vector<std::string>& keys) {
    held_.append(bytes);
    std::size_t at = 0;
    while (at < held_.size()) {
        const std::string_view rest = std::string_view(held_).substr(at);
        if (skipping_ != Skipping::nothing) {
            bool done = false;
            at += skipped_length(rest, skipping_, done);
            if (!done) break;
            skipping_ = Skipping::nothing;
            continue;
        }
        const Decoded decoded = decode(rest);
        if (decoded.length == 0) break;
        if (!decoded.key.empty()) keys.push_back(decoded.key);
        at += decoded.length;
        skipping_ = decoded.then;
    }
    held_.erase(0, at);
}

bool TerminalKeyDecoder::waiting() const {
    // Under way, an answer's ESC waits for the next byte however long: ESC \\ ends the answer,
    // anything else shows it was cut short and that the ESC was a key's.
    if (held_.empty() || skipping_ != Skipping::nothing) return false;
    // ESC and at most one byte after it, or the start of a UTF-8 character; anything longer
    // is a sequence under way, which only more bytes finish.
    return held_[0] != escape || held_.size() <= 2;
}

void TerminalKeyDecoder::flush(std::vector<std::string>& keys) {
    while (waiting()) {
        if (held_[0] == escape) keys.emplace_back("\x1b");
        held_.erase(0, 1);
        feed("", keys);
    }
}

PressedKey pressed_key(std::string_view key) {
    static constexpr std::string_view letters = "abcdefghijklmnopqrstuvwxyz";
    if (key.size() == 1 && key[0] >= 1 && key[0] <= 26 && key[0] != '\b' && key[0] != '\t' && key[0] != '\r')
        return {letters.substr(static_cast<std::size_t>(key[0] - 1), 1), false, true};
    return {function_key_name(key)};
}

bool is_size_report(std::string_view key) { return key.size() > 3 && key.starts_with("\x1b[") && key.back() == 't'; }

std::string_view function_key_name(std::string_view key) {
    static constexpr std::string_view names[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
    if (key.size() != 2 || key[0] != '\0') return {};
    const int scan = static_cast<unsigned char>(key[1]);
    if (scan >= scan_f1 && scan < scan_f1 + 10) return names[scan - scan_f1];
    if (scan == scan_f11 || scan == scan_f12) return names[10 + scan - scan_f11];
    return {};
}

}  // namespace quillwork
