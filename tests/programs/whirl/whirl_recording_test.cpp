// Recordings of whirl320 in the scripted machine, read back by Pillow. The test works out on
// its own when each frame falls due: the model gives every pass's line, the cost table its
// emulated time, so the marks 1/60 s apart are known to the pass, and the key script takes a
// {shot} at exactly the poll in which each frame is taken. The frames must be those shots,
// their number what the marks give and their delays the emulated time recorded. Two runs give
// the same bytes, a whole run starts with the blank screen, and a full disk stops only the
// recording.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "decoded_images.h"
#include "pacing.h"
#include "program_run.h"
#include "whirl_model.h"

namespace quillwork::testing {
namespace {

using Duration = std::chrono::nanoseconds;
using whirl_model::Animation;

constexpr int title_waits = 5;    // empty polls of the title before x is pressed
constexpr int passes_before = 50; // passes before {record on}
constexpr int passes_recorded = 400;

// What the recording should hold: for each frame, the pass at whose poll it is taken (the
// picture is the one after the pass before), and the recording's time of each frame.
struct ExpectedRecording {
    std::vector<int> frame_passes;
    std::vector<Duration> frame_times;
    Duration length{0};
};

long long hundredths(Duration time) { return (time.count() + 5'000'000) / 10'000'000; }
Duration mark(long long j) { return Duration((j * 1'000'000'000 + 59) / 60); }

// A pass of whirl320: a poll, one random value for the colour, and the line with its pixels.
Duration pass_cost(const Animation& model) {
    const auto& e = model.ends();
    const long long pixels = std::min(std::max(std::abs(e.x2 - e.x1), std::abs(e.y2 - e.y1)) + 1LL, 1000LL);
    return cost::key_poll + cost::arithmetic + cost::line + cost::pixel * pixels;
}

std::vector<std::uint8_t> picture_of(const Animation& model) {
    std::vector<std::uint8_t> picture(320 * 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) picture[static_cast<std::size_t>(y * 320 + x)] = static_cast<std::uint8_t>(model.pixel(x, y));
    return picture;
}

// Recording on at the poll of the pass after `passes_before`, off at the poll after
// `passes_recorded` more. A mark that falls in a pass is seen before that pass draws.
ExpectedRecording expected_recording() {
    Animation model(whirl_model::four_colour, title_waits + 2);
    for (int pass = 1; pass <= passes_before; ++pass) model.pass("");
    ExpectedRecording expected{{passes_before + 1}, {Duration{0}}, {}};
    std::vector<std::uint8_t> shown = picture_of(model);
    Duration pass_end = -cost::key_poll;  // from the moment recording begins, after the poll
    long long next_mark = 1;
    const int last_pass = passes_before + passes_recorded;
    for (int pass = passes_before + 1; pass <= last_pass + 1; ++pass) {
        const std::vector<std::uint8_t> before = picture_of(model);
        const Duration stop = pass_end + cost::key_poll;  // if this pass's poll stops the recording
        if (pass == last_pass + 1) {
            for (; mark(next_mark) <= stop; ++next_mark) {
                if (before != shown) {
                    expected.frame_passes.push_back(pass);
                    expected.frame_times.push_back(mark(next_mark));
                    shown = before;
                }
            }
            expected.length = stop;
            break;
        }
        model.pass("");
        pass_end += pass_cost(model);
        for (; mark(next_mark) <= pass_end; ++next_mark) {
            if (before != shown) {
                expected.frame_passes.push_back(pass);
                expected.frame_times.push_back(mark(next_mark));
                shown = before;
            }
        }
    }
    return expected;
}

// The key script: a shot at the poll of each frame's pass.
std::string recording_script(const ExpectedRecording& expected) {
    std::map<int, int> frame_at;
    for (std::size_t i = 0; i < expected.frame_passes.size(); ++i) frame_at[expected.frame_passes[i]] = static_cast<int>(i);
    std::string script = "{wait " + std::to_string(title_waits) + "}x{wait " + std::to_string(passes_before) + "}";
    const int last_pass = passes_before + passes_recorded;
    for (int pass = passes_before + 1; pass <= last_pass + 1; ++pass) {
        if (frame_at.count(pass)) script += "{shot frame" + std::to_string(frame_at[pass]) + ".png}";
        if (pass == passes_before + 1) script += "{record on}";
        script += pass == last_pass + 1 ? "{record off}q" : "{wait 1}";
    }
    return script;
}

RunResult record(const std::string& program, const std::string& script,
                 std::vector<std::pair<std::string, std::string>> settings = {}) {
    settings.emplace_back("QUILLWORK_RECORD", "whirl.gif");
    return run_headless(program, script, {.files = {}, .environment = settings, .screen_name = "screen.txt"});
}

TEST(WhirlRecording, FramesAreTheShotsAtTheMarksAndTheirDelaysTheEmulatedTime) {
    const ExpectedRecording expected = expected_recording();
    ASSERT_GE(expected.frame_passes.size(), 40u) << "a recording of some 0.8 s";
    const auto run = record("whirl320", recording_script(expected));
    ASSERT_EQ(run.status, 0) << run.error_output;
    const auto frames = decode_image(run.directory() / "whirl.gif");
    const StoredGif blocks = read_gif_blocks(run.directory() / "whirl.gif");
    ASSERT_EQ(frames.size(), expected.frame_passes.size()) << "frames at the marks where the picture changed";
    ASSERT_EQ(blocks.frames.size(), frames.size());
    long long total = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const auto shot = decode_image(run.directory() / ("frame" + std::to_string(i) + ".png")).at(0);
        EXPECT_EQ(first_difference(shot, frames[i]), "") << "frame " << i << ", at the poll of pass " << expected.frame_passes[i];
        const Duration end = i + 1 < frames.size() ? expected.frame_times[i + 1] : expected.length;
        EXPECT_EQ(blocks.frames[i].delay, hundredths(end) - hundredths(expected.frame_times[i])) << "frame " << i;
        total += blocks.frames[i].delay;
    }
    EXPECT_EQ(total, hundredths(expected.length)) << "the delays sum to the emulated time recorded";
    EXPECT_EQ(frames[0].width, 320) << "begun in mode 1: one GIF pixel per screen pixel";

    const auto again = record("whirl320", recording_script(expected));
    EXPECT_EQ(file_bytes(again.directory() / "whirl.gif"), run.file("whirl.gif")) << "a second run, the same bytes";
}

TEST(WhirlRecording, AWholeRunStartsWithTheBlankScreenAndFitsModeOneIntoTheTitlesWidth) {
    const auto run = record("whirl320", "{wait 200}{shot title.png}x{wait 300}q");
    ASSERT_EQ(run.status, 0) << run.error_output;
    const auto frames = decode_image(run.directory() / "whirl.gif");
    ASSERT_GE(frames.size(), 10u);
    EXPECT_EQ(frames[0].width, 640);
    EXPECT_TRUE(std::all_of(frames[0].pixels.begin(), frames[0].pixels.end(), [](std::uint32_t p) { return p == 0; }))
        << "the machine's screen before the program draws";
    const auto title = decode_image(run.directory() / "title.png").at(0);
    const auto title_frame = std::find(frames.begin(), frames.end(), title);
    ASSERT_NE(title_frame, frames.end()) << "the finished title stood for 44 ms: some frame shows it";
    int animation_frames = 0;
    for (auto frame = title_frame + 1; frame != frames.end(); ++frame) {
        if (*frame == title) continue;
        ++animation_frames;
        for (int y = 0; y < 200; y += 7)
            for (int x = 0; x < 640; x += 2)
                ASSERT_EQ(frame->at(x, y), frame->at(x + 1, y)) << "mode 1's pixels two wide, at (" << x << ", " << y << ")";
    }
    EXPECT_GE(animation_frames, 5);
}

TEST(WhirlRecording, AFullDiskStopsTheRecordingWithAMessageAndLeavesTheStatusAlone) {
    const struct {
        const char* ending;
        int status;
    } cases[] = {{"q", 0}, {"", 2}};
    for (const auto& c : cases) {
        TemporaryDirectory directory;
        write_bytes(directory / "keys.txt", std::string("{wait 5}x{wait 3000}") + c.ending);
        Launch launch;
        launch.executable = program_path("whirl320");
        launch.directory = directory.path();
        launch.environment = {{"QUILLWORK_DISPLAY", "headless"}, {"QUILLWORK_KEYS", "keys.txt"},
                              {"QUILLWORK_RECORD", "whirl.gif"}, {"QUILLWORK_SCREEN", "screen.png"}};
        launch.file_size_limit = 30'000;  // the recording of 3000 passes is some 90 kB
        ChildProcess program(launch);
        const Ending ending = program.wait();
        EXPECT_EQ(ending.status, c.status) << describe(ending) << ": " << program.error_output();
        EXPECT_EQ(program.error_output(), "whirl320: recording stopped: cannot write whirl.gif: File too large\n");
        const StoredGif blocks = read_gif_blocks(directory / "whirl.gif");
        EXPECT_TRUE(blocks.ends_with_trailer);
        EXPECT_GE(blocks.frames.size(), 10u);
        EXPECT_EQ(decode_image(directory / "whirl.gif").size(), blocks.frames.size()) << "every frame written plays";
        EXPECT_EQ(decode_image(directory / "screen.png").at(0).width, 320) << "the final dump is written all the same";
    }
}

}  // namespace
}  // namespace quillwork::testing
