// quillworklink: reads and makes picture links and run links (docs/links.md). A link read
// writes what it carries to standard output and nothing else anywhere; a link made is one line.
// Exit status: 0 done, 1 a link, picture or key script refused, 2 usage.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <variant>

#include "command_line.h"
#include "links/link.h"
#include "quillwork/key_scripts.h"
#include "quillwork/program.h"
#include "quillwork/shown_name.h"

namespace {

constexpr int done = 0, refused = 1, misused = 2;

int report(std::string_view problem) {
    std::cerr << "quillworklink: " << problem << '\n';
    return refused;
}

int report_misuse(std::string_view problem) {
    std::cerr << "quillworklink: " << problem << '\n' << quillworklink::usage_lines() << "Try 'quillworklink --help' for more.\n";
    return misused;
}

links::ScriptSummary summary_of_script(std::string_view script) {
    quillwork::KeyScriptSummary summary = quillwork::summarize_key_script(script);
    return {std::move(summary.fault), summary.keys, summary.writes};
}

// A file's bytes ("-": standard input), read no further than `largest` bytes and one more, so
// that a file too large to be carried is refused without being held whole.
std::optional<std::string> read_bounded(const std::string& path, std::size_t largest, std::string& problem) {
    std::ifstream file;
    std::istream* in = &std::cin;
    if (path != "-") {
        file.open(path, std::ios::binary);
        if (!file) {
            problem = quillwork::shown_name(path) + ": cannot be read";
            return std::nullopt;
        }
        in = &file;
    }
    std::string bytes(largest + 1, '\0');
    in->read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (in->bad()) {
        problem = quillwork::shown_name(path) + ": cannot be read";
        return std::nullopt;
    }
    bytes.resize(static_cast<std::size_t>(in->gcount()));
    return bytes;
}

bool is_machine_program(std::string_view name) {
    std::istringstream programs(QUILLWORK_MACHINE_PROGRAMS);
    for (std::string program; programs >> program;)
        if (program == name) return true;
    return false;
}

int write_out(std::string_view bytes) {
    std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::cout.flush();
    return std::cout ? done : report("cannot write to standard output");
}

int run(const quillworklink::CommandLine& command_line) {
    if (const auto* read = std::get_if<quillworklink::ReadScript>(&command_line)) {
        links::RunReading run = links::read_run_link(read->link, summary_of_script);
        if (!run) return report(run.sentence);
        if (!is_machine_program(run.program)) return report(std::string(links::sentence_of(links::LinkFault::bad_program)));
        return write_out(run.script);
    }
    if (const auto* read = std::get_if<quillworklink::ReadPicture>(&command_line)) {
        links::PictureReading picture = links::read_picture_link(read->link);
        if (!picture) return report(picture.sentence);
        return write_out(picture.picture);
    }
    std::string problem;
    if (const auto* make = std::get_if<quillworklink::MakePicture>(&command_line)) {
        const auto picture = read_bounded(make->picture_path, links::largest_picture, problem);
        if (!picture) return report(problem);
        const links::LinkMaking made = links::make_picture_link(*picture, make->site);
        if (!made) return report(quillwork::shown_name(make->picture_path) + ": " + made.sentence);
        return write_out((make->site.empty() ? "#" : "") + made.link + "\n");
    }
    const auto& make = std::get<quillworklink::MakeRun>(command_line);
    if (!is_machine_program(make.program))
        return report_misuse("there is no program " + quillwork::shown_name(make.program) + ": " + QUILLWORK_MACHINE_PROGRAMS);
    // The {shot} and {record} tokens left out may leave a longer file short enough: it is read up
    // to four times the longest script, and refused beyond.
    const std::size_t longest_file = 4 * links::longest_script;
    const auto script = read_bounded(make.script_path, longest_file, problem);
    if (!script) return report(problem);
    if (script->size() > longest_file)
        return report(quillwork::shown_name(make.script_path) + ": " + std::string(links::sentence_of(links::LinkFault::script_too_long)));
    const links::LinkMaking made = links::make_run_link(make.program, *script, make.site, summary_of_script);
    if (!made) return report(quillwork::shown_name(make.script_path) + ": " + made.sentence);
    return write_out((make.site.empty() ? "#" : "") + made.link + "\n");
}

}  // namespace

int main(int argc, char** argv) {
    const quillworklink::CommandLine command_line = quillworklink::read_command_line({argv + 1, argv + argc});
    if (std::holds_alternative<quillworklink::HelpWanted>(command_line)) {
        std::cout << quillworklink::help_text();
        return done;
    }
    if (std::holds_alternative<quillworklink::VersionWanted>(command_line)) {
        std::cout << quillwork::version_text("quillworklink");
        return done;
    }
    if (const auto* usage = std::get_if<quillworklink::UsageError>(&command_line)) return report_misuse(usage->problem);
    return run(command_line);
}
