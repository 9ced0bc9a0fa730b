// The terminal back-end. Input is read whenever the machine pumps it (just before it shows its
// picture) and while it sleeps or waits; output is painted at most once per refresh (30 times a
// second for the graphics screens, once the terminal's size has settled), only what changed,
// with no alternate screen, so what the program leaves stays on the terminal and the cursor ends
// where the program's cursor stood; between frames it rests below the output. A terminal that
// takes no escape sequences gets the text screen as plain lines and nothing else.
// The graphics modes are painted on the terminal too (sixel, kitty or character cells, as asked
// of the terminal at start), or, where the display was found reachable at start, shown in a
// window while the terminal still delivers keys. While the program shows a grid the pointer
// walks (tilepad's drawing), the terminal reports the mouse, and a click or a drag walks the
// cursor as in the window.
#include "terminal_backend.h"

#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <vector>

#include "shared/display_keys.h"
#include "shared/frame_pacer.h"
#include "shared/key_inbox.h"
#include "shared/key_waits.h"
#include "shared/pointer_walk.h"
#include "shared/recording.h"
#include "shared/signal_stats.h"
#include "window/sdl_display.h"
#include "window/sdl_speaker.h"
#include "window/window_backend.h"
#include "plain_lines.h"
#include "terminal_input.h"
#include "terminal_keys.h"
#include "terminal_output.h"
#include "terminal_painter.h"
#include "terminal_picture.h"
#include "terminal_probe.h"
#include "terminal_session.h"

namespace quillwork {

namespace {

using namespace std::chrono_literals;

constexpr auto terminal_check_period = 10ms;  // how often a wait on the window looks at the terminal too
constexpr int graphics_frames_per_second = 30;  // a picture's bytes are many: fewer frames, kinder to SSH
constexpr std::string_view below_the_screen = "\x1b[25;1H\r\n";
constexpr std::string_view show_cursor = "\x1b[?25h";
constexpr std::string_view hide_cursor = "\x1b[?25l";
constexpr std::string_view clear_terminal = "\x1b[0m\x1b[H\x1b[2J";
// A terminal's size counts as settled once it has not changed for this long, and only then is
// a picture painted at it: a terminal started with the program as its command may still be
// sized and placed (a window manager fitting it to the screen), and after a resize the answer
// to the size queries takes the terminal's round trip.
constexpr auto size_settling = 200ms;

bool too_small(TerminalSize size) {
    return size.columns > 0 && size.rows > 0 && (size.columns < max_columns || size.rows < text_rows);
}

// A terminal that says it understands no escape sequence (TERM=dumb), or says nothing: it gets
// none, and the text screen as plain lines.
std::optional<std::string> dumb_terminal() {
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0') return "TERM is not set";
    if (std::string_view(term) == "dumb") return "TERM=dumb";
    return std::nullopt;
}

std::string size_text(TerminalSize size) { return std::to_string(size.columns) + "×" + std::to_string(size.rows); }

// The terminals asked to report the mouse: every one but the Linux console (whose reports are
// gpm's, and which knows neither mode) and the dumb one. A terminal that knows neither mode
// ignores the request, as terminals do with a private mode they do not know; one that knows
// only the old encoding sends ESC [ M reports, which the key decoder drops.
bool may_report_the_mouse() {
    const char* term = std::getenv("TERM");
    const std::string_view name = term != nullptr ? term : "";
    return !name.empty() && name != "dumb" && !name.starts_with("linux");
}

class TerminalBackend : public Backend, private WaitSteps {
public:
    TerminalBackend(const Screen& screen, const DisplaySettings& settings)
        : screen_(screen),
          settings_(settings),
          program_name_(settings.program_name),
          inbox_(settings.program_name, settings.quit_key),
          frames_(settings.stats_path),
          signal_stats_(frames_.stats_path(), frames_.started()),
          session_(settings.program_name, dumb_terminal().has_value()),
          speaker_(settings),
          graphics_in_window_(settings.graphics_in_window),
          size_(TerminalSession::size()),
          recording_(screen, {settings.program_name, "", settings.record_scale, false, settings.record_rate, &inbox_.notice()}) {
        session_.hold_error_output(true);
        inbox_.use_recording(recording_);
        inbox_.use_pointer(walk_);
        update_signal_stats();
        if (dumb_terminal()) plain_.emplace();
        if (graphics_in_window_ || plain_) return;
        const TerminalAbilities abilities = probe_terminal(graphics_named(settings.terminal_graphics));
        shows_pixels_ = abilities.graphics != TerminalGraphics::cells;
        picture_.emplace(abilities, colour_depth_of_environment());
        cell_answered_ = abilities.cell_answered;
        input_.feed(abilities.typed);  // typed while the terminal was asked: keys, in order
        size_settles_ = RealClock::now() + size_settling;
        update_signal_stats();
    }

