// The machine's calls into the browser page that shows it (EM_JS, for the Emscripten build
// only): the canvas, the keys typed there, the speaker, the yield to the browser and the end.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillwork::page {

// A keydown the page took while the canvas had focus.
struct TypedKey {
    std::string key;  // KeyboardEvent.key
    bool shift, control, alt, meta;
};

// A pointer event on the canvas (mouse, pen or finger), at a screen pixel.
struct PointerChange {
    enum Kind { press = 0, drag = 1, release = 2 } kind;
    int x, y;  // off the screen when outside it
};

// Shows `rgba` (bytes of `width` × `height` pixels, row after row) on the canvas, which takes
// that size.
void present(const std::vector<std::uint8_t>& rgba, int width, int height);
// Gives the browser its turn for up to `milliseconds` (0: only its pending work), returning
// early when a key is typed. The machine's loop runs on between two such turns.
void yield(double milliseconds);
// The oldest key typed and not yet taken.
std::optional<TypedKey> take_typed_key();
// The oldest pointer event not yet taken.
std::optional<PointerChange> take_pointer_change();
// Whether the program has a grid that the pointer walks over: the page then keeps a drag on
// the canvas from scrolling the page.
void want_pointer(bool wanted);
// Whether the program's cursor steps draw: 1 its pen is down, 0 up, -1 it has not said (or has
// no grid). The page shows it beside its on-screen keys.
void pointer_pen(int down);
// A square-wave tone of `frequency_hz` (below 37: silence) for `seconds`, after the tones
// before it; 0 seconds silences the speaker at once.
void tone(int frequency_hz, double seconds);
// Adds to the page's key script of this run.
void add_to_key_script(const std::string& text);
// The file the program last saved or showed (its path as the program named it), which the
// page shares as a picture link.
void name_document(const std::string& host_path);
// A shared run the page plays back instead of taking typed keys: its key script, the path of
// its GIF recording, and whether the page keeps the screen at each key (as a {shot} before it
// would), under /replay-shots.
struct Replay {
    std::string key_script;
    std::string recording_path;
    bool screens_at_keys;
};
std::optional<Replay> replay();
// The replay's key steps pressed so far, of `total`.
void replay_progress(std::int64_t pressed, std::int64_t total);
// The program has ended: the canvas keeps its last screen and the page offers to run it again.
void program_ended();
// The machine started (true) or ended (false) reading a typed line: the page offers the
// device's own keyboard for it.
void line_reading(bool reading);

}  // namespace quillwork::page
