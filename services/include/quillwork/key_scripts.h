// The scripted machine's reader of key scripts, for what checks a script it does not run (the
// links, which carry a run's script): whether it reads, how many keys it presses, and whether
// it writes files.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quillwork {

struct KeyScriptSummary {
    std::optional<std::string> fault;  // the reader's message for the first fault; none: it reads
    std::size_t keys = 0;              // the keys it presses, each key of a burst counted
    bool writes = false;               // it holds a {shot …}, {record on} or {record off}
};

// Reads the whole script a step at a time, as the scripted machine would, keeping no step.
KeyScriptSummary summarize_key_script(std::string_view text);

}  // namespace quillwork
