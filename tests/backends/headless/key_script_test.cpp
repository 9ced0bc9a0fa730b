// The key-script parser: characters by code page 437, every token, and the errors that stop a
// program from starting.
#include "headless/key_script.h"

#include <gtest/gtest.h>
#include <time.h>

#include <algorithm>
#include <chrono>

namespace quillwork {
namespace {

std::vector<std::string> keys_of(std::string_view script) {
    std::vector<std::string> keys;
    for (const ScriptStep& step : parse_key_script(script)) {
        EXPECT_EQ(step.kind, ScriptStep::Kind::keys);
        EXPECT_EQ(step.keys.size(), 1u);
        keys.push_back(step.keys.at(0));
    }
    return keys;
}

std::string nul(int scan) { return std::string(1, '\0') + static_cast<char>(scan); }

TEST(KeyScript, CharactersAndTokensGiveTheirKeys) {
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
        {"\xc0\xae", "not UTF-8"},      // an overlong '.'
        {"\xed\xa0\x80", "not UTF-8"},  // a surrogate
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

// This thread's processor time: what the work took, whatever else the machine ran meanwhile.
std::chrono::nanoseconds thread_time() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// The least of three parses' time for one line of `tokens` tokens.
std::chrono::nanoseconds parse_time(int tokens) {
    std::string script;
    for (int n = 0; n < tokens; ++n) script += "{enter}";
    auto least = std::chrono::nanoseconds::max();
    for (int run = 0; run < 3; ++run) {
        const auto started = thread_time();
        EXPECT_EQ(parse_key_script(script).size(), static_cast<std::size_t>(tokens));
        least = std::min(least, thread_time() - started);
    }
    return least;
}

// A script of many tokens on one line (here 4 MB, 600 000 keys) is read in time in proportion
// to its length: four times the tokens take about four times as long, where a parse that
// searched the rest of the line for each token would take sixteen times as long. The times are
// the thread's own and the least of three runs, which a busy machine sways little; the bound
// between the two is loose.
TEST(KeyScript, ALongLineOfTokensIsReadInLinearTime) {
    const auto quarter = parse_time(150'000), whole = parse_time(600'000);
    EXPECT_LT(whole, 8 * quarter) << "600 000 tokens took " << std::chrono::duration<double>(whole).count() << " s, 150 000 "
                                  << std::chrono::duration<double>(quarter).count() << " s";
}

}  // namespace
}  // namespace quillwork

namespace quillwork {
namespace {

TEST(KeyScript, RecordTokensStandAloneAndAreFound) {
    const auto steps = parse_key_script("{record on}a{record off}");
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].kind, ScriptStep::Kind::record_on);
    EXPECT_EQ(steps[2].kind, ScriptStep::Kind::record_off);
    EXPECT_TRUE(KeyScript("ab\n{record off}").has_record_tokens());
    EXPECT_FALSE(KeyScript("ab{shot record.png}").has_record_tokens());
    for (const char* script : {"{record}", "{record maybe}", "{record on }", "{burst}{record on}{/burst}"})
        EXPECT_THROW(parse_key_script(script), KeyScriptError) << script;
}

// A burst of millions of keys is read in steps of a bounded size that hold every key once.
TEST(KeyScript, AHugeBurstIsReadInBoundedSteps) {
    const std::size_t length = 5'000'000;
    KeyScript script("{burst}" + std::string(length, 'k') + "{/burst}z");
    std::size_t keys = 0, steps = 0;
    while (auto step = script.next()) {
        ++steps;
        if (step->keys == std::vector<std::string>{"z"}) {
            EXPECT_FALSE(step->burst_goes_on);
            break;
        }
        ASSERT_LE(step->keys.size(), burst_step_keys);
        EXPECT_EQ(step->burst_goes_on, keys + step->keys.size() < length) << "after " << keys << " keys";
        keys += step->keys.size();
    }
    EXPECT_EQ(keys, length);
    EXPECT_EQ(steps, (length + burst_step_keys - 1) / burst_step_keys + 1);
}

// A script is kept as its text and read a step at a time, yet every fault in it is found
// before the first step, however far into the text it stands.
TEST(KeyScript, IsReadAStepAtATimeAfterTheWholeTextIsChecked) {
    std::string text;
    for (int i = 0; i < 20000; ++i) text += i % 7 == 0 ? "{wait 2}\n" : i % 5 == 0 ? "{burst}xy{/burst}" : "{right}";
    KeyScript script(text);
    EXPECT_EQ(script.text_size(), text.size());
    std::vector<ScriptStep> read;
    while (auto step = script.next()) read.push_back(std::move(*step));
    const auto parsed = parse_key_script(text);
    ASSERT_EQ(read.size(), parsed.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].kind, parsed[i].kind);
        EXPECT_EQ(read[i].keys, parsed[i].keys);
        EXPECT_EQ(read[i].polls, parsed[i].polls);
    }
    try {
        KeyScript faulty(text + "{nope}");
        ADD_FAILURE() << "no error for a fault at the end";
    } catch (const KeyScriptError& error) {
        const auto last_line = 1 + std::count(text.begin(), text.end(), '\n');
        EXPECT_NE(std::string(error.what()).find("line " + std::to_string(last_line) + ": {nope} is not a token"),
                  std::string::npos) << error.what();
    }
}

TEST(KeyScript, AMessageQuotesAShortPieceOfTheScriptOnOneLine) {
    const std::string long_name(100000, 'x');
    const std::string accents = [] {
        std::string text;
        for (int i = 0; i < 30; ++i) text += "\u00e9";
        return text;
    }();
    const struct {
        std::string script;
        std::string message;
    } cases[] = {
        {"{" + long_name + "}", "key script line 1: {" + std::string(40, 'x') + "...} is not a token"},
        {"{code " + long_name + "}", "key script line 1: {code} needs a whole number from 0 to 255, not '" + std::string(40, 'x') + "...'"},
        {"{x\x1b[2J\x07}", "key script line 1: {x\\x1b[2J\\x07} is not a token"},
        {"{\u009b2J\u00a0}", "key script line 1: {\\u009b2J\u00a0} is not a token"},
        {"{\x9b" "2J\u202eb}", "key script line 1: {\\x9b2J\\u202eb} is not a token"},
        {"{" + accents + "}", "key script line 1: {" + accents.substr(0, 40) + "...} is not a token"},
        {"{\u00e9" + accents + "}", "key script line 1: {" + ("\u00e9" + accents).substr(0, 40) + "...} is not a token"},
    };
    for (const auto& c : cases) {
        try {
            parse_key_script(c.script);
            ADD_FAILURE() << "no error for: " << c.message;
        } catch (const KeyScriptError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

}  // namespace
}  // namespace quillwork
