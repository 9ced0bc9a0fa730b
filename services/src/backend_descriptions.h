// Every back-end of the suite, described once: its name (the value of QUILLWORK_DISPLAY that
// chooses it), the build that has it, and what the documents and the messages say of it. What
// the machine says of the back-ends is made from this table: QUILLWORK_DISPLAY's line in --help
// and its entry in the README and the manual pages, the settings' "used by", and the refusal of
// a name that is no back-end. The machine sees this table and none of the back-ends' headers; the
// chooser of each build (services/backends/backends.cpp, backends_web.cpp) keys its factories
// by these names, and its build stops unless it has one for each back-end of its build.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>

namespace quillwork {

// The build that has a back-end: the native one, or the browser's (make web), which has the
// page alone.
enum class Build { native, browser };

#ifdef __EMSCRIPTEN__
inline constexpr Build this_build = Build::browser;
#else
inline constexpr Build this_build = Build::native;
#endif

struct BackendDescription {
    std::string_view name;  // "window"
    Build build;
    // It runs the program from a key script for the tests instead of showing it to a person;
    // QUILLWORK_DISPLAY's line and entry name it last, as the scripted machine.
    bool scripted = false;
    // What QUILLWORK_DISPLAY's entry in the README and the manual pages says it shows, in their
    // words (`back-quoted` names); empty for the page, which those documents do not describe
    // (they are the native build's; docs/web.md tells of the page).
    std::string_view meaning = {};
    // What the refusal of a name that is no back-end says of it, on one line.
    std::string_view one_line;
};

inline constexpr BackendDescription backend_descriptions[] = {
    {.name = "headless",
     .build = Build::native,
     .scripted = true,
     .meaning = "the scripted machine of the tests: no window, no terminal, keys from `QUILLWORK_KEYS`",
     .one_line = "the scripted machine: keys from QUILLWORK_KEYS, no screen"},
    {.name = "window",
     .build = Build::native,
     .meaning = "every screen, the text screen too, in one window",
     .one_line = "everything in an SDL2 window"},
    {.name = "terminal",
     .build = Build::native,
     .meaning = "every screen on the terminal the program was started from, the graphics screens in sixel or kitty "
                "graphics, or in character cells, as the terminal allows",
     .one_line = "everything on this terminal, the graphics screens in sixel, kitty graphics or character cells"},
    {.name = "web", .build = Build::browser, .one_line = "the canvas of this page"},
};
// The README and the manual pages are the native build's: each back-end of it has its words there.
static_assert(
    [] {
        for (const BackendDescription& backend : backend_descriptions)
            if (backend.build == Build::native && backend.meaning.empty()) return false;
        return true;
    }(),
    "each back-end of the native build says what it shows in the README and the manual pages (.meaning)");

// A set of back-ends (the ones a setting is used by): a bit each, in the table's order.
using BackendSet = unsigned;

inline constexpr BackendSet every_backend = (BackendSet{1} << std::size(backend_descriptions)) - 1;

// The set of the back-ends named; a name not in the table stops the build.
consteval BackendSet backends_named(std::initializer_list<std::string_view> names) {
    BackendSet set = 0;
    for (const std::string_view name : names) {
        std::size_t index = 0;
        while (index < std::size(backend_descriptions) && backend_descriptions[index].name != name) ++index;
        if (index == std::size(backend_descriptions)) throw "no back-end has this name";
        set |= BackendSet{1} << index;
    }
    return set;
}

// "every back-end", or the names of the back-ends in `set` in the table's order: "window, terminal".
std::string backend_names(BackendSet set);

// The back-ends of `build` as the refusal of an unknown name offers them:
// "headless (the scripted machine: ...); window (everything in an SDL2 window); ...".
std::string backend_choices(Build build);

// Do `entries` (a chooser's factories, each with a `name`) name the back-ends of `build`, in the
// table's order, and no other?
template <typename Entries>
constexpr bool are_the_backends_of(Build build, const Entries& entries) {
    std::size_t next = 0;
    for (const BackendDescription& backend : backend_descriptions) {
        if (backend.build != build) continue;
        if (next == std::size(entries) || entries[next].name != backend.name) return false;
        ++next;
    }
    return next == std::size(entries);
}

}  // namespace quillwork
