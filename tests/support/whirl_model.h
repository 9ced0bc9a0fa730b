// A model of the animation for the end-to-end tests, written apart from the program: the
// machine's generator, the title's waiting draws, the start positions, the pass and the
// clipped line, so that each dump can be compared with the picture the model expects.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace whirl_model {

// The machine's generator: S = (S × 16598013 + 12820163) mod 2^24 from S = 0x050000, giving
// S / 2^24 as a float; `draws` counts the values taken.
class Generator {
public:
    float next();
    int draws = 0;

private:
    std::uint32_t state_ = 0x050000;
};

// End points in pixels and their steps of +1 or -1.
struct Ends {
    int x1, y1, x2, y2;
    int dx1, dy1, dx2, dy2;
};

// The 320 build (mode 1, colours 1..3 at random) or the 640 build (mode 2, 1 and 0 by turns).
struct Variant {
    std::string program;
    int width;
};
extern const Variant four_colour;
extern const Variant two_colour;

// What the screen should show: every line of the passes since the last clear, in order.
class Animation {
public:
    // The title took `title_polls` polls (one random value each) before its key was read.
    Animation(const Variant& variant, int title_polls);

    // One pass that read `key` ("" when none was waiting).
    void pass(const std::string& key);

    const Ends& ends() const { return ends_; }
    int colour() const { return colour_; }
    bool ended() const { return ended_; }
    int passes() const { return passes_; }
    // The colour number at a pixel of the screen, x in 0..width - 1, y in 0..199.
    int pixel(int x, int y) const { return screen_[static_cast<std::size_t>(y * variant_.width + x)]; }
    // Keeps the lines out of the model, for fast searches over many runs.
    void stop_drawing() { drawing_ = false; }

private:
    void choose_start();
    void draw_line();

    Variant variant_;
    Generator generator_;
    Ends ends_{};
    int colour_ = 0;
    int passes_ = 0;
    bool ended_ = false;
    bool drawing_ = true;
    std::vector<std::uint8_t> screen_;
};

}  // namespace whirl_model
