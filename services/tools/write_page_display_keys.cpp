// The site's build tool for the page's share of the display keys' table
// (services/backends/shared/display_keys.cpp), built for the build machine:
//   write_page_display_keys script OUTPUT         the page's rows, as the page's part display_keys.js
//   write_page_display_keys page TEMPLATE OUTPUT  a program page with the keys it names filled in:
//                                                 @FULL_SCREEN_KEYS@ on the full screen button
//                                                 ("F11, Alt+Enter"), @PAGE_KEYS_HINT@ the hints
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "display_keys.h"

namespace {

using namespace quillwork;

// These strings are what the written script carries as each row's action. The switch has no
// default, so a compiler that checks switches can point out an enumerator left out here; the empty
// string after it serves only a value outside the cases.
std::string_view action_name(DisplayAction action) {
    switch (action) {
        case DisplayAction::full_screen: return "full-screen";
        case DisplayAction::leave_screen: return "leave-screen";
        case DisplayAction::screenshot: return "screenshot";
        case DisplayAction::recording: return "recording";
        case DisplayAction::pause: return "pause";
        case DisplayAction::repaint: return "repaint";
    }
    return "";
}

// Whatever is neither alt nor control gives the empty string, written to the script as ''.
std::string_view modifier_name(KeyModifier modifier) {
    return modifier == KeyModifier::alt ? "alt" : modifier == KeyModifier::control ? "control" : "";
}

// Makes a single-quoted JavaScript literal: a quote or backslash gets a backslash before it, so
// a'b becomes 'a\'b'. Other characters pass unchanged, so the text must hold no line break.
std::string quoted(std::string_view text) {
    std::string out = "'";
    for (const char c : text) {
        if (c == '\'' || c == '\\') out += '\\';
        out += c;
    }
    return out + "'";
}

// Escapes for element text, not for attribute values, since quotes stay as they are. One pass over
// the input means the & of an entity just added is not escaped again.
std::string html(std::string_view text) {
    std::string out;
    for (const char c : text) out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
    return out;
}

std::string script() {
    std::string out =
        "// The display's keys on the page: the page's rows of their table, services/backends/shared/display_keys.cpp\n"
        "// (the key as KeyboardEvent.key names it, the modifier it wants, what it does, and whether it acts\n"
        "// while the program is paused). Written by the build: edit the table, not this.\n"
        "'use strict';\n\n"
        "window.Module.page.displayKeys = [\n";
    for (const DisplayKey& row : display_keys()) {
        // places is a set of bits: a row shared with other places still counts as long as its
        // on_page bit is set.
        if ((row.places & on_page) == 0) continue;
        out += "  { key: " + quoted(row.key) + ", modifier: " + quoted(modifier_name(row.modifier)) +
               ", action: " + quoted(action_name(row.action)) +
               ", keptWhilePaused: " + (kept_while_paused(row.action) ? "true" : "false") + " },\n";
    }
    return out + "];\n";
}

// Joins the matching rows in table order and escapes the joined text once; with no match the
// result is empty.
std::string full_screen_keys() {
    std::string out;
    for (const DisplayKey& row : display_keys())
        if ((row.places & on_page) != 0 && row.action == DisplayAction::full_screen)
            out += (out.empty() ? "" : ", ") + display_key_name(row);
    return html(out);
}

std::string page_keys_hint() {
    std::string out;
    // Rows without a hint are skipped before the separator is added, so they leave no double
    // spaces.
    for (const DisplayKey& row : display_keys())
        if ((row.places & on_page) != 0 && !row.page_hint.empty())
            out += (out.empty() ? "" : " ") + std::string(row.page_hint);
    return html(out);
}

// Replaces the first occurrence only; without the marker the page is left untouched and the result
// is false.
bool fill(std::string& page, std::string_view marker, const std::string& text) {
    const std::size_t at = page.find(marker);
    if (at == std::string::npos) return false;
    page.replace(at, marker.size(), text);
    return true;
}

int usage() {
    std::cerr << "usage: write_page_display_keys script OUTPUT | page TEMPLATE OUTPUT\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view form = argc >= 2 ? argv[1] : "";
    std::string made;
    if (form == "script" && argc == 3) {
        made = script();
    } else if (form == "page" && argc == 4) {
        std::ifstream in(argv[2], std::ios::binary);
        std::ostringstream read;
        read << in.rdbuf();
        made = read.str();
        // A template that did not open, or is empty, ends here too, before the output is opened,
        // so an existing output file keeps its content.
        if (!in || !fill(made, "@FULL_SCREEN_KEYS@", full_screen_keys()) || !fill(made, "@PAGE_KEYS_HINT@", page_keys_hint())) {
            std::cerr << "write_page_display_keys: " << argv[2] << " is no page with @FULL_SCREEN_KEYS@ and @PAGE_KEYS_HINT@\n";
            return 1;
        }
    } else {
        return usage();
    }
    // The output is the last argument in both forms: argv[2] for script, argv[3] for page.
    const char* output = argv[argc - 1];
    std::ofstream out(output, std::ios::binary);
    out << made;
    // Closing flushes what is still buffered, so a write that fails only then is seen by the check
    // below.
    out.close();
    if (!out) {
        std::cerr << "write_page_display_keys: cannot write " << output << '\n';
        return 1;
    }
    return 0;
}
