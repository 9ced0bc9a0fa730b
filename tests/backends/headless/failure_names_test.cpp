// A {shot} or a recording that cannot be written names its path escaped and cut: a path of a
// hundred thousand bytes with escape sequences in it is one short line on standard error that
// drives no terminal.
#include <gtest/gtest.h>

#include "program_run.h"

namespace quillwork::testing {
namespace {

TEST(FailureNames, AShotOrARecordingThatCannotBeWrittenNamesItsPathEscapedAndCut) {
    const std::string hostile = "nodir/\x1b]52;c;SGVsbG8=\x07\xc2\x9b" "2J" + std::string(100'000, 'x');
    const std::string shown_start = "nodir/\\x1b]52;c;SGVsbG8=\\x07\\u009b2Jxxx";
    const struct {
        std::string what;
        std::string script;
        RunOptions options;
        std::string said;
    } cases[] = {
        {"shot", "{shot " + hostile + ".png}xq", {}, "cannot write the screen dump " + shown_start},
        {"recording", "xq", {.files = {}, .environment = {{"QUILLWORK_RECORD", hostile + ".gif"}}},
         "whirl320: cannot write the recording " + shown_start},
    };
    for (const auto& c : cases) {
        const RunResult run = run_headless("whirl320", c.script, c.options);
        const std::string line = run.error_output.substr(0, run.error_output.find('\n'));
        EXPECT_TRUE(line.starts_with(c.said)) << c.what << ": " << line;
        EXPECT_NE(line.find("x...x"), std::string::npos) << c.what << ": " << line;
        EXPECT_LE(line.size(), 300u) << c.what;
        for (const unsigned char byte : run.error_output)
            EXPECT_TRUE(byte == '\n' || (byte >= 0x20 && byte < 0x7F)) << c.what << ": " << run.error_output.substr(0, 400);
    }
}

}  // namespace
}  // namespace quillwork::testing
