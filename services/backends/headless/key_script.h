// Key scripts of the scripted machine: UTF-8 text where each character is a key press and
// braces hold tokens ({enter}, {wait N}, {burst}…{/burst}, {shot PATH}, …).
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quillwork {

struct ScriptStep {
    enum class Kind { keys, wait, shot };
    Kind kind;
    std::vector<std::string> keys;  // one key, or the keys of a burst pressed at once
    long long polls = 0;            // {wait N}
    std::string path;               // {shot PATH}
};

// A script that cannot be used; the message names the place and the problem.
class KeyScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::vector<ScriptStep> parse_key_script(std::string_view text);

}  // namespace quillwork
