// Line input with echo: the prompt, typing with Backspace, Enter; the answer checked against
// its target, and "Redo from start" with the prompt again when it does not fit. A program's
// argument answers its first text line input instead of the keyboard.
#include <algorithm>
#include <cfloat>
#include <optional>
#include <string>
#include <utility>

#include "machine.h"
#include "number_scan.h"
#include "pacing.h"
#include "quillwork/keyboard.h"
#include "quillwork/numbers.h"
#include "quillwork/screen.h"
#include "screen_ops.h"

namespace quillwork {

namespace {

constexpr std::size_t longest_line = 255;

bool is_blank(char c) { return c == ' '; }

std::string_view trim_blanks(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

// A text answer: between double quotes as it stands (only blanks may follow the closing quote;
// an unclosed quote runs to the end), else without its outer blanks and without a comma.
std::optional<std::string> text_answer(std::string_view typed) {
    std::string_view rest = typed;
    while (!rest.empty() && is_blank(rest.front())) rest.remove_prefix(1);
    if (!rest.empty() && rest.front() == '"') {
        rest.remove_prefix(1);
        const std::size_t close = rest.find('"');
        if (close == std::string_view::npos) return std::string(rest);
        if (!trim_blanks(rest.substr(close + 1)).empty()) return std::nullopt;
        return std::string(rest.substr(0, close));
    }
    if (rest.find(',') != std::string_view::npos) return std::nullopt;
    return std::string(trim_blanks(rest));
}

// A number answer: one number and nothing else but blanks; empty is 0.
std::optional<float> number_answer(std::string_view typed) {
    const std::string_view text = trim_blanks(typed);
    if (text.empty()) return 0.0f;
    const auto scanned = scan_number(text, 0);
    if (!scanned || scanned->end != text.size()) return std::nullopt;
    if (scanned->value > FLT_MAX || scanned->value < -FLT_MAX) return std::nullopt;
    return static_cast<float>(scanned->value);
}

bool is_typable(const std::string& key) {
    if (key.size() != 1) return false;
    const auto code = static_cast<unsigned char>(key[0]);
    return code >= 32 && code != 127;
}

std::string typed_line(std::string_view prompt, QuestionMark question) {
    Machine& m = machine();
    Screen& screen = m.screen;
    write_text(prompt, LineEnd::no);
    if (question == QuestionMark::yes) write_text("? ", LineEnd::no);
    std::string typed;
    while (true) {
        screen.input_cursor = screen.cursor;
        const std::string key = m.wait_key();
        if (key == "\r") break;
        if (key == "\b") {
            if (typed.empty()) continue;
            typed.pop_back();
            cursor_back(screen);
            put_character(screen, ' ');
            cursor_back(screen);
            m.spend(cost::character);
        } else if (is_typable(key) && typed.size() < longest_line) {
            typed += key;
            write_text(key, LineEnd::no);
        }
    }
    screen.input_cursor.reset();
    return typed;
}

template <typename Answer>
auto read_line(std::string_view prompt, QuestionMark question, StayOnLine stay, Answer answer_of) {
    Screen& screen = machine().screen;
    while (true) {
        const std::string typed = typed_line(prompt, question);
        if (auto answer = answer_of(typed)) {
            if (stay == StayOnLine::no) line_end(screen);
            return *answer;
        }
        line_end(screen);
        write_text("Redo from start", LineEnd::yes);
    }
}

// The answer given from outside (the command line, a drop): the screen shows it as typed, as
// far as the row has room (a full path would run on over the rows below), and it is taken
// whole, commas and outer blanks too, since no typing rules stood between the user and it.
std::string answer_as_typed(std::string_view prompt, QuestionMark question, StayOnLine stay, const std::string& answer) {
    Screen& screen = machine().screen;
    write_text(prompt, LineEnd::no);
    if (question == QuestionMark::yes) write_text("? ", LineEnd::no);
    const auto room = static_cast<std::size_t>(std::max(0, screen.columns - screen.cursor.column));
    write_text(std::string_view(answer).substr(0, room), LineEnd::no);
    if (stay == StayOnLine::no) line_end(screen);
    return answer;
}

}  // namespace

std::string read_line_text(std::string_view prompt, QuestionMark question, StayOnLine stay) {
    Machine& m = machine();
    if (m.given_file_name) return answer_as_typed(prompt, question, stay, *std::exchange(m.given_file_name, std::nullopt));
    return read_line(prompt, question, stay, text_answer);
}

bool file_given() { return machine().given_file_name.has_value(); }

bool take_dropped_file() {
    Machine& m = machine();
    const auto dropped = m.backend().take_dropped_file();
    if (!dropped) return false;
    m.given_file_name = m.name_host_file(*dropped);
    return true;
}

float read_line_number(std::string_view prompt, QuestionMark question, StayOnLine stay) {
    return read_line(prompt, question, stay, number_answer);
}

}  // namespace quillwork
