// Key scripts of the scripted machine: UTF-8 text where each character is a key press and
// braces hold tokens ({enter}, {wait N}, {burst}…{/burst}, {shot PATH}, {record on}, …).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend.h"

namespace quillwork {

struct ScriptStep {
    enum class Kind { keys, wait, shot, record_on, record_off };
    Kind kind;
    std::vector<std::string> keys;  // one key, or the keys of a burst pressed at once
    long long polls = 0;            // {wait N}
    std::string path;               // {shot PATH}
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
    };

    std::string text_;
    Place next_;
    bool has_record_tokens_ = false;
};

// Every step of a script at once (for tests and short scripts); throws KeyScriptError.
std::vector<ScriptStep> parse_key_script(std::string_view text);

}  // namespace quillwork
