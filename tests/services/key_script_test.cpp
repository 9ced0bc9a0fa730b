// The key-script parser: characters by code page 437, every token, and the errors that stop a
// program from starting.
#include "headless/key_script.h"

#include <gtest/gtest.h>

#include <chrono>

namespace quillwork {
namespace {

// Checks parse_key_script from three sides: the keys it yields, the steps it builds, and the
// KeyScriptError text for scripts it refuses. keys_of flattens a script of single keys, expecting
// each step to hold exactly one, so the token table can compare plain lists. Waits, shots and
// bursts are checked on the steps themselves.
std::vector<std::string> keys_of(std::string_view script) {
    std::vector<std::string> keys;
    for (const ScriptStep& step : parse_key_script(script)) {
        EXPECT_EQ(step.kind, ScriptStep::Kind::keys);
        EXPECT_EQ(step.keys.size(), 1u);
        // at(0) throws on a step without keys; the EXPECT above only records the failure and goes
        // on.
        keys.push_back(step.keys.at(0));
    }
    return keys;
}

// An extended key is two bytes, a zero and the scan code: nul(72) is what {up} gives. The zero is
// built by count, as a literal "\0" would convert to an empty string.
std::string nul(int scan) { return std::string(1, '\0') + static_cast<char>(scan); }

TEST(KeyScript, CharactersAndTokensGiveTheirKeys) {
    // Line breaks in a script press nothing. {code 0} gives one zero byte and {scan 0} gives two,
    // so only the length tells them apart.
    const struct {
        const char* script;
        std::vector<std::string> keys;
    } cases[] = {
        {"ab C", {"a", "b", " ", "C"}},
        {"a\nb\r\nc", {"a", "b", "c"}},
        {"{enter}{tab}{bs}{esc}{space}", {"\r", "\t", "\b", "\x1b", " "}},
        {"{up}{down}{left}{right}", {nul(72), nul(80), nul(75), nul(77)}},
        {"{home}{end}{pgup}{pgdn}{ins}{del}", {nul(71), nul(79), nul(73), nul(81), nul(82), nul(83)}},
        {"{f1}{f2}{f9}{f10}", {nul(59), nul(60), nul(67), nul(68)}},
        {"{lbrace}", {"{"}},
        {"{code 0}{code 255}{code 65}", {std::string(1, '\0'), "\xFF", "A"}},
        {"{scan 0}{scan 133}", {nul(0), nul(133)}},
        {"\u00e9\u263A\u2592\u00A0\u2302", {"\x82", "\x01", "\xB1", "\xFF", "\x7F"}},
    };
    for (const auto& c : cases) EXPECT_EQ(keys_of(c.script), c.keys) << "script: " << c.script;
}

TEST(KeyScript, WaitsShotsAndBursts) {
    const auto steps = parse_key_script("{wait 3}{shot out dir/a.png}{burst}x{up}{/burst}{burst}{/burst}{wait 0}");
    // The empty burst adds no step but {wait 0} does, so wait, shot, burst and wait make four. A
    // wrong count stops the test here, before the indexing below.
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[0].kind, ScriptStep::Kind::wait);
    EXPECT_EQ(steps[0].polls, 3);
    EXPECT_EQ(steps[1].kind, ScriptStep::Kind::shot);
    EXPECT_EQ(steps[1].path, "out dir/a.png");
    EXPECT_EQ(steps[2].kind, ScriptStep::Kind::keys);
    EXPECT_EQ(steps[2].keys, (std::vector<std::string>{"x", nul(72)}));
    EXPECT_EQ(steps[3].polls, 0);
}

TEST(KeyScript, MalformedScriptsAreErrorsThatNameTheProblem) {
    // Token names are case-sensitive and a token may not run over a line break. message_part need
    // only occur somewhere in the error's text.
    const struct {
        const char* script;
        const char* message_part;
    } cases[] = {
        {"{nope}", "{nope} is not a token"},
        {"{Enter}", "{Enter} is not a token"},
        {"{enter", "not closed"},
        {"{ent\ner}", "not closed"},
        {"}", "'}'"},
        {"{code 256}", "from 0 to 255"},
        {"{code x}", "whole number"},
        {"{code}", "not a token"},
        {"{scan -1}", "from 0 to 255"},
        {"{wait -1}", "whole number"},
        {"{wait 1.5}", "whole number"},
        {"{shot}", "needs a path"},
        {"{shot }", "needs a path"},
        {"{f11}", "not a token"},
        {"{f0}", "not a token"},
        {"{up 2}", "not a token"},
        {"{burst}{burst}", "inside another"},
        {"{/burst}", "no {burst}"},
        {"a\n{burst}b", "line 2: {burst} is not closed"},
        {"{burst}{wait 1}{/burst}", "inside a burst"},
        {"{burst}{shot a}{/burst}", "inside a burst"},
        {"\t", "{tab}"},
        {"\u4e2d", "not a character of code page 437"},
        {"\xff", "not UTF-8"},
        {"\xc3", "not UTF-8"},
    };
    for (const auto& c : cases) {
        try {
            parse_key_script(c.script);
            ADD_FAILURE() << "no error for: " << c.script;
        } catch (const KeyScriptError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message_part), std::string::npos)
                << "script " << c.script << " gave: " << error.what();
        }
    }
}

// A script of many tokens on one line (here 4 MB, 600 000 keys) is read in time in proportion
// to its length; the bound is loose, as a parse that searched the rest of the line for each
// token would take minutes.
TEST(KeyScript, ALongLineOfTokensIsReadInLinearTime) {
    std::string script;
    for (int n = 0; n < 600'000; ++n) script += "{enter}";
    // Taken after the script is built, so only the parse is timed.
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(parse_key_script(script).size(), 600'000u);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
}

}  // namespace
}  // namespace quillwork
