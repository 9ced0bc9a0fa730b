// The waiting keys of an interactive back-end. A screenshot is taken at the first keyboard read
// that finds every earlier key taken, so it shows what the program made of them. Closing the
// window presses the program's quit key for it while it polls, so it ends as the user would
// end it; without a quit key, or while it waits for typing, it ends at once.
#include "key_inbox.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "dump.h"
#include "numbered_save.h"
#include "pointer_walk.h"
#include "recording.h"

namespace quillwork {

namespace {

using namespace std::chrono_literals;

// How long a program may take to act on the quit key pressed for a closed window, counted from
// the first sign that it runs after the close (the quit key handed over, or a picture shown), so
// that a machine too busy to schedule it for a while does not cut the program short.
constexpr auto quit_key_grace = 500ms;

}  // namespace

KeyInbox::KeyInbox(std::string program_name, std::string quit_key)
    : program_name_(program_name), notice_(std::move(program_name)), quit_key_(std::move(quit_key)) {}

void KeyInbox::press(std::string key) {
    const auto now = RealClock::now();
    if (flood_ && now - last_press_ >= flood_pause) flood_ = false;
    last_press_ = now;
    if (flood_ && !is_quit_key(key)) return;
    waiting_.emplace_back(std::move(key));
    ++waiting_keys_;
    ++arrivals_;
    if (waiting_keys_ > most_typed_ahead) begin_flood();
}

// The quit key in either case, as the programs take it.
bool KeyInbox::is_quit_key(const std::string& key) const {
    return quit_key_.size() == 1 && key.size() == 1 && std::tolower(static_cast<unsigned char>(key[0])) ==
                                                             std::tolower(static_cast<unsigned char>(quit_key_[0]));
}

void KeyInbox::begin_flood() {
    flood_ = true;
    flood_in_buffer_ = true;
    std::erase_if(waiting_, [this](const std::optional<std::string>& entry) { return entry && !is_quit_key(*entry); });
    waiting_keys_ = static_cast<std::size_t>(std::count_if(waiting_.begin(), waiting_.end(), [](const auto& entry) { return entry.has_value(); }));
}

void KeyInbox::request_screenshot() { waiting_.emplace_back(std::nullopt); }

void KeyInbox::toggle_recording() {
    if (recording_ == nullptr) return;
    recording_->ask(!recording_->asked_on());
    recording_->clock(real_clock_now());
}

void KeyInbox::window_closed() {
    if (closed_) return;
    closed_ = true;
    ++arrivals_;
}

void KeyInbox::discard_keys() {
    std::erase_if(waiting_, [](const std::optional<std::string>& entry) { return entry.has_value(); });
    waiting_keys_ = 0;
    if (walk_ != nullptr) walk_->forget();
    typist_.forget_pressed_key();
}

void KeyInbox::deliver(std::deque<std::string>& buffer, const Screen& screen, KeyWait wait) {
    if (flood_in_buffer_ || buffer.size() + waiting_keys_ > most_typed_ahead) {
        if (!flood_in_buffer_) begin_flood();
        std::erase_if(buffer, [this](const std::string& key) { return !is_quit_key(key); });
        flood_in_buffer_ = false;
    }
    if (one_by_one()) {
        deliver_one(buffer, screen, wait);
    } else {
        deliver_all(buffer, screen);
    }
    if (!closed_ || ended_ || !buffer.empty()) return;
    if (wait == KeyWait::yes || quit_key_.empty()) end_now();
    end_if_close_overdue();
    keep_work_once();  // every key typed before the close is carried out: the work is as the user left it
    buffer.push_back(quit_key_);
}

bool KeyInbox::one_by_one() {
    if (walk_ != nullptr && walk_->walking()) {
        one_by_one_ = true;
    } else if (std::none_of(waiting_.begin(), waiting_.end(), [](const auto& entry) { return entry.has_value(); })) {
        one_by_one_ = false;
        typist_.forget_pressed_key();
    }
    return one_by_one_;
}

// One key at a time: the pointer's next arrow, chosen when it is pressed, or else the oldest key
// typed, after the screenshots asked for before it.
void KeyInbox::deliver_one(std::deque<std::string>& buffer, const Screen& screen, KeyWait wait) {
    typist_.read(buffer, wait, [this](KeyWait) { return (walk_ != nullptr && walk_->walking()) || waiting_keys_ > 0; },
                 [&](std::deque<std::string>& keys) { press_one(keys, screen); });
}

void KeyInbox::press_one(std::deque<std::string>& buffer, const Screen& screen) {
    if (walk_ != nullptr && walk_->walking()) {
        if (std::string arrow = walk_->next_arrow(); !arrow.empty()) {
            buffer.push_back(std::move(arrow));
            return;
        }
    }
    take_due_screenshots(screen);
    if (waiting_.empty()) return;
    if (waiting_.front()) --waiting_keys_;
    buffer.push_back(std::move(*waiting_.front()));
    waiting_.pop_front();
}

void KeyInbox::deliver_all(std::deque<std::string>& buffer, const Screen& screen) {
    while (!waiting_.empty()) {
        if (waiting_.front()) {
            buffer.push_back(std::move(*waiting_.front()));
            --waiting_keys_;
        } else if (buffer.empty()) {
            take_screenshot(screen);
        } else {
            break;  // the program has not taken every key pressed before the screenshot yet
        }
        waiting_.pop_front();
    }
}

void KeyInbox::take_due_screenshots(const Screen& screen) {
    while (!waiting_.empty() && !waiting_.front()) {
        take_screenshot(screen);
        waiting_.pop_front();
    }
}

void KeyInbox::end_if_close_overdue() {
    if (!closed_ || ended_) return;
    end_if_closed_without_quit_key();
    const RealClock::time_point now = RealClock::now();
    if (!grace_started_at_) grace_started_at_ = now;
    if (now - *grace_started_at_ > quit_key_grace) end_now();
}

void KeyInbox::end_if_closed_without_quit_key() {
    if (closed_ && !ended_ && quit_key_.empty()) end_now();
}

void KeyInbox::end_now() {
    ended_ = true;
    keep_work_once();
    throw WindowClosed{};
}

void KeyInbox::keep_work_once() {
    if (std::exchange(work_kept_, true)) return;
    keep_work_of_closed_window();
}

void KeyInbox::take_screenshot(const Screen& screen) {
    save_numbered_file(notice_, "screenshot", program_name_, "png",
                       [&](std::FILE* file) { return write_png(file, screen, 1, pixel_aspect_of(screen)); });
}

}  // namespace quillwork
