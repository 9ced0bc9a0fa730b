// The settings table in the README's Markdown and in a manual page's roff. A `back-quoted`
// value becomes code in the one and bold in the other; sentences start upper case in roff.
#include "setting_documents.h"

#include <cctype>
#include <string_view>

#include "settings.h"

namespace quillwork {

namespace {

// Roff for a text: `value` in bold, backslashes escaped.
std::string roff_text(std::string_view text) {
    std::string out;
    bool bold = false;
    for (const char c : text) {
        if (c == '`') {
            out += bold ? "\\fR" : "\\fB";
            bold = !bold;
        } else if (c == '\\') {
            out += "\\e";
        } else {
            out += c;
        }
    }
    return out;
}

std::string sentence(std::string_view text) {
    std::string out(text);
    const std::size_t first = out.find_first_not_of('`');
    if (first != std::string::npos) out[first] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[first])));
    return out;
}

}  // namespace

std::string settings_markdown() {
    std::string out = "| variable | meaning | unset | used by |\n|---|---|---|---|\n";
    for (const Setting& setting : machine_settings()) {
        if (setting.help.empty()) continue;
        out += "| `" + std::string(setting.name) + "` | " + std::string(setting.meaning) + " | " +
               std::string(setting.when_unset) + " | " + backend_names(setting.used_by) + " |\n";
    }
    return out;
}

std::string settings_roff() {
    std::string out = "The settings belong to the machine under the program, and are read once at start.\n";
    for (const Setting& setting : machine_settings()) {
        if (setting.help.empty()) continue;
        out += ".TP\n.B " + std::string(setting.name) + "\n" + roff_text(sentence(setting.meaning)) + ".\n" +
               "Unset: " + roff_text(setting.when_unset) + ".\nUsed by: " + backend_names(setting.used_by) + ".\n";
    }
    return out;
}

}  // namespace quillwork
