// The machine's QUILLWORK_* settings, read once at program start from one table: a row a
// setting, with what --help says of it, what the README and the manual pages say, what unset
// means, which back-ends use it, and how its value is read and checked.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "backend.h"
#include "backend_descriptions.h"
#include "machine.h"

namespace quillwork {

// Everything the settings decide for one run: the machine's part and the back-end's.
struct RunSettings {
    MachineSettings machine;
    DisplaySettings display;
};

struct Setting {
    std::string_view name;  // "QUILLWORK_SCALE"
    // --help's one short line; empty for a setting that is no setting for a person (it makes
    // saves fail for the reliability tests), which is then listed nowhere.
    std::string_view help;
    // What the README's table and the manual pages say: sentences in which `text in back quotes`
    // is a value or a name to type as it stands.
    std::string_view meaning;
    std::string_view when_unset;  // in the same words
    BackendSet used_by;           // the back-ends that use it (backends_named)
    // Takes the value (empty when unset) into `settings`; a value that cannot be used throws
    // StartFailure, naming the setting and what it takes, exit status 1. A value stored as
    // given is checked by what uses it.
    void (*read)(const std::string& value, RunSettings& settings);
};

// Every setting, in the order --help, the README and the manual pages list them.
std::span<const Setting> machine_settings();

// The settings from the environment for the program `program_name`, whose quit key (if any) is
// `quit_key`. Throws StartFailure for the first value that cannot be used.
RunSettings read_settings(std::string_view program_name, std::string_view quit_key);

}  // namespace quillwork
