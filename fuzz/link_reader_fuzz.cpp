// Fuzzes the links' reader: any bytes, as a whole link or as the data of a picture or run
// link's fragment, give what the link carries within its bounds or a fault with its sentence,
// never a crash; and what the reader gives, a link made again carries exactly.
#include <string>
#include <string_view>

#include "fuzz_machine.h"
#include "links/link.h"
#include "quillwork/key_scripts.h"
#include "url_base64.h"

namespace {

links::ScriptSummary reader(std::string_view script) {
    quillwork::KeyScriptSummary summary = quillwork::summarize_key_script(script);
    return {std::move(summary.fault), summary.keys, summary.writes};
}

void read_as_links(const std::string& link) {
    const links::PictureReading picture = links::read_picture_link(link);
    quillwork::fuzz::require(picture || !picture.sentence.empty());
    if (picture) {
        quillwork::fuzz::require(picture.picture.size() <= links::largest_picture);
        quillwork::fuzz::require(links::read_picture_link(links::make_picture_link(picture.picture, "").link).picture == picture.picture);
    }
    const links::RunReading run = links::read_run_link(link, reader);
    quillwork::fuzz::require(run || !run.sentence.empty());
    if (run) {
        quillwork::fuzz::require(run.script.size() <= links::longest_script && !run.program.empty());
        quillwork::fuzz::require(links::read_run_link(links::make_run_link(run.program, run.script, "", reader).link, reader).script == run.script);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The first byte says how the rest is taken: as a link's text, or as the stream inside a
    // picture link or a run link (the coder's own bytes, past the base64 that guards them).
    if (bytes.empty()) return 0;
    const std::string_view rest = bytes.substr(1);
    switch (bytes[0] % 3) {
        case 0: read_as_links(std::string(rest)); break;
        case 1: read_as_links("#p1." + links::url_base64(rest)); break;
        default: read_as_links("#r1." + links::url_base64(rest)); break;
    }
    return 0;
}
