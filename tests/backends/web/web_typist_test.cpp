// The browser page's typist: keys reach the program one at a time as the scripted machine's
// typist presses them, and the key script it writes down replays the session exactly in the
// scripted machine (checked against the headless back-end on random sessions, up to the last
// key: after it the scripted machine ends, as a script that has run out does).
#include <gtest/gtest.h>

#include <random>

#include "headless/headless_backend.h"
#include "headless/key_script.h"
#include "machine.h"
#include "quillwork/keyboard.h"
#include "shared/pointer_walk.h"
#include "web/web_typist.h"

namespace quillwork {
namespace {

// A read of the machine: what a poll found ("" for nothing), or what a waiting read took.
std::string poll(WebTypist& typist, std::deque<std::string>& buffer) {
    EXPECT_TRUE(typist.deliver(buffer, KeyWait::no));
    if (buffer.empty()) return {};
    std::string key = buffer.front();
    buffer.pop_front();
    return key;
}

TEST(WebTypist, KeysTypedAheadComeOneAtATimeJustAfterAnEmptyPoll) {
    WebTypist typist;
    std::deque<std::string> buffer;
    EXPECT_EQ(poll(typist, buffer), "");
    typist.type("a");
    typist.type("b");
    EXPECT_EQ(poll(typist, buffer), "");  // finds the buffer empty: "a" is pressed just after it
    EXPECT_EQ(poll(typist, buffer), "a");
    EXPECT_EQ(poll(typist, buffer), "");
    EXPECT_EQ(poll(typist, buffer), "b");
    EXPECT_EQ(poll(typist, buffer), "");
    EXPECT_EQ(typist.key_script(), "{wait 1}ab");
}

TEST(WebTypist, AWaitingReadTakesTheNextKeyAtOnceAndCountsThePollsBefore) {
    WebTypist typist;
    std::deque<std::string> buffer;
    EXPECT_FALSE(typist.deliver(buffer, KeyWait::yes));  // nothing typed yet: the caller waits
    for (int i = 0; i < 3; ++i) poll(typist, buffer);
    typist.type("\r");
    typist.type(extended_key(scan_up));
    ASSERT_TRUE(typist.deliver(buffer, KeyWait::yes));
    EXPECT_EQ(buffer, std::deque<std::string>{"\r"});
    buffer.clear();
    ASSERT_TRUE(typist.deliver(buffer, KeyWait::yes));
    EXPECT_EQ(typist.key_script(), "{wait 3}{enter}\n{up}");
}

TEST(WebTypist, TheErrorReportDropsTypedKeysButNotOnePressedAlready) {
    WebTypist typist;
    std::deque<std::string> buffer;
    typist.type("x");
    typist.type("y");
    poll(typist, buffer);  // "x" is pressed just after this poll
    typist.discard_typed();
    typist.type("z");
    ASSERT_TRUE(typist.deliver(buffer, KeyWait::yes));
    EXPECT_EQ(buffer, std::deque<std::string>{"z"});
    EXPECT_EQ(typist.key_script(), "xz");
}

TEST(WebTypist, ThePointersArrowsArePressedAsDueAndWrittenBeforeTheKeysTypedAfter) {
    Screen screen;
    screen.mode = 2;
    screen.pointer_grid = PointerGrid{0, 0, 4, 4, 10, 10};
    PointerWalk walk(screen);
    WebTypist typist;
    typist.use_pointer(walk);
    std::deque<std::string> buffer;
    EXPECT_EQ(poll(typist, buffer), "");
    walk.press(5, 9);  // one cell right and two down of the cursor's (0, 0)
    typist.type("q");
    std::vector<std::string> polls;
    for (int i = 0; i < 8; ++i) {
        std::string found = poll(typist, buffer);
        if (found == extended_key(scan_right)) ++screen.pointer_cursor.column;  // the program takes its step
        if (found == extended_key(scan_down)) ++screen.pointer_cursor.row;
        polls.push_back(found);
    }
    EXPECT_EQ(polls, (std::vector<std::string>{"", extended_key(scan_down), "", extended_key(scan_right), "",
                                               extended_key(scan_down), "", "q"}));
    EXPECT_EQ(typist.key_script(), "{wait 1}{down}{right}{down}q");
}

TEST(WebTypist, TokensNameEveryKeyAsTheKeyScriptDoes) {
    const std::pair<std::string, std::string> cases[] = {
        {"a", "a"}, {"}", "{code 125}"}, {"{", "{lbrace}"}, {" ", "{space}"}, {"\r", "{enter}"}, {"\t", "{tab}"},
        {"\b", "{bs}"}, {"\x1b", "{esc}"}, {"\x01", "{code 1}"}, {"\x7f", "{code 127}"}, {"\x82", "{code 130}"},
        {extended_key(72), "{up}"}, {extended_key(83), "{del}"}, {extended_key(59), "{f1}"},
        {extended_key(68), "{f10}"}, {extended_key(15), "{scan 15}"}, {extended_key(133), "{scan 133}"},
    };
    for (const auto& [key, token] : cases) {
        EXPECT_EQ(key_script_token(key), token);
        const auto steps = parse_key_script(token);
        ASSERT_EQ(steps.size(), 1u) << token;
        EXPECT_EQ(steps[0].keys, std::vector<std::string>{key}) << token;
    }
}

// Random sessions of polls, waiting reads, discards and keys typed at random moments: the
// scripted machine, given the typist's key script, gives every read the same result.
TEST(WebTypist, ItsKeyScriptReplaysTheSessionInTheScriptedMachine) {
    std::mt19937 random(15);
    const std::string keys[] = {"a", "\r", " ", "{", "}", extended_key(scan_left), "\x01", "\xe9"};
    for (int session = 0; session < 200; ++session) {
        enum class Read { poll, wait, discard };
        std::vector<Read> reads;
        std::vector<std::string> results;
        WebTypist typist;
        std::deque<std::string> buffer;
        for (int step = 0; step < 60; ++step) {
            const int choice = static_cast<int>(random() % 10);
            if (choice < 3) {
                typist.type(keys[random() % std::size(keys)]);
            } else if (choice == 3 && typist.has_typed()) {
                reads.push_back(Read::wait);
                ASSERT_TRUE(typist.deliver(buffer, KeyWait::yes));
                results.push_back(buffer.front());
                buffer.pop_front();
            } else if (choice == 4) {
                reads.push_back(Read::discard);
                typist.discard_typed();
            } else {
                reads.push_back(Read::poll);
                results.push_back(poll(typist, buffer));
            }
        }

        Screen screen;
        HeadlessBackend scripted(parse_key_script(typist.key_script()), screen);
        std::deque<std::string> scripted_buffer;
        std::size_t result = 0;
        for (const Read read : reads) {
            if (read == Read::discard) {
                scripted.discard_typed_keys();
                continue;
            }
            try {
                scripted.collect_keys(scripted_buffer, read == Read::wait ? KeyWait::yes : KeyWait::no);
            } catch (const ScriptExhausted&) {  // past the last key: the page's reads found nothing more
                for (; result < results.size(); ++result) EXPECT_EQ(results[result], "") << "session " << session;
                break;
            }
            std::string got;
            if (!scripted_buffer.empty()) {
                got = scripted_buffer.front();
                scripted_buffer.pop_front();
            }
            ASSERT_EQ(got, results[result]) << "session " << session << ", read " << result << ", script "
                                            << typist.key_script();
            ++result;
        }
    }
}

}  // namespace
}  // namespace quillwork
