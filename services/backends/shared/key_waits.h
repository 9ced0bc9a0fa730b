// The machine's two waits on an interactive back-end that keeps its keys in a KeyInbox (the
// window and the terminal): for a key the program reads, and its sleep, which a key ends early.
// Both present the picture while they wait and sleep until input comes or the next frame, blink
// or other wake is due; how each step is done is the back-end's own (WaitSteps).
#pragma once

#include <deque>
#include <string>

#include "backend.h"
#include "key_inbox.h"

namespace quillwork {

// The steps of a wait, as a back-end takes them.
class WaitSteps {
public:
    // Nothing can be typed any more (the display is gone, the back-end finished): a wait for a
    // key would never end.
    virtual bool input_gone() const = 0;
    // Takes what arrived since the last look (keys, window events) into the inbox.
    virtual void gather_input() = 0;
    // Presents the picture if it changed and a frame is due.
    virtual void present_if_due() = 0;
    // When the back-end has something to do next without any input: time_point::max() for never.
    virtual RealClock::time_point next_wake() const = 0;
    // Sleeps until `until` or until input arrives or an ending signal is noted, whichever is first.
    virtual void wait_for_input(RealClock::time_point until) = 0;

protected:
    ~WaitSteps() = default;
};

class KeyWaits {
public:
    KeyWaits(KeyInbox& inbox, const Screen& screen, WaitSteps& steps) : inbox_(inbox), screen_(screen), steps_(steps) {}

    // Moves waiting keys into `buffer`; with KeyWait::yes it waits until there is one, and
    // throws WindowClosed when none can come any more, EndedBySignal once an ending signal came.
    void collect_keys(std::deque<std::string>& buffer, KeyWait wait);
    // Sleeps until `deadline`, presenting as frames fall due; returns at once when a key
    // arrives (or the window is closed), and when input is gone.
    void sleep_until(RealClock::time_point deadline);

private:
    KeyInbox& inbox_;
    const Screen& screen_;
    WaitSteps& steps_;
};

}  // namespace quillwork
