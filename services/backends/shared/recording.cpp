// Recording frames by a clock. Frames are taken at the marks 1/60 s apart (or at the rate
// asked for) from each start, when the picture differs from the last frame's; a frame is
// written once the next one comes (or the recording ends), since only then is its delay known.
// Delays are whole hundredths of a second taken from the recording's own time rounded once,
// so the rounding never adds up: the delays always sum to the time recorded, to the nearest
// 1/100 s. A frame longer than a GIF delay can hold is followed by empty ones.
#include "recording.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

#include "numbered_file.h"
#include "quillwork/shown_name.h"

namespace quillwork {

namespace {

using Duration = Recording::Duration;

constexpr long long nanoseconds_per_second = 1'000'000'000;
constexpr int longest_delay = 65535;  // hundredths of a second, the most a GIF frame holds

// The recording's own time in hundredths of a second, to the nearest.
long long hundredths(Duration time) { return (time.count() + 5'000'000) / 10'000'000; }

// Mark j of `rate` marks a second: the first nanosecond at or after j / rate seconds.
Duration mark(long long j, long long rate) {
    const long long seconds = j / rate, rest = j % rate;
    return Duration(seconds * nanoseconds_per_second + (rest * nanoseconds_per_second + rate - 1) / rate);
}

// The last mark at or before `elapsed`.
long long last_mark(Duration elapsed, long long rate) {
    const long long seconds = elapsed.count() / nanoseconds_per_second, rest = elapsed.count() % nanoseconds_per_second;
    return seconds * rate + rest * rate / nanoseconds_per_second;
}

}  // namespace

Recording::Recording(const Screen& screen, RecordingSettings settings)
    : screen_(screen), settings_(std::move(settings)), asked_on_(settings_.starts_on) {
    if (!settings_.path.empty()) open_file();
}

Recording::~Recording() { finish(last_now_); }

Duration Recording::clock(Duration now) {
    if (finished_) return Duration::max();  // a key pressed as the program ends starts nothing
    last_now_ = now;
    const long long rate = settings_.frames_per_second;
    if (on_ && now - span_start_ >= mark(next_mark_, rate)) {
        const long long latest = last_mark(now - span_start_, rate);
        take_sample(span_base_ + mark(latest, rate));
        next_mark_ = latest + 1;
    }
    if (asked_on_ && !on_)
        start(now);
    else if (!asked_on_ && on_)
        stop(now);
    return on_ ? span_start_ + mark(next_mark_, rate) : Duration::max();
}

// Once only: the destructor after the program's own finish must not take the recording still
// asked for as a new start (a numbered file of one frame of the ended program's screen).
void Recording::finish(Duration now) {
    if (finished_) return;
    clock(now);
    finished_ = true;
    asked_on_ = false;
    if (on_) stop(now);
    close_file();
}

void Recording::start(Duration now) {
    // One path: its file is made once and kept (gone after a failure, which was said then);
    // numbered: a new file for each start.
    if (!file_ && (!settings_.path.empty() || !open_file())) {
        asked_on_ = false;
        return;
    }
    on_ = true;
    span_start_ = now;
    span_base_ = recorded_;
    next_mark_ = 1;
    take_sample(span_base_);
}

void Recording::stop(Duration now) {
    recorded_ = span_base_ + (now - span_start_);
    on_ = false;
    if (settings_.path.empty()) close_file();  // each start of a numbered recording is a file of its own
}

bool Recording::open_file() {
    file_.emplace();
    bool created = false;
    if (!settings_.path.empty()) {
        path_ = settings_.path;
        created = file_->create(path_);
        if (!created) tell("cannot write the recording " + shown_name(path_) + ": " + std::strerror(errno), "");
    } else if (auto numbered = create_numbered_descriptor(settings_.program_name, "gif")) {
        path_ = numbered->name;
        file_->adopt(numbered->descriptor);
        created = true;
    } else {
        const std::string cause = numbered_file_failure(errno);
        tell("no recording made: " + cause, "recording not started: " + cause);
    }
    if (!created) {
        file_.reset();
        return false;
    }
    canvas_.reset();
    has_pending_ = has_shown_ = false;
    recorded_ = Duration{0};
    if (settings_.path.empty()) tell("recording to " + shown_path(), "recording to " + shown_name(path_) + " (F9 stops)");
    return true;
}

void Recording::take_sample(Duration at) {
    if (!file_) return;
    if (has_pending_ && screen_.version == pending_version_) return;  // nothing drawn since
    if (!canvas_) {
        canvas_.emplace(screen_.pixel_width(), settings_.scale);
        if (!file_->begin(canvas_->width(), canvas_->height(), RecordingCanvas::colours())) return stopped_by_error();
    }
    RecordingCanvas::sample(screen_, sample_);
    if (has_pending_) {
        if (sample_ == pending_) {
            pending_version_ = screen_.version;
            return;
        }
        if (hundredths(at) == hundredths(pending_start_)) {
            // It would stand no hundredth at all (the picture changed while the recording
            // was off): the new picture takes its place.
            at = pending_start_;
        } else if (!write_pending(at)) {
            return;
        }
    }
    std::swap(pending_, sample_);
    pending_start_ = at;
    pending_version_ = screen_.version;
    has_pending_ = true;
}

bool Recording::write_pending(Duration until) {
    long long delay = hundredths(until) - hundredths(pending_start_);
    const GifRectangle whole{0, 0, canvas_->width(), canvas_->height()};
    const GifRectangle changed = has_shown_ ? canvas_->changed(shown_, pending_) : whole;
    const auto rows = [&](int y, bool transparent, std::uint8_t* line) {
        canvas_->row(shown_, pending_, changed.left, changed.width, y, transparent, line);
    };
    const auto nothing = [](int, bool, std::uint8_t* line) { line[0] = GifFile::transparent_index; };
    bool written = changed.width > 0
                       ? file_->add_frame(changed, static_cast<int>(std::min<long long>(delay, longest_delay)),
                                          has_shown_ ? GifFile::Transparency::if_smaller : GifFile::Transparency::none, rows)
                       : file_->add_frame({0, 0, 1, 1}, static_cast<int>(std::min<long long>(delay, longest_delay)),
                                          GifFile::Transparency::all, nothing);
    for (delay -= longest_delay; written && delay > 0; delay -= longest_delay)
        written = file_->add_frame({0, 0, 1, 1}, static_cast<int>(std::min<long long>(delay, longest_delay)),
                                   GifFile::Transparency::all, nothing);
    if (!written) {
        stopped_by_error();
        return false;
    }
    std::swap(shown_, pending_);
    has_shown_ = true;
    has_pending_ = false;
    return true;
}

void Recording::close_file() {
    if (!file_) return;
    if (has_pending_ && !write_pending(recorded_)) return;
    if (file_->frames() == 0) {  // never started: no file rather than one no viewer opens
        file_.reset();
        ::unlink(path_.c_str());
        tell("nothing was recorded, so there is no " + shown_name(path_), "nothing recorded");
        return;
    }
    if (!file_->close()) return stopped_by_error();
    file_.reset();
    if (settings_.path.empty()) tell("recording saved as " + shown_path(), "recording saved as " + shown_name(path_));
}

void Recording::stopped_by_error() {
    const std::string cause = std::strerror(file_->error());
    tell("recording stopped: cannot write " + shown_name(path_) + ": " + cause, "recording stopped: " + cause);
    file_.reset();
    on_ = asked_on_ = false;
    has_pending_ = false;
}

// Said on standard error, and shown over the picture where there is a window to show it.
void Recording::tell(const std::string& said, const std::string& shown) const {
    if (settings_.notice != nullptr)
        settings_.notice->tell(said, shown);
    else
        std::fprintf(stderr, "%s: %s\n", settings_.program_name.c_str(), said.c_str());
}

// The file's absolute path, as messages show a name.
std::string Recording::shown_path() const {
    std::error_code error;
    return shown_name(std::filesystem::absolute(path_, error).string());
}

}  // namespace quillwork
