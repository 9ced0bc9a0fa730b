/*
 * Walks a key script without pressing or writing anything, to count its keys and return a fault as
 * text.
 */
#include "quillwork/key_scripts.h"

#include "key_script.h"

namespace quillwork {

KeyScriptSummary summarize_key_script(std::string_view text) {
    KeyScriptSummary summary;
    try {
        // The constructor checks the whole text, so a fault throws before anything is counted.
        KeyScript script{std::string(text)};
        while (const auto step = script.next()) {
            // A burst of 5000 keys comes as steps of 4096 and 904.
            summary.keys += step->keys.size();
            if (step->kind == ScriptStep::Kind::shot || step->kind == ScriptStep::Kind::record_on ||
                step->kind == ScriptStep::Kind::record_off)
                summary.writes = true;
        }
    } catch (const KeyScriptError& error) {
        summary.fault = error.what();
    }
    return summary;
}

}  // namespace quillwork
