// A recording of the picture as an animated GIF, by a clock its owner gives: a frame at each
// 1/60 s mark of that clock (or another rate) where the picture changed, each frame's delay
// the time it stood.
// The scripted machine gives the emulated clock and one file for the whole run; the window
// gives the real one and a new numbered file for each start (F9).
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "backend.h"
#include "gif_file.h"
#include "notice.h"
#include "recording_canvas.h"
#include "screen_state.h"

namespace quillwork {

struct RecordingSettings {
    std::string program_name;  // for messages and numbered files
    std::string path;          // one file for the run (replaced); empty: PROGRAM-NNN.gif anew at each start
    int scale = 1;             // 1..4 (see RecordingCanvas)
    bool starts_on = false;
    int frames_per_second = 60;  // the rate of the marks, 1..100
    Notice* notice = nullptr;    // where a window shows what became of a recording; none: standard error only
};

class Recording : public PictureRecorder {
public:

    // With a path, the file is made at once (a failure is said on standard error).
    Recording(const Screen& screen, RecordingSettings settings);
    ~Recording() override;  // ends a recording still going, as finish() does
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

    // Asks for the recording on or off, from the next clock() on.
    void ask(bool on) { asked_on_ = on; }
    bool asked_on() const { return asked_on_; }
    // The clock reads `now` (never less than before): the frame of the latest 1/60 s mark is
    // taken if due, then what was asked is done. The time of the next mark; Duration::max()
    // while the recording is off.
    Duration clock(Duration now) override;
    // The program ends: what was asked is done, the recording stops and its file is closed.
    // Later calls, and clock() after it, do nothing.
    void finish(Duration now) override;

private:
    void start(Duration now);
    void stop(Duration now);
    bool open_file();
    void take_sample(Duration at);
    bool write_pending(Duration until);
    void close_file();
    void stopped_by_error();
    void tell(const std::string& said, const std::string& shown) const;
    std::string shown_path() const;

    const Screen& screen_;
    RecordingSettings settings_;
    std::string path_;  // of the file being written
    std::optional<GifFile> file_;
    std::optional<RecordingCanvas> canvas_;  // made with the file's first frame
    bool asked_on_;
    bool on_ = false;
    bool finished_ = false;
    Duration last_now_{0};
    Duration span_start_{0};  // the clock when the recording last started
    Duration span_base_{0};   // the recording's own time then
    Duration recorded_{0};    // the recording's own time when it last stopped
    long long next_mark_ = 1; // of the marks since span_start_
    // The frame whose delay is not known yet, and what the GIF shows below it.
    bool has_pending_ = false;
    Duration pending_start_{0};  // in the recording's own time
    std::uint64_t pending_version_ = 0;
    RecordingSample pending_, shown_, sample_;
    bool has_shown_ = false;
};

}  // namespace quillwork
