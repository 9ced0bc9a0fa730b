// Key scripts of the scripted machine: UTF-8 text where each character is a key press and
// braces hold tokens ({enter}, {wait N}, {burst}…{/burst}, {shot PATH}, {record on}, …).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend.h"

namespace quillwork {

// A burst is read from the script in steps of at most this many keys, so that a burst of any
// length costs no more than its text: the typist presses the steps of one burst together.
inline constexpr std::size_t burst_step_keys = 4096;

struct ScriptStep {
    enum class Kind { keys, wait, shot, record_on, record_off };
    Kind kind;
    std::vector<std::string> keys;  // one key, or the keys of a burst pressed at once
    long long polls = 0;            // {wait N}
    std::string path;               // {shot PATH}
    bool burst_goes_on = false;     // the next step holds more keys of the same burst
};

// A script that cannot be used; the message names the place and the problem. The program
// does not start: status 2.
class KeyScriptError : public StartFailure {
public:
    explicit KeyScriptError(const std::string& message) : StartFailure(message, 2) {}
};

// A whole script kept as its text and read a step at a time, so that it takes about its own
// size in memory however many keys it holds.
class KeyScript {
public:
    // Checks every step of `text` at once; throws KeyScriptError for the first fault.
    explicit KeyScript(std::string text);

    // The next step of the script, nullopt after the last.
    std::optional<ScriptStep> next();
    // Whether the script has a {record on} or {record off} anywhere.
    bool has_record_tokens() const { return has_record_tokens_; }
    // The bytes of text the script keeps.
    std::size_t text_size() const { return text_.size(); }

private:
    struct Place {
        std::size_t offset = 0;
        int line = 1;
        int burst_line = 0;  // the line of the {burst} whose keys go on from here, or 0
    };

    std::string text_;
    Place next_;
    bool has_record_tokens_ = false;
};

// Every step of a script at once (for tests and short scripts); throws KeyScriptError.
std::vector<ScriptStep> parse_key_script(std::string_view text);

}  // namespace quillwork
