// The key-script parser. Line ends are ignored; every other character outside braces is the
// key of its code page 437 code; a brace starts a token. Anything else is a script error. The
// whole text is checked once at the start and then read again a step at a time as the typist
// reaches it, so no step is kept beyond its turn. Text quoted in a message is cut to a short
// piece on one line, escaped as the services show names.
#include "key_script.h"

#include <charconv>
#include <utility>

#include "code_page_437.h"
#include "quillwork/shown_name.h"
#include "utf8.h"

namespace quillwork {

namespace {

// The longest piece of a script that a message quotes, in bytes.
constexpr std::size_t quoted_length = 40;

std::string extended(int scan) { return std::string(1, '\0') + static_cast<char>(scan); }

// `text` as a message shows it: its first quoted_length bytes at most (cut between characters,
// "..." marking the cut), escaped as names are, so that nothing in a script can drive the
// terminal the message goes to.
std::string quoted(std::string_view text) {
    std::size_t length = text.size();
    if (length > quoted_length) {
        length = quoted_length;
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
    }
    const std::string shown = shown_name(text.substr(0, length), std::string::npos);
    return length < text.size() ? shown + "..." : shown;
}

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

// Reads one step from a place in the text: a key, a whole burst, a wait, a shot or a record
// token. The step is made only when asked for: the check at the start only learns its kind,
// so it allocates nothing however long the script.
class StepReader {
public:
    using Kind = ScriptStep::Kind;

    // `burst_line`: the line of a {burst} whose keys go on at `offset`, or 0.
    StepReader(std::string_view text, std::size_t offset, int line, int burst_line = 0)
        : text_(text), pos_(offset), line_(line), in_burst_(burst_line != 0), burst_line_(burst_line), burst_keys_(in_burst_) {}

    // The kind of the next step, and the step itself in `*step` if given; nullopt at the end.
    std::optional<Kind> read(ScriptStep* step) {
        step_ = step;
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '\n' || c == '\r') {
                if (c == '\n') ++line_;
                ++pos_;
            } else if (c == '{') {
                if (const auto kind = token()) return kind;
            } else if (c == '}') {
                error("a '}' with no '{' before it");
            } else if (const auto kind = key(character_key())) {
                return kind;
            }
        }
        if (in_burst_) error("{burst} is not closed by {/burst}", burst_line_);
        return std::nullopt;
    }

    std::size_t offset() const { return pos_; }
    int line() const { return line_; }
    int burst_line() const { return in_burst_ ? burst_line_ : 0; }

private:
    [[noreturn]] void error(const std::string& what, int line = 0) const {
        throw KeyScriptError("key script line " + std::to_string(line ? line : line_) + ": " + what);
    }

    std::string character_key() {
        const Utf8Unit unit = first_utf8_unit(text_.substr(pos_));
        if (!unit.character) error("the text is not UTF-8");
        const std::string_view shown = text_.substr(pos_, unit.length);
        pos_ += unit.length;
        if (*unit.character == U'\t') error("a tab character is not a key; write {tab}");
        const auto code = code_of_character(*unit.character);
        if (!code) error("'" + quoted(shown) + "' is not a character of code page 437");
        return std::string(1, static_cast<char>(*code));
    }

