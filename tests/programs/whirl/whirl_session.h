// A key script for the animation built together with what the program will see: how many
// polls the title takes and the key each pass reads, by the typist rules of the scripted
// machine (a key pressed after the program looks at an empty keyboard is read one poll later).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace whirl_model {

class Session {
public:
    // The title waits `empty_polls` polls, then one more finds the keyboard empty as `key` is
    // pressed, and the next poll reads it.
    Session(int empty_polls, const std::string& key) : script_("{wait " + std::to_string(empty_polls) + "}" + token(key)), title_polls_(empty_polls + 2) {}

    // `count` passes that find no key.
    Session& idle(int count) {
        script_ += "{wait " + std::to_string(count) + "}";
        pass_keys_.insert(pass_keys_.end(), static_cast<std::size_t>(count), "");
        return *this;
    }
    // One pass that finds no key while the key is pressed, then one pass that reads it.
    Session& press(const std::string& key) {
        script_ += token(key);
        pass_keys_.push_back("");
        pass_keys_.push_back(key);
        return *this;
    }
    // A dump of the screen as it is after every pass so far.
    Session& shot(const std::string& name) {
        script_ += "{shot " + name + "}";
        shots_.emplace_back(name, static_cast<int>(pass_keys_.size()));
        return *this;
    }

    const std::string& script() const { return script_; }
    int title_polls() const { return title_polls_; }
    const std::vector<std::string>& pass_keys() const { return pass_keys_; }
    const std::vector<std::pair<std::string, int>>& shots() const { return shots_; }

private:
    static std::string token(const std::string& key) {
        if (key == " ") return "{space}";
        if (key == std::string("\0H", 2)) return "{up}";
        if (key == "\r") return "{enter}";
        return key;
    }

    std::string script_;
    int title_polls_;
    std::vector<std::string> pass_keys_;
    std::vector<std::pair<std::string, int>> shots_;
};

}  // namespace whirl_model