    ~TerminalBackend() override { finish(); }  // dropped before its end was told: the terminal still comes back

    void pump_input() override {
        if (finished_) return;
        gather_input();
        if (window_) inbox_.end_if_close_overdue();
    }

    void show(const Screen& screen) override {
        if (!finished_) present(screen);
    }

    void collect_keys(std::deque<std::string>& buffer, KeyWait wait) override { waits_.collect_keys(buffer, wait); }

    void discard_typed_keys() override {
        gather_input();
        inbox_.discard_keys();
    }

    void sleep_until(RealClock::time_point deadline) override { waits_.sleep_until(deadline); }

    void sound(int frequency_hz, std::chrono::nanoseconds length) override { speaker_.play(frequency_hz, length); }

    Recording* recording() override { return &recording_; }

    // The graphics screens' window, when they have one, takes drops and names the document.
    std::optional<std::string> take_dropped_file() override {
        return window_ ? window_->take_dropped_file() : std::nullopt;
    }

    void name_document(const std::string& host_path) override {
        document_ = host_path;
        if (window_) window_->set_document(host_path);
    }

    void mode_changed(const Screen& screen) override {
        if (plain_ && !graphics_in_window_) {
            if (screen.mode != 0)
                throw DisplayUnavailable("the terminal (" + *dumb_terminal() +
                                         ") shows plain text only, no graphics screen: QUILLWORK_DISPLAY=window shows "
                                         "it in a window on a desktop");
            return;
        }
        if (!graphics_in_window_) {
            if (screen.mode == 0) {
                write_now(picture_->leave());
                session_.set_picture_removal("");
                session_.set_bottom_row(text_rows);
            }
            frames_.set_refresh_rate(screen.mode == 0 ? 0 : graphics_frames_per_second);
            forget_terminal();
            return;
        }
        if (screen.mode != 0 && !window_) {
            window_.emplace(settings_, inbox_, frames_);
            window_->on_pause([this](bool paused) { speaker_.pause(paused); });
            window_->on_pointer([this](PointerChange change, int x, int y) { follow_pointer(change, x, y); });
            if (!document_.empty()) window_->set_document(document_);
            session_.hold_error_output(false);  // messages may come out under the note below
            write_now(std::string(plain_ ? "" : clear_terminal) + program_name_ + ": the graphics screen is in its window\r\n");
            forget_terminal();
        } else if (screen.mode == 0 && window_) {
            window_.reset();
            session_.hold_error_output(true);
            forget_terminal();
        }
    }

    bool paced() const override { return true; }

    // The terminal is given back. After a lost display (the window of the graphics screens) it
    // comes back below the screen as it stands, with nothing more painted.
    void end(ProgramEnding how, const Screen&) override {
        if (how == ProgramEnding::signalled) {
            finish_after_signal();
            return;
        }
        if (how != ProgramEnding::display_lost) {
            finish();
            return;
        }
        finished_ = true;
        output_.abandon();
        session_.restore(below_the_screen);
    }

private:
    void finish() {
        if (finished_) return;
        finished_ = true;
        speaker_.finish(1s);
        window_.reset();
        if (plain_) {
            paint(true);
            session_.restore(session_.cursor_below());
        } else if (screen_.mode == 0 && !too_small_) {
            paint(true);
            session_.restore(cursor_to(screen_.cursor));
        } else {
            output_.abandon();
            session_.restore((picture_ ? picture_->leave() : std::string()) + session_.cursor_below());
        }
        frames_.write_stats(more_stats());
    }

    // An ending signal: the terminal is given back as it stands, with no last frame, the cursor
    // below the picture (as a signal that ends the program at once leaves it), the sound cut.
    void finish_after_signal() {
        if (finished_) return;
        finished_ = true;
        speaker_.finish(0s);
        window_.reset();
        output_.abandon();
        session_.restore_after_signal((picture_ ? picture_->leave() : std::string()) + session_.cursor_below());
        frames_.write_stats(more_stats());
    }

    // A click or a drag in screen pixels, from the graphics screens' window or the terminal's
    // mouse, walks the cursor as the window back-end's does.
    void follow_pointer(PointerChange change, int x, int y) {
        walk_.follow(change, x, y);
        inbox_.pointer_moved();
    }

    // The statistics' lines after the frames': the bytes written and the way the graphics showed.
    std::vector<std::pair<std::string, std::string>> more_stats() const {
        const std::string way = picture_ ? std::string(picture_->way()) : graphics_in_window_ ? "window" : "none";
        return {{"bytes", std::to_string(bytes_written_)}, {"terminal_graphics", way}};
    }

