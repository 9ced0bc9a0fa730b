// Fuzzes the key-script parser: any bytes give either steps or a KeyScriptError, never a crash,
// and every key it makes is one byte or NUL with a scan code.
#include <string_view>

#include "fuzz_machine.h"
#include "headless/key_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quillwork;
    try {
        for (const ScriptStep& step : parse_key_script(std::string_view(reinterpret_cast<const char*>(data), size))) {
            for (const std::string& key : step.keys) fuzz::require(key.size() == 1 || (key.size() == 2 && key[0] == '\0'));
            fuzz::require(step.kind != ScriptStep::Kind::wait || step.polls >= 0);
        }
    } catch (const KeyScriptError&) {
    }
    return 0;
}
