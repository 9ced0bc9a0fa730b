// The links' codec exported to the page: the calls of link_exports.h over one input buffer
// and one result, the script checked by the key scripts' reader, as the scripted machine
// checks it.
#include "link_exports.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#else  // the tests call the same functions natively
#define EMSCRIPTEN_KEEPALIVE
#endif

#include <string>

#include "links/link.h"
#include "quillwork/key_scripts.h"

namespace {

// The largest input any call takes: a whole link, or a key script with its writing tokens.
constexpr std::size_t largest_input = 4 * links::longest_script;

std::string input;
std::string result;
std::string result_program;

links::ScriptSummary summary_of_script(std::string_view script) {
    quillwork::KeyScriptSummary summary = quillwork::summarize_key_script(script);
    return {std::move(summary.fault), summary.keys, summary.writes};
}

int answer(const links::Outcome& outcome, std::string value) {
    result = outcome ? std::move(value) : outcome.sentence;
    return static_cast<int>(outcome.fault);
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE char* quillwork_link_input(int size) {
    if (size < 0 || static_cast<std::size_t>(size) > largest_input) return nullptr;
    input.assign(static_cast<std::size_t>(size), '\0');
    return input.data();
}

EMSCRIPTEN_KEEPALIVE int quillwork_link_make_picture(const char* site) {
    links::LinkMaking made = links::make_picture_link(input, site);
    result_program.clear();
    return answer(made, std::move(made.link));
}

EMSCRIPTEN_KEEPALIVE int quillwork_link_make_run(const char* program, const char* site) {
    links::LinkMaking made = links::make_run_link(program, input, site, summary_of_script);
    result_program.clear();
    return answer(made, std::move(made.link));
}

EMSCRIPTEN_KEEPALIVE int quillwork_link_read_picture() {
    links::PictureReading read = links::read_picture_link(input);
    result_program.clear();
    return answer(read, std::move(read.picture));
}

EMSCRIPTEN_KEEPALIVE int quillwork_link_read_run() {
    links::RunReading read = links::read_run_link(input, summary_of_script);
    result_program = read ? read.program : std::string();
    return answer(read, std::move(read.script));
}

EMSCRIPTEN_KEEPALIVE const char* quillwork_link_result() { return result.c_str(); }

EMSCRIPTEN_KEEPALIVE int quillwork_link_result_size() { return static_cast<int>(result.size()); }

EMSCRIPTEN_KEEPALIVE const char* quillwork_link_result_program() { return result_program.c_str(); }

}
