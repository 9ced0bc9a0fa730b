// Every program answers --help and --version without starting its machine, and refuses any
// other argument with the usage on standard error and status 2, even in the scripted machine,
// whose final dump would show that the program ran; its --help lists the keys of its keys
// table. The programs are the build's list.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "program_list.h"
#include "program_run.h"

namespace quillwork::testing {
namespace {

// The rows under --help's "Keys:", each a key and what it does, its wrapped lines joined again.
std::vector<std::pair<std::string, std::string>> keys_in_help(const std::string& help) {
    std::vector<std::pair<std::string, std::string>> rows;
    const std::size_t start = help.find("\nKeys:\n");
    if (start == std::string::npos) return rows;
    std::istringstream lines(help.substr(start + 7));
    for (std::string line; std::getline(lines, line) && line.starts_with("  ");) {
        const bool continued = line[2] == ' ';
        const std::size_t gap = continued ? 0 : line.find("  ", 2);
        const std::string words = line.substr(line.find_first_not_of(' ', gap));
        if (!continued)
            rows.emplace_back(line.substr(2, gap - 2), words);
        else if (!rows.empty())
            rows.back().second += " " + words;
    }
    return rows;
}

class EveryProgram : public ::testing::TestWithParam<std::string> {
protected:
    RunResult run(std::vector<std::string> arguments) const {
        RunOptions options;
        options.arguments = std::move(arguments);
        return run_headless(GetParam(), "", options);
    }
    std::string name() const { return GetParam(); }
};

TEST_P(EveryProgram, HelpTellsWhatItDoesKeysSettingsAndManual) {
    const auto help = run({"--help"});
    EXPECT_EQ(help.status, 0) << help.error_output;
    EXPECT_EQ(help.error_output, "");
    EXPECT_TRUE(help.output.starts_with("Usage: " + name())) << help.output;
    EXPECT_NE(help.output.find("\nKeys:"), std::string::npos) << help.output;
    for (const char* setting : {"QUILLWORK_DISPLAY", "QUILLWORK_KEYS", "QUILLWORK_SCREEN", "QUILLWORK_SPEED"})
        EXPECT_NE(help.output.find(setting), std::string::npos) << setting << " missing:\n" << help.output;
    EXPECT_TRUE(help.output.ends_with("Manual page: man 6 " + name() + "\n")) << help.output;
    std::istringstream lines(help.output);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 79u) << "too wide for a terminal: " << line;
    EXPECT_EQ(help.screen.mode, -1) << "the machine did not start: no final dump";
}

// The keys table's rows, in its order; --help is plain ASCII, so the table's minus sign is the
// keyboard's hyphen-minus there.
TEST_P(EveryProgram, HelpListsTheKeysOfItsKeysTable) {
    const auto programs = programs_of_the_build();
    const auto program =
        std::find_if(programs.begin(), programs.end(), [&](const ListedProgram& p) { return p.name == name(); });
    ASSERT_NE(program, programs.end());
    auto keys = program->keys;
    for (auto& [key, does] : keys)
        if (key == "−") key = "-";
    const auto help = run({"--help"});
    if (keys.empty())
        EXPECT_NE(help.output.find("\nKeys: none; it reads no key.\n"), std::string::npos) << help.output;
    else
        EXPECT_EQ(keys_in_help(help.output), keys) << help.output;
}

TEST_P(EveryProgram, VersionIsTheSuitesFromTheBuild) {
    const auto version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.output.starts_with(name() + " (quillwork) " QUILLWORK_VERSION "\nCopyright 2026 "))
        << version.output;
    EXPECT_NE(version.output.find("MIT (Expat) licence"), std::string::npos) << version.output;
    EXPECT_EQ(version.screen.mode, -1);
}

TEST_P(EveryProgram, AnyOtherArgumentIsRefusedWithTheUsageAndStatus2) {
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"--helpful"}, {"-x"}, {"a", "b"}}) {
        const auto refused = run(arguments);
        EXPECT_EQ(refused.status, 2) << arguments[0];
        EXPECT_EQ(refused.output, "") << arguments[0];
        EXPECT_TRUE(refused.error_output.starts_with(name() + ": ")) << refused.error_output;
        EXPECT_NE(refused.error_output.find("Usage: " + name()), std::string::npos) << refused.error_output;
        EXPECT_EQ(refused.screen.mode, -1) << arguments[0] << ": the machine did not start";
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, EveryProgram, ::testing::ValuesIn(program_names_of_the_build()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace quillwork::testing
