// The key-script parser. Line ends are ignored; every other character outside braces is the
// key of its code page 437 code; a brace starts a token. Anything else is a script error.
#include "key_script.h"

#include <charconv>
#include <optional>
#include <utility>

#include "code_page_437.h"

namespace quillwork {

namespace {

std::string extended(int scan) { return std::string(1, '\0') + static_cast<char>(scan); }

std::optional<std::string> named_key(std::string_view name) {
    static const std::pair<std::string_view, int> plain[] = {
        {"enter", 13}, {"tab", 9}, {"bs", 8}, {"esc", 27}, {"space", 32}, {"lbrace", '{'}};
    static const std::pair<std::string_view, int> scanned[] = {
        {"up", 72},   {"down", 80}, {"left", 75}, {"right", 77}, {"home", 71},
        {"end", 79},  {"pgup", 73}, {"pgdn", 81}, {"ins", 82},   {"del", 83}};
    for (const auto& [key_name, code] : plain)
        if (name == key_name) return std::string(1, static_cast<char>(code));
    for (const auto& [key_name, scan] : scanned)
        if (name == key_name) return extended(scan);
    if (name.size() >= 2 && name[0] == 'f') {
        int number = 0;
        const auto [end, error] = std::from_chars(name.data() + 1, name.data() + name.size(), number);
        if (error == std::errc() && end == name.data() + name.size() && number >= 1 && number <= 10 &&
            name[1] != '0')
            return extended(58 + number);
    }
    return std::nullopt;
}

class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    std::vector<ScriptStep> parse() {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '\n' || c == '\r') {
                if (c == '\n') ++line_;
                ++pos_;
            } else if (c == '{') {
                token();
            } else if (c == '}') {
                error("a '}' with no '{' before it");
            } else {
                key(character_key());
            }
        }
        if (in_burst_) error("{burst} is not closed by {/burst}", burst_line_);
        return std::move(steps_);
    }

private:
    [[noreturn]] void error(const std::string& what, int line = 0) const {
        throw KeyScriptError("key script line " + std::to_string(line ? line : line_) + ": " + what);
    }

    std::string character_key() {
        const auto first = static_cast<unsigned char>(text_[pos_]);
        const int length = first < 0x80 ? 1 : (first >> 5) == 0x6 ? 2 : (first >> 4) == 0xE ? 3 : (first >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || pos_ + static_cast<std::size_t>(length) > text_.size()) error("the text is not UTF-8");
        char32_t character = length == 1 ? first : first & (0x7F >> length);
        for (int i = 1; i < length; ++i) {
            const auto next = static_cast<unsigned char>(text_[pos_ + static_cast<std::size_t>(i)]);
            if ((next & 0xC0) != 0x80) error("the text is not UTF-8");
            character = (character << 6) | (next & 0x3F);
        }
        const std::string shown(text_.substr(pos_, static_cast<std::size_t>(length)));
        pos_ += static_cast<std::size_t>(length);
        if (character == U'\t') error("a tab character is not a key; write {tab}");
        const auto code = code_of_character(character);
        if (!code) error("'" + shown + "' is not a character of code page 437");
        return std::string(1, static_cast<char>(*code));
    }

    // A whole number in [low, high] that is the argument of a token.
    long long argument(std::string_view name, std::string_view text, long long low, long long high) const {
        long long value = 0;
        const auto [end, error_code] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || error_code != std::errc() || end != text.data() + text.size() || value < low ||
            value > high)
            error("{" + std::string(name) + "} needs a whole number from " + std::to_string(low) + " to " +
                  std::to_string(high) + ", not '" + std::string(text) + "'");
        return value;
    }

    void token() {
        const std::size_t close = text_.find('}', pos_);
        // Only the token itself is searched for a line end: a long line of tokens is read in
        // time in proportion to its length, not to its length squared.
        if (close == std::string_view::npos || text_.substr(pos_, close - pos_).find_first_of("\r\n") != std::string_view::npos)
            error("a '{' is not closed by '}' on its line");
        const std::string_view inside = text_.substr(pos_ + 1, close - pos_ - 1);
        pos_ = close + 1;
        const std::size_t space = inside.find(' ');
        const std::string_view name = inside.substr(0, space);
        const std::string_view rest = space == std::string_view::npos ? std::string_view{} : inside.substr(space + 1);
        const bool has_argument = space != std::string_view::npos;

        if (name == "code" && has_argument) return key(std::string(1, static_cast<char>(argument(name, rest, 0, 255))));
        if (name == "scan" && has_argument) return key(extended(static_cast<int>(argument(name, rest, 0, 255))));
        if (name == "wait" && has_argument) {
            if (in_burst_) error("{wait} cannot stand inside a burst");
            steps_.push_back({ScriptStep::Kind::wait, {}, argument(name, rest, 0, 1'000'000'000'000LL), {}});
            return;
        }
        if (name == "shot") {
            if (!has_argument || rest.empty()) error("{shot} needs a path: {shot PATH}");
            if (in_burst_) error("{shot} cannot stand inside a burst");
            steps_.push_back({ScriptStep::Kind::shot, {}, 0, std::string(rest)});
            return;
        }
        if (has_argument) error("{" + std::string(inside) + "} is not a token");
        if (name == "burst") {
            if (in_burst_) error("a {burst} cannot stand inside another");
            in_burst_ = true;
            burst_line_ = line_;
            steps_.push_back({ScriptStep::Kind::keys, {}, 0, {}});
            return;
        }
        if (name == "/burst") {
            if (!in_burst_) error("{/burst} with no {burst} before it");
            in_burst_ = false;
            if (steps_.back().keys.empty()) steps_.pop_back();  // an empty burst presses nothing
            return;
        }
        if (auto named = named_key(name)) return key(std::move(*named));
        error("{" + std::string(inside) + "} is not a token");
    }

    void key(std::string pressed) {
        if (in_burst_)
            steps_.back().keys.push_back(std::move(pressed));
        else
            steps_.push_back({ScriptStep::Kind::keys, {std::move(pressed)}, 0, {}});
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
    bool in_burst_ = false;
    int burst_line_ = 0;
    std::vector<ScriptStep> steps_;
};

}  // namespace

std::vector<ScriptStep> parse_key_script(std::string_view text) { return Parser(text).parse(); }

}  // namespace quillwork
