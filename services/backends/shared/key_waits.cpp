// The waits' loops. A sleep counts the inbox's arrivals when it begins, so a key pressed (or a
// window closed) while it sleeps ends it at once and the program sees the key at its next poll.
#include "key_waits.h"

#include <algorithm>

namespace quillwork {

void KeyWaits::collect_keys(std::deque<std::string>& buffer, KeyWait wait) {
    inbox_.deliver(buffer, screen_, wait);
    while (wait == KeyWait::yes && buffer.empty()) {
        if (steps_.input_gone()) throw WindowClosed{};  // nothing can be typed any more
        steps_.present_if_due();
        steps_.wait_for_input(steps_.next_wake());
        steps_.gather_input();
        inbox_.deliver(buffer, screen_, wait);
    }
}

void KeyWaits::sleep_until(RealClock::time_point deadline) {
    const auto arrivals = inbox_.arrivals();
    while (!steps_.input_gone()) {
        steps_.gather_input();
        inbox_.end_if_closed_without_quit_key();  // a pause slept out in full would keep it running
        if (inbox_.arrivals() != arrivals) return;  // a key, or the window closed
        steps_.present_if_due();
        if (RealClock::now() >= deadline) return;
        steps_.wait_for_input(std::min(deadline, steps_.next_wake()));
    }
}

}  // namespace quillwork
