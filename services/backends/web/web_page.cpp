// The bridge to the page's script (its parts in web/page/), which owns the canvas, the key
// queue, WebAudio and the browser's storage. Every call here is plain JavaScript but yield(),
// which unwinds the machine's stack to the browser through ASYNCIFY and winds it back when the
// wait ends.
#include "web_page.h"

#include <emscripten.h>

#include <array>
#include <cstdlib>

namespace quillwork::page {

namespace {

EM_JS(void, present_js, (const std::uint8_t* rgba, int width, int height), {
    Module.page.present(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
});

EM_ASYNC_JS(void, yield_js, (double milliseconds), {
    await Module.page.yieldTurn(milliseconds);
});

// Writes "SCAM" flags (1 or 0 for Shift, Ctrl, Alt, Meta) and the key name; -1 when none waits.
EM_JS(int, take_typed_key_js, (char* out, int room), {
    const typed = Module.page.takeTypedKey();
    if (!typed) return -1;
    const text = (typed.shiftKey ? "1" : "0") + (typed.ctrlKey ? "1" : "0") + (typed.altKey ? "1" : "0") +
                 (typed.metaKey ? "1" : "0") + typed.key;
    stringToUTF8(text, out, room);
    return lengthBytesUTF8(text);
});

// Writes the kind and the screen pixel of the oldest pointer event; 0 when none waits.
EM_JS(int, take_pointer_change_js, (int* out), {
    const change = Module.page.takePointerChange();
    if (!change) return 0;
    HEAP32[out >> 2] = change.kind;
    HEAP32[(out >> 2) + 1] = change.x;
    HEAP32[(out >> 2) + 2] = change.y;
    return 1;
});

EM_JS(void, want_pointer_js, (int wanted), { Module.page.wantPointer(wanted !== 0); });

EM_JS(void, pointer_pen_js, (int down), { Module.page.pointerPen(down); });

EM_JS(void, tone_js, (int frequency_hz, double seconds), { Module.page.tone(frequency_hz, seconds); });

EM_JS(void, add_to_key_script_js, (const char* text), { Module.page.addToKeyScript(UTF8ToString(text)); });

EM_JS(void, program_ended_js, (), { Module.page.programEnded(); });

// The replay's key script and its recording's path, NUL after each, as UTF-8 in memory the
// caller frees, or 0; *screens set to 0 or 1.
EM_JS(char*, replay_js, (int* screens), {
    const replay = Module.page.replay;
    if (!replay) return 0;
    HEAP32[screens >> 2] = replay.screensAtKeys ? 1 : 0;
    const script = lengthBytesUTF8(replay.keyScript) + 1, path = lengthBytesUTF8(replay.recordingPath) + 1;
    const text = _malloc(script + path);
    stringToUTF8(replay.keyScript, text, script);
    stringToUTF8(replay.recordingPath, text + script, path);
    return text;
});

EM_JS(void, replay_progress_js, (double pressed, double total), { Module.page.replayProgress(pressed, total); });

EM_JS(void, name_document_js, (const char* path), { Module.page.documentNamed(UTF8ToString(path)); });

EM_JS(void, line_reading_js, (int reading), { Module.page.lineReading(reading !== 0); });

}  // namespace

void present(const std::vector<std::uint8_t>& rgba, int width, int height) { present_js(rgba.data(), width, height); }

void yield(double milliseconds) { yield_js(milliseconds); }

std::optional<TypedKey> take_typed_key() {
    std::array<char, 64> text{};  // key names are short: "ArrowRight", "Unidentified", one character
    const int length = take_typed_key_js(text.data(), static_cast<int>(text.size()));
    if (length < 0) return std::nullopt;
    if (length >= static_cast<int>(text.size())) return TypedKey{};  // no key of the program has such a name
    return TypedKey{std::string(text.data() + 4, static_cast<std::size_t>(length - 4)), text[0] == '1', text[1] == '1',
                    text[2] == '1', text[3] == '1'};
}

std::optional<PointerChange> take_pointer_change() {
    std::array<int, 3> change{};
    if (take_pointer_change_js(change.data()) == 0) return std::nullopt;
    return PointerChange{static_cast<PointerChange::Kind>(change[0]), change[1], change[2]};
}

void want_pointer(bool wanted) { want_pointer_js(wanted ? 1 : 0); }

void pointer_pen(int down) { pointer_pen_js(down); }

void tone(int frequency_hz, double seconds) { tone_js(frequency_hz, seconds); }

void add_to_key_script(const std::string& text) { add_to_key_script_js(text.c_str()); }

void program_ended() { program_ended_js(); }

std::optional<Replay> replay() {
    int screens = 0;
    char* text = replay_js(&screens);
    if (text == nullptr) return std::nullopt;
    const std::string script = text;
    Replay given{script, text + script.size() + 1, screens != 0};
    std::free(text);
    return given;
}

void replay_progress(std::int64_t pressed, std::int64_t total) {
    replay_progress_js(static_cast<double>(pressed), static_cast<double>(total));
}

void name_document(const std::string& host_path) { name_document_js(host_path.c_str()); }

void line_reading(bool reading) { line_reading_js(reading ? 1 : 0); }

}  // namespace quillwork::page
