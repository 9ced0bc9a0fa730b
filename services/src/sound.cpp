// Tones and pauses: both only advance the machine's clock, which paced back-ends follow in
// real time and the scripted machine keeps virtual.
#include "quillwork/sound.h"

#include "machine.h"
#include "pacing.h"
#include "quillwork/numbers.h"
#include "quillwork/program.h"

namespace quillwork {

void play_tone(float frequency, float duration) {
    const int hz = whole_number(frequency);
    const int ticks = whole_number(duration);
    if (ticks < 0 || hz < 0 || hz > 32767) fail(5);
    machine().start_tone(hz, ticks);
}

void pause(float count) {
    const int steps = whole_number(count);
    if (steps > 0) machine().wait(cost::pause_count * steps);
}

}  // namespace quillwork
