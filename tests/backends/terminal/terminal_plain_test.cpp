// A terminal that understands no escape sequence (TERM=dumb, or no TERM at all), recorded byte
// by byte through a pseudo-terminal: not one ESC reaches it, whatever the program does. The text
// screen comes as plain lines, the typing of a line input at the end of its line, all of it
// again after Ctrl+L; a graphics
// screen, which no such terminal can show and no window shows here, is refused in one line that
// names the window, with exit status 1.
#include <gtest/gtest.h>

#include <csignal>

#include "program_run.h"
#include "pty_terminal.h"

namespace quillwork::testing {
namespace {

constexpr int columns = 80, rows = 25;

struct PlainTerminal {
    const char* name;
    std::optional<std::string> term;
};

void PrintTo(const PlainTerminal& terminal, std::ostream* out) { *out << terminal.name; }

class PlainTerminals : public ::testing::TestWithParam<PlainTerminal> {
protected:
    PtyTerminal start(const std::string& program) {
        return PtyTerminal(program_path(program), terminal_settings({{"TERM", GetParam().term}}), directory.path(), columns,
                           rows);
    }
    TemporaryDirectory directory;
};

std::string without_returns(std::string text) {
    std::erase(text, '\r');
    return text;
}

TEST_P(PlainTerminals, CreditsBannerComesAsPlainLines) {
    const auto expected = run_headless("credits", "");
    std::string banner;
    for (int row = 1; row <= 21; ++row) {
        const std::string text = expected.screen.row_text(row);
        banner += text.substr(0, text.find_last_not_of(' ') + 1) + "\n";
    }
    PtyTerminal terminal = start("credits");
    EXPECT_EQ(terminal.wait_for_exit(), 0);
    ASSERT_TRUE(terminal.read_to_end());
    EXPECT_EQ(terminal.output().find('\x1b'), std::string::npos) << terminal.output();
    EXPECT_EQ(without_returns(terminal.output()), banner);
}

TEST_P(PlainTerminals, LineInputTypingComesAtTheEndOfItsLine) {
    PtyTerminal terminal = start("wordtint");
    const auto shows = [&](const std::string& text) {
        return terminal.read_until([&](const std::string& out) { return without_returns(out).find(text) != std::string::npos; });
    };
    ASSERT_TRUE(shows("OPEN FILE(Y/N)? ")) << terminal.output();
    terminal.type("N\r");
    ASSERT_TRUE(shows("HOW MANY GROUPS OF TWO NOUNS\nDO YOU WANT(AS MANY AS 100)? ")) << terminal.output();
    terminal.type("12");
    ASSERT_TRUE(shows("DO YOU WANT(AS MANY AS 100)? 12")) << terminal.output();
    terminal.type("\x7f");
    ASSERT_TRUE(shows("? 12\b \b")) << "Backspace takes the character back: " << terminal.output();
    terminal.type("\r");
    ASSERT_TRUE(shows("FIRST NOUN: ")) << terminal.output();
    // Ctrl+L writes the whole screen again, and the line input never sees it.
    const std::size_t before_repaint = without_returns(terminal.output()).size();
    terminal.type("\x0c");
    ASSERT_TRUE(terminal.read_until([&](const std::string& out) {
        return without_returns(out).find("HOW MANY GROUPS OF TWO NOUNS\n", before_repaint) != std::string::npos;
    })) << "the screen was not written again after Ctrl+L: " << terminal.output();
    terminal.type("AB");
    ASSERT_TRUE(shows("\nFIRST NOUN: AB")) << terminal.output();
    terminal.signal(SIGTERM);
    EXPECT_EQ(terminal.wait_for_exit(), 128 + SIGTERM);
    ASSERT_TRUE(terminal.read_to_end());
    EXPECT_EQ(terminal.output().find('\x1b'), std::string::npos) << terminal.output();
}

TEST_P(PlainTerminals, AGraphicsScreenIsRefusedInOneLineNamingTheWindow) {
    PtyTerminal terminal = start("tilepad");
    EXPECT_EQ(terminal.wait_for_exit(), 1);
    ASSERT_TRUE(terminal.read_to_end());
    EXPECT_EQ(terminal.output().find('\x1b'), std::string::npos) << terminal.output();
    const std::string said = without_returns(terminal.output());
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_TRUE(said.starts_with("tilepad: the terminal (")) << said;
    EXPECT_NE(said.find("QUILLWORK_DISPLAY=window"), std::string::npos) << said;
    EXPECT_FALSE(std::filesystem::exists(directory.path() / "rescue-001.pic"));
}

INSTANTIATE_TEST_SUITE_P(Terms, PlainTerminals,
                         ::testing::Values(PlainTerminal{"Dumb", "dumb"}, PlainTerminal{"Unset", std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillwork::testing
