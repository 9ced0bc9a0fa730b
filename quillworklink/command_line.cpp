/*
 * Turns the argument list into exactly one CommandLine alternative, and holds the usage and help
 * texts. The parser first looks for a request for help or the version, then splits the rest into
 * options and plain words, and last matches the words to an action. It returns at the first
 * problem it meets, as a UsageError. Nothing is opened or printed here: main acts on the
 * alternative it gets back.
 */
#include "command_line.h"

namespace quillworklink {

// The view is of a string literal, so it stays valid for the whole run. help_text begins with
// these same lines, so a change here shows in both.
std::string_view usage_lines() {
    return "Usage: quillworklink script LINK\n"
           "       quillworklink picture LINK\n"
           "       quillworklink make picture PICTURE [--site URL]\n"
           "       quillworklink make run PROGRAM KEYFILE [--site URL]\n";
}

std::string help_text() {
    return std::string(usage_lines()) +
           "Reads and makes the links that carry a picture or a whole run of a program:\n"
           "a picture link holds a picture file in the fragment of the site's tileview\n"
           "page, a run link a program's name and a key script in its page's.\n"
           "\n"
           "  script LINK         write the key script of a run link to standard output\n"
           "  picture LINK        write the picture file of a picture link to standard\n"
           "                      output\n"
           "  make picture PICTURE\n"
           "                      write the picture link of a picture file\n"
           "  make run PROGRAM KEYFILE\n"
           "                      write the run link of PROGRAM's run by the key script\n"
           "                      KEYFILE, without its {shot} and {record} tokens\n"
           "  --site URL          the site's address the link begins with (default: none,\n"
           "                      the fragment alone, #p1... or #r1...)\n"
           "  -h, --help          this text\n"
           "  --version           the version and the licence\n"
           "\n"
           "A file named - is standard input. Exit status: 0 done; 1 the link, the\n"
           "picture or the key script was refused (standard error says why); 2 a\n"
           "mistake in the arguments.\n"
           "Manual page: man 1 quillworklink\n";
}

CommandLine read_command_line(const std::vector<std::string>& arguments) {
    // A pass of its own, so that help wins over any mistake elsewhere: "make --site --help" gives
    // the help, not a site named "--help".
    for (const std::string& argument : arguments) {
        if (argument == "-h" || argument == "--help") return HelpWanted{};
        if (argument == "--version") return VersionWanted{};
    }
    std::vector<std::string> words;
    std::string site;
    bool site_given = false;
    for (std::size_t at = 0; at < arguments.size(); ++at) {
        const std::string& argument = arguments[at];
        if (argument == "--site" || argument.starts_with("--site=")) {
            if (site_given) return UsageError{"--site is given twice"};
            site_given = true;
            if (argument == "--site") {
                if (at + 1 == arguments.size()) return UsageError{"--site needs the site's address"};
                // Takes the next argument whatever it looks like, and steps over it so that it is
                // not read again as a word or an option.
                site = arguments[++at];
            } else {
                // 7 is the length of "--site=".
                site = argument.substr(7);
            }
            // An empty site means "none given" to the make actions, so one given explicitly as
            // empty is refused here.
            if (site.empty()) return UsageError{"--site needs the site's address"};
        } else if (argument.size() > 1 && argument[0] == '-') {
            return UsageError{"unknown option " + argument};
        } else {
            words.push_back(argument);
        }
    }
    if (words.empty()) return UsageError{"what to do is missing: script, picture or make"};
    const std::string& action = words[0];
    if ((action == "script" || action == "picture") && site_given) return UsageError{"--site is for make alone"};
    if (action == "script" || action == "picture") {
        // The counts include the action's own words: 2 is "script" and its LINK, 4 below is "make
        // run" and its two operands.
        if (words.size() != 2) return UsageError{action + " takes one LINK"};
        if (action == "script") return ReadScript{words[1]};
        return ReadPicture{words[1]};
    }
    if (action == "make" && words.size() >= 2 && words[1] == "picture") {
        if (words.size() != 3) return UsageError{"make picture takes one PICTURE"};
        return MakePicture{words[2], site};
    }
    if (action == "make" && words.size() >= 2 && words[1] == "run") {
        if (words.size() != 4) return UsageError{"make run takes a PROGRAM and a KEYFILE"};
        return MakeRun{words[2], words[3], site};
    }
    // Reached by "make" alone, or with a second word that is neither picture nor run.
    if (action == "make") return UsageError{"make makes a picture or a run link: make picture, make run"};
    return UsageError{"unknown action " + action + ": script, picture or make"};
}

}  // namespace quillworklink