    // A whole number in [low, high] that is the argument of a token.
    long long argument(std::string_view name, std::string_view text, long long low, long long high) const {
        long long value = 0;
        const auto [end, error_code] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || error_code != std::errc() || end != text.data() + text.size() || value < low ||
            value > high)
            error("{" + std::string(name) + "} needs a whole number from " + std::to_string(low) + " to " +
                  std::to_string(high) + ", not '" + quoted(text) + "'");
        return value;
    }

    // Waits, shots and record tokens stand alone: never inside a burst.
    void stands_alone(std::string_view name) const {
        if (in_burst_) error("{" + std::string(name) + "} cannot stand inside a burst");
    }

    // A step of its own, filled in if it is asked for.
    Kind found(Kind kind, long long polls = 0, std::string_view path = {}) {
        if (step_ != nullptr) *step_ = {kind, {}, polls, std::string(path)};
        return kind;
    }

    // The token at pos_: its step, or nullopt when it only opens or closes a burst.
    std::optional<Kind> token() {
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
        const auto not_a_token = [&] { error("{" + quoted(inside) + "} is not a token"); };

        if (name == "code" && has_argument) return key(std::string(1, static_cast<char>(argument(name, rest, 0, 255))));
        if (name == "scan" && has_argument) return key(extended(static_cast<int>(argument(name, rest, 0, 255))));
        if (name == "wait" && has_argument) {
            stands_alone(name);
            return found(Kind::wait, argument(name, rest, 0, 1'000'000'000'000LL));
        }
        if (name == "shot") {
            if (!has_argument || rest.empty()) error("{shot} needs a path: {shot PATH}");
            stands_alone(name);
            return found(Kind::shot, 0, rest);
        }
        if (name == "record") {
            if (rest != "on" && rest != "off") error("{record} needs on or off: {record on} or {record off}");
            stands_alone(name);
            return found(rest == "on" ? Kind::record_on : Kind::record_off);
        }
        if (has_argument) not_a_token();
        if (name == "burst") {
            if (in_burst_) error("a {burst} cannot stand inside another");
            in_burst_ = true;
            burst_line_ = line_;
            burst_keys_ = 0;
            if (step_ != nullptr) *step_ = {Kind::keys, {}, 0, {}};
            return std::nullopt;
        }
        if (name == "/burst") {
            if (!in_burst_) error("{/burst} with no {burst} before it");
            in_burst_ = false;
            if (burst_keys_ == 0) return std::nullopt;  // an empty burst presses nothing
            return Kind::keys;
        }
        if (auto named = named_key(name)) return key(std::move(*named));
        not_a_token();
        return std::nullopt;
    }

    // A key pressed alone is a step; in a burst it joins the burst, whose step ends once it
    // holds burst_step_keys and then goes on in the next step (unless the burst ends there).
    std::optional<Kind> key(std::string pressed) {
        if (in_burst_) {
            ++burst_keys_;
            if (step_ == nullptr) return std::nullopt;
            step_->keys.push_back(std::move(pressed));
            if (step_->keys.size() < burst_step_keys) return std::nullopt;
            std::size_t next = pos_;
            int lines = 0;
            for (; next < text_.size() && (text_[next] == '\n' || text_[next] == '\r'); ++next) lines += text_[next] == '\n';
            constexpr std::string_view burst_end = "{/burst}";
            if (text_.substr(next).starts_with(burst_end)) {
                pos_ = next + burst_end.size();
                line_ += lines;
                in_burst_ = false;
            } else {
                step_->burst_goes_on = true;
            }
            return Kind::keys;
        }
        if (step_ != nullptr) *step_ = {Kind::keys, {std::move(pressed)}, 0, {}};
        return Kind::keys;
    }

    std::string_view text_;
    std::size_t pos_;
    int line_;
    ScriptStep* step_ = nullptr;  // where the step goes, or none while checking
    bool in_burst_;
    int burst_line_;
    long long burst_keys_;
};

}  // namespace

KeyScript::KeyScript(std::string text) : text_(std::move(text)) {
    StepReader check(text_, 0, 1);
    while (const auto kind = check.read(nullptr))
        if (*kind == ScriptStep::Kind::record_on || *kind == ScriptStep::Kind::record_off) has_record_tokens_ = true;
}

std::optional<ScriptStep> KeyScript::next() {
    StepReader reader(text_, next_.offset, next_.line, next_.burst_line);
    ScriptStep step{ScriptStep::Kind::keys, {}, 0, {}};
    const auto kind = reader.read(&step);
    next_ = {reader.offset(), reader.line(), reader.burst_line()};
    if (!kind) return std::nullopt;
    return step;
}

std::vector<ScriptStep> parse_key_script(std::string_view text) {
    KeyScript script{std::string(text)};
    std::vector<ScriptStep> steps;
    while (auto step = script.next()) steps.push_back(std::move(*step));
    return steps;
}

}  // namespace quillwork
