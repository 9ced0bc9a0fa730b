// The null back-end, each call of the seam answered in the least way that keeps the machine's
// contract: a new back-end begins as a copy of this file, with its folder's sources.cmake, and
// fills the calls in one by one.
#include "null_backend.h"

#include "machine.h"

namespace quillwork {

namespace {

class NullBackend : public Backend {
public:
    // Where a back-end takes in what its display has seen (keys, the pointer, a close): nothing
    // is seen here.
    void pump_input() override {}
    // Where a back-end presents the picture when it changed; the screen is the machine's and
    // stays readable after this returns, so nothing needs copying here.
    void show(const Screen&) override {}
    // No keyboard: any read, a poll too, ends the program as a key script that ran out does. A
    // poll that found nothing, again and again, would never let a program's idle loop end.
    void collect_keys(std::deque<std::string>&, KeyWait) override { throw ScriptExhausted{}; }
    void discard_typed_keys() override {}
    // Never called: a back-end that does not pace the clock is never asked to sleep.
    void sleep_until(RealClock::time_point) override {}
    void sound(int, std::chrono::nanoseconds) override {}
    // Where a back-end opens or closes what shows a mode (the window for a graphics screen).
    void mode_changed(const Screen&) override {}
    // Nothing is shown, so nothing keeps step with the real clock.
    bool paced() const override { return false; }
    // Nothing was taken, so nothing is given back; the machine writes the final dump itself.
    void end(ProgramEnding, const Screen&) override {}
};

}  // namespace

std::unique_ptr<Backend> make_null_backend(const Screen&, const DisplaySettings&) { return std::make_unique<NullBackend>(); }

}  // namespace quillwork
