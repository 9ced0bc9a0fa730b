// Tones and pauses, both paced by the machine's clock.
#pragma once

namespace quillwork {

// Clock ticks: 18.2 a second, as the PC's timer.
inline constexpr double ticks_per_second = 18.2;

// A square-wave tone of `frequency` Hz for `duration` clock ticks, returning while it sounds.
// A call while a tone sounds first waits for it to end, so tones never overlap and none is
// dropped. Below 37 Hz is silence; duration 0 stops the sound; a negative duration, a negative
// frequency or one above 32767 is error 5.
void play_tone(float frequency, float duration);

// An empty counted loop of `count` steps: a short wait on the machine's clock (1 ms a step at
// the default speed, none in the scripted machine).
void pause(float count);

}  // namespace quillwork