    // What a signal that ends the program writes as the statistics, kept up with each frame.
    void update_signal_stats() {
        if (!signal_stats_.wanted()) return;
        signal_stats_frames_ = frames_.frames();
        std::string lines;
        for (const auto& [name, value] : more_stats()) lines += name + " " + value + "\n";
        signal_stats_.update(signal_stats_frames_, lines);
    }

    void read_terminal() {
        input_.read();
        output_.pump();
        notice_terminal_changes();
    }

    // The display's keys on the terminal act at once (F12 asks for a screenshot, as in the
    // window, F9 starts or stops a recording where the terminal shows pixels, Ctrl+L paints the
    // whole screen again); every other key goes to the program.
    void take_keys(std::vector<std::string>& keys) {
        const DisplayPlace place = shows_pixels_ ? on_pixel_terminal : on_terminal;
        for (std::string& key : keys) {
            if (is_size_report(key)) {
                take_size_report(key);
                continue;
            }
            if (const std::optional<MouseReport> report = mouse_report_in(key)) {
                follow_mouse(*report);
                continue;
            }
            const std::optional<DisplayAction> action = display_action(place, pressed_key(key));
            if (action == DisplayAction::repaint)
                start_over();
            else if (action == DisplayAction::screenshot)
                inbox_.request_screenshot();
            else if (action == DisplayAction::recording)
                inbox_.toggle_recording();
            else
                inbox_.press(std::move(key));
        }
    }

    // The terminal's mouse: the cell reported is taken at its middle, in the picture's place as
    // last painted.
    void follow_mouse(const MouseReport& report) {
        if (window_ || too_small_) return;
        const PixelPoint at = screen_.mode != 0 && picture_ ? picture_->pixel_at_cell(screen_, report.column, report.row)
                                                          : text_pixel_at_cell(screen_, report.column, report.row);
        follow_pointer(report.change, at.x, at.y);
    }

    // The mouse is reported while the program shows a grid the pointer walks on the terminal.
    bool mouse_wanted() const { return mouse_terminal_ && !finished_ && !window_ && screen_.pointer_grid.has_value(); }

    // A resume from Ctrl+Z or a new size: the terminal's contents are unknown.
    void notice_terminal_changes() {
        const bool resumed = session_.take_resumed();
        const bool resized = session_.take_resized();
        if (!resumed && !resized) return;
        if (plain_ && !resumed) return;
        const TerminalSize before = size_;
        start_over();
        if (resized || size_ != before) take_new_size();
    }

    // After a resize (or a resume that finds another size) the cell may have changed too: the
    // terminal's pixels say it, or, from a terminal that answered the size queries at start, the
    // answers to them again. Either way the picture waits for the size to settle.
    void take_new_size() {
        size_settles_ = RealClock::now() + size_settling;
        if (!picture_) return;
        const PixelSize cell = cell_of_window(size_.columns, size_.rows, size_.pixel_width, size_.pixel_height);
        if (cell.known()) {
            picture_->set_cell(cell);
        } else if (cell_answered_) {
            size_answers_.emplace(size_.columns, size_.rows);
            write_now(cell_size_queries);
        }
    }

    // A size the terminal reports (asked after a resize, or on its own) is believed where its
    // pixels are not given with its size; a new cell paints the whole picture at it, once settled.
    void take_size_report(std::string_view report) {
        if (!picture_ || cell_of_window(size_.columns, size_.rows, size_.pixel_width, size_.pixel_height).known()) return;
        if (!size_answers_) size_answers_.emplace(size_.columns, size_.rows);
        size_answers_->feed(report);
        const PixelSize cell = size_answers_->abilities().cell, before = picture_->cell();
        if (!cell.known() || cell == before) return;
        picture_->set_cell(cell);
        forget_terminal();
        size_settles_ = RealClock::now() + size_settling;
    }

    // A picture waits while the terminal's size settles; the text screen needs only its cells.
    bool picture_waits_for_size() const { return picture_ && screen_.mode != 0 && RealClock::now() < size_settles_; }

    // The terminal's contents are unknown (resumed, resized, damaged): everything is painted
    // again, or the message that stands in for it written again.
    void start_over() {
        forget_terminal();
        if (plain_) return;  // the whole screen is written again, as lines; no size matters
        const TerminalSize size = size_ = TerminalSession::size();
        too_small_ = too_small(size);
        if (too_small_)
            write_now(std::string(clear_terminal) + "The terminal is " + size_text(size) + "; " + program_name_ +
                           "'s text screen needs 80×25. Make the terminal larger to see it again.\r\n");
        else if (window_)
            write_now(std::string(clear_terminal) + program_name_ + ": the graphics screen is in its window\r\n");
    }

