// The test model of the animation: whole numbers held as ints (the program keeps floats), the
// random products taken in float as the machine computes them, and a line drawn step by step
// along its longer axis with the shorter one rounded half up, cut at the screen's edges.
#include "whirl_model.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace whirl_model {

// Replays the animation into an array of colour numbers, one byte a pixel. The constructor spends
// the title's draws, then choose_start() goes on from the same generator. Each pass() moves the
// ends, picks a colour, draws, and only then acts on the key. One draw too many or too few shifts
// the random choices that follow, so the order of calls is part of the model.
const Variant four_colour{"whirl320", 320};
const Variant two_colour{"whirl640", 640};

float Generator::next() {
    // The state stays below 2^24, which a float holds exactly, so the result is at least 0 and
    // below 1. The first draw takes 327680 to 11837123, about 0.7055.
    state_ = static_cast<std::uint32_t>((std::uint64_t{state_} * 16598013 + 12820163) % (1u << 24));
    ++draws;
    return static_cast<float>(state_) / 16777216.0f;
}

namespace {

int whole_below(float value) { return static_cast<int>(std::floor(value)); }

}  // namespace

Animation::Animation(const Variant& variant, int title_polls)
    : variant_(variant), screen_(static_cast<std::size_t>(variant.width * 200), 0) {
    for (int poll = 0; poll < title_polls; ++poll) generator_.next();
    choose_start();
}

void Animation::choose_start() {
    const auto random_below = [this](int limit) { return whole_below(generator_.next() * static_cast<float>(limit)) + 1; };
    ends_.x1 = random_below(variant_.width);
    ends_.y1 = random_below(200);
    // A rejected value costs a draw too, so the retries must stay in this order, x2 before y2.
    do ends_.x2 = random_below(variant_.width);
    while (std::abs(ends_.x1 - ends_.x2) > 20);
    do ends_.y2 = random_below(200);
    while (std::abs(ends_.y1 - ends_.y2) > 15);
    ends_.dx1 = -1;
    ends_.dy1 = 1;
    ends_.dx2 = 1;
    ends_.dy2 = -1;
}

void Animation::pass(const std::string& key) {
    const int right = variant_.width + 1;
    Ends& e = ends_;
    e.x1 += e.dx1;
    if (e.x1 == 0 || e.x1 == right) e.dx1 = -e.dx1;
    e.y1 += e.dy1;
    if (e.y1 == 0 || e.y1 == 201) e.dy1 = -e.dy1;
    e.x2 += e.dx2;
    if (e.x2 == 0 || e.x2 == right) e.dx2 = -e.dx2;
    e.y2 += e.dy2;
    if (e.y2 == 0 || e.y2 == 201) e.dy2 = -e.dy2;
    // Tested after the edges, so a step turned there can be turned back in the same pass.
    if (e.x1 == e.x2) {
        e.dy1 = -e.dy1;
        e.dy2 = -e.dy2;
    }
    if (e.y1 == e.y2) {
        e.dx1 = -e.dx1;
        e.dx2 = -e.dx2;
    }

    if (variant_.width == 640) {
        colour_ = colour_ == 1 ? 0 : 1;
    } else {
        // Goes on by 1 or 2: colour 1 leads to 2 or 3, 2 to 3 or 1, and 3 only to 1.
        colour_ += whole_below(generator_.next() * 2.0f) + 1;
        if (colour_ > 3) colour_ = 1;
    }
    draw_line();
    ++passes_;

    if (key == "q" || key == "Q") {
        ended_ = true;
    } else if (key == "s" || key == "S") {
        std::fill(screen_.begin(), screen_.end(), 0);
        choose_start();
    } else if (key == " ") {
        std::fill(screen_.begin(), screen_.end(), 0);
    }
}

void Animation::draw_line() {
    if (!drawing_) return;
    const Ends& e = ends_;
    const long across = std::labs(e.x2 - e.x1), down = std::labs(e.y2 - e.y1);
    const bool across_longer = across >= down;
    const long run = across_longer ? across : down, rise = across_longer ? down : across;
    const int step_x = e.x2 < e.x1 ? -1 : 1, step_y = e.y2 < e.y1 ? -1 : 1;
    for (long i = 0; i <= run; ++i) {
        // With run 4 and rise 2 this gives 0, 1, 1, 2, 2. Ends that coincide have run 0, which
        // must not divide.
        const long shorter = run == 0 ? 0 : (2 * i * rise + run) / (2 * run);
        const long x = e.x1 + step_x * (across_longer ? i : shorter);
        const long y = e.y1 + step_y * (across_longer ? shorter : i);
        if (x >= 0 && x < variant_.width && y >= 0 && y < 200)
            screen_[static_cast<std::size_t>(y * variant_.width + x)] = static_cast<std::uint8_t>(colour_);
    }
}

}  // namespace whirl_model
