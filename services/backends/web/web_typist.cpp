// The typist of the browser page and the key script of its session. A key found by a poll
// stands in the script after {wait N} for the N polls that found nothing before the one after
// which it was pressed; a key taken by a waiting read after {wait N} for all the empty polls,
// whose rest the scripted machine skips when a read waits.
#include "web_typist.h"

#include <utility>

namespace quillwork {

void WebTypist::type(std::string key) { typed_.push_back(std::move(key)); }

bool WebTypist::deliver(std::deque<std::string>& buffer, KeyWait wait) {
    if (pressed_) {
        write_down(*pressed_, empty_polls_ - 1);
        buffer.push_back(std::move(*pressed_));
        pressed_.reset();
        return true;
    }
    if (next_read_gets_arrow_) {  // chosen now, once the step before it is done
        next_read_gets_arrow_ = false;
        if (std::string arrow = walking() ? walk_->next_arrow() : std::string(); !arrow.empty()) {
            write_down(arrow, empty_polls_ - 1);
            buffer.push_back(std::move(arrow));
            return true;
        }
    }
    if (!buffer.empty()) return true;
    if (wait == KeyWait::no) {
        ++empty_polls_;
        if (walking()) {
            next_read_gets_arrow_ = true;
        } else if (!typed_.empty()) {
            pressed_ = std::move(typed_.front());
            typed_.pop_front();
        }
        return true;
    }
    if (walking()) {
        if (std::string arrow = walk_->next_arrow(); !arrow.empty()) {
            write_down(arrow, empty_polls_);
            buffer.push_back(std::move(arrow));
            return true;
        }
    }
    if (typed_.empty()) return false;
    write_down(typed_.front(), empty_polls_);
    buffer.push_back(std::move(typed_.front()));
    typed_.pop_front();
    return true;
}

void WebTypist::discard_typed() {
    typed_.clear();
    next_read_gets_arrow_ = false;  // chosen only when found: never pressed
    if (walk_ != nullptr) walk_->forget();
    if (!pressed_) return;
    write_down(*pressed_, empty_polls_ - 1);  // pressed already: the scripted machine drops it too
    pressed_.reset();
}

void WebTypist::write_down(const std::string& key, std::int64_t empty_polls) {
    if (empty_polls > 0) script_ += "{wait " + std::to_string(empty_polls) + "}";
    script_ += key_script_token(key);
    if (key == "\r") script_ += '\n';  // line ends are ignored in a script: one answer a line
    empty_polls_ = 0;
}

std::string key_script_token(const std::string& key) {
    static constexpr std::pair<int, const char*> named_scans[] = {
        {72, "up"}, {80, "down"}, {75, "left"}, {77, "right"}, {71, "home"},
        {79, "end"}, {73, "pgup"}, {81, "pgdn"}, {82, "ins"}, {83, "del"},
    };
    if (key.size() == 2 && key[0] == '\0') {
        const int scan = static_cast<unsigned char>(key[1]);
        for (const auto& [code, name] : named_scans)
            if (scan == code) return std::string("{") + name + "}";
        if (scan >= 59 && scan <= 68) return "{f" + std::to_string(scan - 58) + "}";
        return "{scan " + std::to_string(scan) + "}";
    }
    const int code = key.empty() ? 0 : static_cast<unsigned char>(key[0]);
    switch (code) {
        case 13: return "{enter}";
        case 9: return "{tab}";
        case 8: return "{bs}";
        case 27: return "{esc}";
        case ' ': return "{space}";
        case '{': return "{lbrace}";
        default: break;
    }
    if (code > ' ' && code < 127 && code != '}') return std::string(1, static_cast<char>(code));  // a lone } is an error
    return "{code " + std::to_string(code) + "}";
}

}  // namespace quillwork