    // Bytes that go out at once and in order: what is pending of a frame is dropped first (the
    // terminal then shows part of it, so its contents are unknown).
    void write_now(std::string_view bytes) {
        if (output_.abandon()) forget_terminal();
        session_.write(bytes);
    }

    void forget_terminal() {
        painter_.forget();
        if (plain_) plain_->forget();
        if (picture_) picture_->forget();
        terminal_known_ = false;
        painted_cursor_.reset();
        painted_notice_.clear();
        cursor_shown_ = false;
    }

    void present(const Screen& screen) {
        if (!window_) {
            paint(false);
            return;
        }
        window_->present_if_due(screen);
        if (frames_.frames() != signal_stats_frames_) update_signal_stats();
    }

    bool needs_paint() const {
        if (plain_) return !window_ && screen_.mode == 0 && plain_->behind(screen_);
        return !window_ && !too_small_ &&
               (!terminal_known_ || screen_.version != painted_version_ || screen_.input_cursor != painted_cursor_ ||
                notice_now() != painted_notice_ || mouse_wanted() != mouse_reported_);
    }

    // The notice F12 or F9 gave, shown on the terminal as in the window while it lasts; none
    // once the program ends, so none stays on the terminal.
    std::string_view notice_now() const { return finished_ ? std::string_view() : inbox_.notice().shown(RealClock::now()); }

    // The screen, and the terminal's cursor at the line-input position while line input waits.
    // A frame waits until the terminal has drained the last (frames between are dropped); the
    // last of all goes out at once, whole, whatever was pending.
    void paint(bool even_if_not_due) {
        const auto now = RealClock::now();
        if (plain_) {
            paint_plain(now, even_if_not_due);
            return;
        }
        if (even_if_not_due && output_.abandon()) forget_terminal();
        if (!needs_paint() || (!even_if_not_due && (!frames_.due(now) || !output_.ready() || picture_waits_for_size()))) return;
        std::string out;
        if (cursor_shown_) out += hide_cursor;
        // Said again on a terminal whose contents are unknown: a frame dropped may have held it.
        const bool mouse = mouse_wanted();
        if (mouse != mouse_reported_ || (mouse_asked_ && !terminal_known_)) out += session_.report_mouse(mouse);
        mouse_asked_ = mouse_asked_ || mouse;
        mouse_reported_ = mouse;
        std::optional<CellPosition> cursor = screen_.input_cursor;
        const std::string notice(notice_now());
        const bool notice_gone = !painted_notice_.empty() && notice != painted_notice_;
        bool notice_as_text = true;
        int bottom_row = text_rows;
        if (screen_.mode == 0) {
            if (notice_gone) painter_.forget_row(text_rows);
            out += painter_.paint(screen_);
        } else {
            if (notice_gone) picture_->forget_bottom_row();
            out += picture_->paint(screen_, size_.columns > 0 ? size_.columns : max_columns, size_.rows > 0 ? size_.rows : text_rows,
                                   notice);
            cursor = picture_->cursor(screen_);
            notice_as_text = !picture_->shows_notice();
            bottom_row = picture_->bottom_row();
            session_.set_picture_removal(picture_->removal());
            session_.set_bottom_row(bottom_row);
        }
        if (notice_as_text && !notice.empty()) out += notice_over_row(bottom_row, notice);
        painted_notice_ = notice;
        cursor_shown_ = cursor.has_value();
        // Between frames the cursor rests below the output, so that a shell that prints while the
        // program stops (Ctrl+Z through a wrapper, whose shell speaks first) writes beneath it.
        if (cursor_shown_)
            out += cursor_to(*cursor) + std::string(show_cursor);
        else
            out += cursor_to({bottom_row + 1, 1});
        if (even_if_not_due)
            session_.write(out);
        else
            output_.send(out);
        bytes_written_ += out.size();
        terminal_known_ = true;
        frames_.presented(now);
        painted_version_ = screen_.version;
        painted_cursor_ = screen_.input_cursor;
        update_signal_stats();
    }

    // The text screen on a plain terminal, as lines once it holds still (at once at the end).
    void paint_plain(RealClock::time_point now, bool at_end) {
        if (!needs_paint()) return;
        const std::string out = plain_->update(screen_, now, at_end);
        session_.set_line_open(plain_->line_open());
        if (out.empty()) return;
        session_.write(out);
        bytes_written_ += out.size();
        frames_.presented(now);
        update_signal_stats();
    }

