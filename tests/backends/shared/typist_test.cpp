// The typist rule every pacing back-end keeps: a key is pressed just after a poll that found the
// buffer empty, and a read that waits takes one at once. Each row is a run of the machine's
// reads over keys waiting to be pressed, with what each read found and what the typist asked.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "shared/typist.h"

namespace quillwork {
namespace {

struct Case {
    const char* what;
    std::vector<std::vector<std::string>> presses;  // each the keys pressed at once; none: the key is gone when pressed
    std::string reads;                              // p: a poll, w: a read that waits, f: the error report's wait
    std::vector<std::string> found;                 // a poll's or a waiting read's key, "" for none; f: "forgot" or "-"
    std::string asked;                              // the typist's questions: n by a poll, y by a waiting read
};

const Case cases[] = {
    {"a key is pressed just after a poll that found the buffer empty, and the next read finds it",
     {{"a"}, {"b"}}, "ppppp", {"", "a", "", "b", ""}, "nnn"},
    {"a read that waits takes the next key at once",
     {{"a"}, {"b"}}, "ww", {"a", "b"}, "yy"},
    {"a key pressed just after a poll reaches the next read, even one that waits",
     {{"a"}, {"b"}}, "pwpw", {"", "a", "", "b"}, "nn"},
    {"while keys wait in the buffer, nothing is pressed",
     {{"x", "y"}, {"z"}}, "ppppp", {"", "x", "y", "", "z"}, "nn"},
    {"with nothing to press, a poll finds nothing and a waiting read too (its caller waits on)",
     {}, "ppw", {"", "", ""}, "nny"},
    {"a key pressed and then thrown away never arrives; the next is pressed after another poll",
     {{"a"}, {"b"}}, "pfpp", {"", "forgot", "", "b"}, "nn"},
    {"with no key pressed, the error report's wait throws nothing away",
     {{"a"}}, "fpp", {"-", "", "a"}, "n"},
    {"a key gone when it is pressed: that read is a poll that found the buffer empty",
     {{}, {"a"}}, "ppp", {"", "", "a"}, "nn"},
};

TEST(Typist, PressesEachKeyJustAfterAPollThatFoundTheBufferEmpty) {
    for (const Case& c : cases) {
        Typist typist;
        std::deque<std::vector<std::string>> presses(c.presses.begin(), c.presses.end());
        std::deque<std::string> buffer;
        std::string asked;
        std::vector<std::string> found;
        const auto key_ready = [&](KeyWait wait) {
            asked += wait == KeyWait::no ? 'n' : 'y';
            return !presses.empty();
        };
        const auto press_key = [&](std::deque<std::string>& keys) {
            for (const std::string& key : presses.front()) keys.push_back(key);
            presses.pop_front();
        };
        for (const char read : c.reads) {
            if (read == 'f') {
                const bool forgot = typist.forget_pressed_key();
                if (forgot) presses.pop_front();  // the caller drops the key it would have pressed
                found.emplace_back(forgot ? "forgot" : "-");
                continue;
            }
            typist.read(buffer, read == 'w' ? KeyWait::yes : KeyWait::no, key_ready, press_key);
            found.push_back(buffer.empty() ? "" : buffer.front());
            if (!buffer.empty()) buffer.pop_front();  // the program takes the key
        }
        EXPECT_EQ(found, c.found) << c.what;
        EXPECT_EQ(asked, c.asked) << c.what;
    }
}

}  // namespace
}  // namespace quillwork
