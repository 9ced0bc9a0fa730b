// The typist of the browser page and the key script of its session. A key found by a poll
// stands in the script after {wait N} for the N polls that found nothing before the one after
// which it was pressed; a key taken by a waiting read after {wait N} for all the empty polls,
// whose rest the scripted machine skips when a read waits.
#include "web_typist.h"

#include <utility>

namespace quillwork {

void WebTypist::type(std::string key) { typed_.push_back(std::move(key)); }

bool WebTypist::deliver(std::deque<std::string>& buffer, KeyWait wait) {
    typist_.read(buffer, wait, [this](KeyWait how) { return key_ready(how); },
                 [this](std::deque<std::string>& keys) { press_key(keys); });
    return wait == KeyWait::no || !buffer.empty();
}

// Every poll that finds the buffer empty is counted. While the pointer walks its arrow comes
// next, before the keys typed meanwhile.
bool WebTypist::key_ready(KeyWait wait) {
    after_poll_ = wait == KeyWait::no;
    if (after_poll_) ++empty_polls_;
    arrow_next_ = walking();
    return arrow_next_ || !typed_.empty();
}

// The poll a key is pressed just after is the one its token stands for in the script, not a
// {wait}. An arrow is chosen now, once the step before it is done; if the walk ended
// meanwhile, nothing is pressed.
void WebTypist::press_key(std::deque<std::string>& buffer) {
    std::string key;
    if (arrow_next_) {
        if (walking()) key = walk_->next_arrow();
        if (key.empty()) return;
    } else {
        key = std::move(typed_.front());
        typed_.pop_front();
    }
    write_down(key, after_poll_ ? empty_polls_ - 1 : empty_polls_);
    buffer.push_back(std::move(key));
}

void WebTypist::discard_typed() {
    // A typed key pressed already is written down: the scripted machine drops it too. An arrow
    // is chosen only when it is pressed: none was.
    if (typist_.forget_pressed_key() && !arrow_next_) write_down(typed_.front(), empty_polls_ - 1);
    typed_.clear();
    if (walk_ != nullptr) walk_->forget();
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