    // The waits' steps: input from the terminal, and from the window while the graphics screen
    // is in one. Once finished, the terminal is given back and nothing more can be typed.
    bool input_gone() const override { return finished_; }

    void gather_input() override {
        read_terminal();
        if (window_) window_->gather_events();
    }

    void present_if_due() override { present(screen_); }

    RealClock::time_point next_wake() const override {
        auto wake = RealClock::time_point::max();
        if (window_) wake = window_->next_present(screen_);
        if (plain_) {
            if (needs_paint()) wake = std::min(wake, std::max(RealClock::now(), plain_->next_update()));
        } else if (needs_paint() && picture_waits_for_size())
            wake = std::min(wake, size_settles_);
        else if (needs_paint() && output_.ready())
            wake = std::max(RealClock::now(), frames_.next_frame());
        else if (needs_paint() && !output_.pending())
            wake = std::min(wake, RealClock::now() + terminal_check_period);  // the driver's queue drains
        if (!window_) wake = std::min(wake, inbox_.notice().next_change(RealClock::now()));  // its end is painted too
        wake = std::min(wake, input_.next_flush());
        return wake;
    }

    // Sleeps until `until` or until a key arrives on the terminal or the window.
    void wait_for_input(RealClock::time_point until) override {
        const auto now = RealClock::now();
        if (until <= now) return;
        if (window_) {
            window_->wait_for_event(std::min(until, now + terminal_check_period));
            return;
        }
        const auto wait = std::min<RealClock::duration>(until - now, 1s);
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(wait);
        const timespec timeout{static_cast<time_t>(seconds.count()),
                               static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(wait - seconds).count())};
        // Room on the terminal for a pending frame ends it too, and so does a signal (resize, resume).
        // An ending signal noted ends it at once, whenever it came.
        pollfd watched[] = {{0, POLLIN, 0}, {ending_signal_wake_fd(), POLLIN, 0}, {output_.fd(), POLLOUT, 0}};
        ::ppoll(watched, output_.pending() ? 3 : 2, &timeout, nullptr);
    }

    const Screen& screen_;
    DisplaySettings settings_;
    std::string program_name_;
    KeyInbox inbox_;
    FramePacer frames_;
    SignalStats signal_stats_;  // outlives the session, whose handlers write it
    TerminalSession session_;
    TerminalOutput output_;
    TerminalInput input_{[this](std::vector<std::string>& keys) { take_keys(keys); }};
    TerminalPainter painter_;
    PointerWalk walk_{screen_};
    bool mouse_terminal_ = may_report_the_mouse();
    bool mouse_reported_ = false;  // the terminal was last asked to report the mouse
    bool mouse_asked_ = false;     // it ever was
    std::optional<SdlDisplay> window_;
    std::string document_;  // the file the program shows or last saved, for the window's title
    SdlSpeaker speaker_;
    bool graphics_in_window_;
    std::optional<TerminalPicture> picture_;  // the graphics screens, when they are on the terminal
    std::optional<PlainLines> plain_;         // the text screen on a terminal that takes no escape sequence
    TerminalSize size_;
    RealClock::time_point size_settles_{};  // until then a picture waits for the size to settle
    bool cell_answered_ = false;              // the terminal answered its cell size at start
    std::optional<ReplyReader> size_answers_;  // the terminal's size reports since it was last asked
    Recording recording_;        // F9's, in the window or in the terminal's pixel modes
    bool shows_pixels_ = false;  // sixel or kitty graphics, where F9 records
    bool terminal_known_ = false;
    std::uint64_t bytes_written_ = 0;
    bool too_small_ = false;
    bool finished_ = false;
    std::uint64_t painted_version_ = 0;
    std::optional<CellPosition> painted_cursor_;
    std::string painted_notice_;  // the notice the terminal shows, empty: none
    std::uint64_t signal_stats_frames_ = 0;  // the frames update_signal_stats last told
    bool cursor_shown_ = false;
    KeyWaits waits_{inbox_, screen_, *this};
};

}  // namespace

std::unique_ptr<Backend> make_terminal_backend(const Screen& screen, const DisplaySettings& settings) {
    const TerminalSize size = TerminalSession::size();
    if (::isatty(0) && ::isatty(1) && !dumb_terminal() && too_small(size))  // the window is advised only where one can open
        throw DisplayUnavailable("the terminal is " + size_text(size) + ", smaller than the 80×25 text screen: make it larger" +
                                 (desktop_reachable() ? ", or run with QUILLWORK_DISPLAY=window" : ""));
    return std::make_unique<TerminalBackend>(screen, settings);
}

}  // namespace quillwork
