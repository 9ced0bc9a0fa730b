// The typist of the key script: it presses the next key only when the program looks at an
// empty keyboard buffer, so no key is dropped by accident. A poll that finds the buffer empty
// runs the script up to the next key, which is pressed just after that poll; a waiting read
// takes the next key at once. With nothing left to press the program ends (status 2).
#include "headless.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "shared/dump.h"
#include "machine.h"

namespace quillwork {

HeadlessBackend::HeadlessBackend(std::vector<ScriptStep> script, const Screen& screen)
    : script_(std::move(script)), screen_(screen) {}

void HeadlessBackend::collect_keys(std::deque<std::string>& buffer, KeyWait wait) {
    for (auto& key : pressed_next_) buffer.push_back(std::move(key));
    pressed_next_.clear();
    if (!buffer.empty()) return;
    while (next_step_ < script_.size()) {
        ScriptStep& step = script_[next_step_];
        switch (step.kind) {
            case ScriptStep::Kind::shot:
                write_dump(step.path, screen_);
                ++next_step_;
                break;
            case ScriptStep::Kind::wait:
                if (polls_left_ < 0) polls_left_ = step.polls;
                if (polls_left_ == 0 || wait == KeyWait::yes) {
                    polls_left_ = -1;
                    ++next_step_;
                    break;
                }
                --polls_left_;
                return;  // this poll finds the keyboard empty
            case ScriptStep::Kind::keys:
                ++next_step_;
                if (wait == KeyWait::yes) {
                    for (auto& key : step.keys) buffer.push_back(std::move(key));
                } else {
                    pressed_next_ = std::move(step.keys);
                }
                return;
        }
    }
    throw ScriptExhausted{};
}

std::unique_ptr<Backend> make_headless_backend(const std::string& path, const Screen& screen) {
    std::string text;
    if (!path.empty()) {
        std::ifstream in(path, std::ios::binary);
        if (!in) throw KeyScriptError("cannot read the key script " + path + ": " + std::strerror(errno));
        std::ostringstream contents;
        contents << in.rdbuf();
        text = contents.str();
    }
    return std::make_unique<HeadlessBackend>(parse_key_script(text), screen);
}

}  // namespace quillwork
