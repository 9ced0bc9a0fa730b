// Fuzzes tilepng's command line: the input is the arguments after the program's name, split
// at NUL bytes (an argument never holds one). The reading gives the help, the version, a
// usage problem of one line, or a request whose names are arguments as given and whose
// scale is 1 to 16; and the machine's name for the picture opens, through the services, the
// very path the user gave, whatever its bytes.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "command_line.h"
#include "fuzz_machine.h"

namespace {

bool is_one_of(const std::string& name, const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments)
        if (argument == name || argument == "--output=" + name) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quillwork;
    std::vector<std::string> arguments;
    if (size > 0) {
        arguments.emplace_back();
        for (std::size_t i = 0; i < size; ++i) {
            if (data[i] == 0)
                arguments.emplace_back();
            else
                arguments.back() += static_cast<char>(data[i]);
        }
    }
    const tilepng::CommandLine command_line = tilepng::read_command_line(arguments);
    if (const auto* usage = std::get_if<tilepng::UsageError>(&command_line)) {
        fuzz::require(!usage->problem.empty() && usage->problem.find('\n') == std::string::npos);
    } else if (const auto* request = std::get_if<tilepng::Request>(&command_line)) {
        fuzz::require(!request->picture_path.empty() && !request->image_path.empty());
        fuzz::require(is_one_of(request->picture_path, arguments) && is_one_of(request->image_path, arguments));
        fuzz::require(request->scale >= 1 && request->scale <= tilepng::largest_scale);
        fuzz::FuzzMachine fuzz_machine;
        Machine& machine = fuzz_machine.machine();
        fuzz::require(machine.host_path_of(machine.name_host_file(request->picture_path)) == request->picture_path);
    }
    return 0;
}
