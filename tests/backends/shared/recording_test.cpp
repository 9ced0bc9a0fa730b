// The GIF recording driven by a clock the test sets: frames at the 1/60 s marks where the
// picture changed, their delays summing to the time recorded, the changed rectangle stored,
// spans left out while off, the picture's size by mode and scale, numbered files made anew,
// and a write that fails. Every GIF is read back by Pillow and by its blocks; each frame is
// compared with the PNG screen dump taken at its moment.
#include "shared/recording.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "child_process.h"
#include "decoded_images.h"
#include "program_run.h"
#include "dump.h"

namespace quillwork::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Duration = std::chrono::nanoseconds;

// Each test keeps its Recording in an inner scope, so that the object is gone and its file
// complete before frames() or blocks() reads out.gif back.
class RecordingTest : public ::testing::Test {
protected:
    RecordingTest() { screen.mode = 2; }

    // The name "prog" begins every message expected on stderr. The rate is left at its default,
    // which the tests take to be 60 frames a second.
    RecordingSettings settings(int scale = 1, bool starts_on = true) const {
        return {"prog", (directory / "out.gif").string(), scale, starts_on};
    }
    // Both corners are inclusive: fill(20, 10, 30, 12, 1) paints 11 × 3 pixels. Nothing is
    // clipped, so the corners must lie on the screen.
    void fill(int left, int top, int right, int bottom, std::uint8_t colour) {
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x) screen.row(y)[x] = colour;
        // The pixels are written directly, so the version is raised by hand. It goes up once a
        // call, even when the colour painted was already there.
        ++screen.version;
    }
    // Also called with the mode already set, just to blank the screen between cases.
    void switch_mode(int mode) {
        screen.mode = mode;
        screen.columns = mode == 1 ? 40 : 80;
        screen.pixels.fill(0);
        ++screen.version;
    }
    // The PNG dump of the screen now, as Pillow reads it.
    DecodedFrame snapshot() {
        // The counter gives each dump its own file. A dump holds the screen as it is at the call,
        // so a test must take it before it draws again.
        const fs::path path = directory / ("shot" + std::to_string(++shots) + ".png");
        EXPECT_TRUE(write_png(path.string(), screen));
        return decode_image(path).at(0);
    }
    // Whole pictures as a viewer would show them, which can be compared with full-screen dumps
    // although the file may store only the changed rectangle of a frame. The rectangles and delays
    // themselves come from blocks().
    std::vector<DecodedFrame> frames() const { return decode_image(directory / "out.gif"); }
    StoredGif blocks() const { return read_gif_blocks(directory / "out.gif"); }

    TemporaryDirectory directory;
    Screen screen;
    int shots = 0;
};

// The sum is in hundredths of a second, the unit of a GIF delay: 100 is one second.
int total_delay(const StoredGif& gif) {
    int total = 0;
    for (const StoredFrame& frame : gif.frames) total += frame.delay;
    return total;
}

TEST_F(RecordingTest, FramesComeAtTheMarksWhereThePictureChangedAndKeepTheirTime) {
    std::vector<DecodedFrame> expected;
    {
        Recording recording(screen, settings());
        recording.clock(0ms);  // the first frame: the picture as the recording starts
        expected.push_back(snapshot());
        fill(20, 10, 30, 12, 1);
        // The result is the time of the mark itself, 1/60 s rounded to a nanosecond, and not the
        // 6.67 ms still to go from 10 ms.
        EXPECT_EQ(recording.clock(10ms), Duration(16'666'667)) << "the next mark";
        recording.clock(20ms);  // the mark at 1/60 s takes the box
        expected.push_back(snapshot());
        fill(0, 0, 0, 0, 1);
        fill(639, 199, 639, 199, 1);
        recording.clock(30ms);  // before the mark of 2/60 s: nothing yet
        // The mark is at 33.3 ms, so this is the first call past it. The two corners are drawn by
        // separate fills but land in one frame.
        recording.clock(34ms);  // 2/60 s: the corners
        expected.push_back(snapshot());
        recording.clock(50ms);  // 3/60 s: no change
        fill(300, 100, 300, 100, 1);
        // The two fills raise the version twice and leave the pixels as they were, so a recording
        // that went by the version alone would add a fourth frame and fail the count below.
        fill(300, 100, 300, 100, 0);  // drawn and gone again: no change to show
        recording.clock(1000ms);
        recording.finish(Duration(1'234'500'000));
    }
    const auto shown = frames();
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(first_difference(expected[i], shown[i]), "") << "frame " << i;
    const StoredGif gif = blocks();
    EXPECT_TRUE(gif.ends_with_trailer);
    EXPECT_EQ(gif.colours, 8);
    ASSERT_EQ(gif.frames.size(), 3u);
    // Delays from the rounded times 0, 2, 3 and 123 hundredths: the last frame stood from 2/60 s
    // to 1.2345 s, so the three sum to the 1.23 s recorded.
    EXPECT_EQ(gif.frames[0].delay, 2);
    EXPECT_EQ(gif.frames[1].delay, 1);
    EXPECT_EQ(gif.frames[2].delay, 120);
    const StoredFrame& box = gif.frames[1];
    // Columns 20 to 30 and rows 10 to 12, both ends counted, give a width of 11 and a height of 3.
    EXPECT_EQ(std::vector<int>({box.left, box.top, box.width, box.height}), std::vector<int>({20, 10, 11, 3}));
    EXPECT_FALSE(box.transparent) << "every pixel of the box changed: nothing to leave transparent";
    const StoredFrame& corners = gif.frames[2];
    // One rectangle has to hold every changed pixel, and opposite corners of the screen stretch it
    // to the full 640 × 200.
    EXPECT_EQ(std::vector<int>({corners.left, corners.top, corners.width, corners.height}), std::vector<int>({0, 0, 640, 200}));
    EXPECT_TRUE(corners.transparent) << "two pixels changed in the whole picture";
}

// At 60 frames a second the delays are 2, 1 and 2 hundredths over and over; at a rate that
// divides 100 every delay is the same whole number.
TEST_F(RecordingTest, AChangeAtEveryMarkGivesAFrameAtEachWithDelaysThatSumToTheTime) {
    // The delays are differences of rounded marks. At 60 a second the marks fall at 0, 1.67, 3.33
    // and 5 hundredths, rounded to 0, 2, 3 and 5, which gives 2, 1 and 2; the fourth mark starts
    // the same round again.
    const struct {
        int rate;
        std::vector<int> delays;  // of the first frames, repeating
    } cases[] = {{60, {2, 1, 2}}, {50, {2}}, {25, {4}}, {100, {1}}};
    for (const auto& c : cases) {
        switch_mode(2);  // a blank screen, so that every pixel drawn is a change
        {
            Recording recording(screen, {"prog", (directory / "out.gif").string(), 1, true, c.rate});
            for (int millisecond = 0; millisecond <= 10'000; ++millisecond) {
                // One pixel changes each millisecond: columns 0 to 639 are set to 1 in the first
                // pass, back to 0 in the next, and so on. A pixel changes again only after 640 ms,
                // far longer than the 40 ms between marks at the slowest rate, so no change is
                // undone before a mark sees it.
                fill(millisecond % 640, 0, millisecond % 640, 0, static_cast<std::uint8_t>(millisecond / 640 % 2 == 0));
                recording.clock(Duration(std::chrono::milliseconds(millisecond)));
            }
            recording.finish(10s);
        }
        const StoredGif gif = blocks();
        // Marks at both ends of the ten seconds count, so 60 a second gives 601 frames. The one at
        // 10 s has no time left to stand, hence its delay of 0 below.
        ASSERT_EQ(gif.frames.size(), static_cast<std::size_t>(10 * c.rate + 1)) << c.rate << " a second";
        EXPECT_EQ(total_delay(gif), 1000) << c.rate << " a second";
        // The last frame is left out here because it does not follow the pattern.
        for (std::size_t i = 0; i + 1 < gif.frames.size(); ++i)
            ASSERT_EQ(gif.frames[i].delay, c.delays[i % c.delays.size()]) << c.rate << " a second, frame " << i;
        EXPECT_EQ(gif.frames.back().delay, 0) << "the last frame, taken as the recording ends";
    }
}

TEST_F(RecordingTest, OffLeavesItsTimeOutAndAPictureUnchangedAcrossTheGapIsOneFrame) {
    std::vector<DecodedFrame> expected;
    {
        Recording recording(screen, settings(1, false));
        recording.clock(0s);
        fill(0, 0, 9, 9, 1);
        // Asking only notes the wish; the next clock call carries it out, at that call's time. So
        // the recording starts at 1 s here, and after the ask(false) below the time up to the call
        // at 2 s still counts.
        recording.ask(true);
        recording.clock(1s);  // on at 1 s: the recording's own time 0
        expected.push_back(snapshot());
        fill(10, 10, 19, 19, 1);
        recording.clock(1500ms);  // its time 0.5 s
        expected.push_back(snapshot());
        recording.ask(false);
        recording.clock(2s);  // 1 s recorded
        recording.clock(3s);
        recording.ask(true);
        // The recording's own time goes on from 1 s, where it was left, so the 0.2 s until the
        // next stop bring it to 1.2 s.
        recording.clock(4s);  // the same picture: the frame stands on
        recording.ask(false);
        recording.clock(4200ms);  // 1.2 s recorded
        fill(20, 20, 29, 29, 1);  // drawn while off
        recording.ask(true);
        recording.clock(9s);
        expected.push_back(snapshot());
        recording.finish(9250ms);  // 1.45 s recorded
    }
    const auto shown = frames();
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(first_difference(expected[i], shown[i]), "") << "frame " << i;
    const StoredGif gif = blocks();
    ASSERT_EQ(gif.frames.size(), 3u);
    // In the recording's own time the frames start at 0, 0.5 and 1.2 s and the end is at 1.45 s,
    // which gives 50, 70 and 25 hundredths. The gaps from 2 to 4 s and from 4.2 to 9 s appear
    // nowhere.
    EXPECT_EQ(gif.frames[0].delay, 50);
    EXPECT_EQ(gif.frames[1].delay, 70);
    EXPECT_EQ(gif.frames[2].delay, 25);
}

TEST_F(RecordingTest, APictureThatWouldStandNoHundredthGivesWayToTheNext) {
    DecodedFrame expected;
    {
        Recording recording(screen, settings());
        recording.clock(1s);
        recording.ask(false);
        // The 4 ms are 0.4 hundredths and round to 0, so the first picture and the one drawn
        // during the gap would both start at hundredth 0. The later one takes the place of the
        // earlier.
        recording.clock(Duration(1'004'000'000));  // 4 ms recorded: no hundredth yet
        fill(0, 0, 9, 9, 1);
        recording.ask(true);
        recording.clock(2s);
        expected = snapshot();
        recording.finish(3s);
    }
    const auto shown = frames();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(first_difference(expected, shown[0]), "");
    // The end is at 1.004 s of recorded time, which rounds to 100 hundredths.
    EXPECT_EQ(blocks().frames[0].delay, 100);
}

TEST_F(RecordingTest, AFrameLongerThanADelayHoldsIsFollowedByEmptyFrames) {
    fill(5, 5, 50, 50, 1);
    {
        Recording recording(screen, settings());
        recording.clock(0s);
        recording.finish(700s);
    }
    const auto shown = frames();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1], shown[0]) << "the empty frame changes nothing";
    const StoredGif gif = blocks();
    // A GIF delay is a 16-bit number, so 65535 is the longest one frame can stand. The 700 s are
    // 70000 hundredths, and the remaining 4465 go to a second frame of one transparent pixel.
    EXPECT_EQ(gif.frames[0].delay, 65535);
    EXPECT_EQ(gif.frames[1].delay, 70000 - 65535);
    EXPECT_EQ(std::vector<int>({gif.frames[1].width, gif.frames[1].height}), std::vector<int>({1, 1}));
    EXPECT_TRUE(gif.frames[1].transparent);
}

TEST_F(RecordingTest, TheSizeComesFromTheFirstModeAndTheScaleAndOtherModesFillIt) {
    const struct {
        int first_mode, scale, then_mode;
        int width, height;
        // These follow from the size: the GIF's width and height divided by those of the mode's
        // screen. For mode 2 at scale 2, then mode 1, 1280 / 640 = 2 and 800 / 200 = 4 at first,
        // then 1280 / 320 = 4 and 800 / 200 = 4.
        int first_across, first_down, then_across, then_down;  // GIF pixels for a screen pixel
    } cases[] = {
        {2, 1, 1, 640, 200, 1, 1, 2, 1},   {2, 2, 1, 1280, 800, 2, 4, 4, 4},  {2, 3, 0, 1920, 1200, 3, 6, 3, 6},
        {2, 4, 1, 2560, 1600, 4, 8, 8, 8}, {1, 1, 1, 320, 200, 1, 1, 1, 1},   {1, 2, 2, 640, 400, 2, 2, 1, 2},
        {1, 4, 0, 1280, 800, 4, 4, 2, 4},  {0, 1, 2, 640, 200, 1, 1, 1, 1},
    };
    for (const auto& c : cases) {
        const std::string name = "mode " + std::to_string(c.first_mode) + " at scale " + std::to_string(c.scale) +
                                 ", then mode " + std::to_string(c.then_mode);
        // The mode is set before the recording takes its first frame, because that frame fixes the
        // size for the whole file.
        switch_mode(c.first_mode);
        fill(0, 0, 99, 49, 1);
        // The colour is 3 in mode 1. In the other modes 3 % 2 is 1, the colour of the box around
        // it, so the small square shows only in mode 1.
        fill(7, 3, 8, 4, 3 % (c.first_mode == 1 ? 4 : 2));
        DecodedFrame first, then;
        {
            Recording recording(screen, settings(c.scale));
            recording.clock(0s);
            first = snapshot();
            switch_mode(c.then_mode);
            fill(3, 1, 60, 20, 1);
            fill(10, 150, 11, 151, 1);
            recording.clock(100ms);
            then = snapshot();
            recording.finish(200ms);
        }
        const auto shown = frames();
        ASSERT_EQ(shown.size(), 2u) << name;
        EXPECT_EQ(shown[0].width, c.width) << name;
        EXPECT_EQ(shown[0].height, c.height) << name;
        EXPECT_EQ(first_difference(enlarged(first, c.first_across, c.first_down), shown[0]), "") << name << ": the first frame";
        EXPECT_EQ(first_difference(enlarged(then, c.then_across, c.then_down), shown[1]), "") << name << ": the second frame";
    }
}

// The table above has no such case because the second picture is shrunk, not enlarged: 640 columns
// have to fit in a GIF 320 wide.
TEST_F(RecordingTest, ARecordingAtScaleOneBegunInModeOneKeepsEveryOtherColumnOfAWiderMode) {
    switch_mode(1);
    DecodedFrame wide;
    {
        Recording recording(screen, settings());
        recording.clock(0s);
        switch_mode(2);
        fill(100, 0, 100, 199, 1);  // an even column: kept
        fill(201, 0, 201, 199, 1);  // an odd one: left out
        recording.clock(100ms);
        wide = snapshot();
        recording.finish(200ms);
    }
    const auto shown = frames();
    ASSERT_EQ(shown.size(), 2u);
    ASSERT_EQ(shown[1].width, 320);
    // GIF column x shows screen column 2x, so the line at 100 appears at 50 and the one at 201
    // falls between 200 and 202. Both lines run the full height, so a single row is enough to
    // check.
    for (int x = 0; x < 320; ++x) EXPECT_EQ(shown[1].at(x, 50), wide.at(2 * x, 50)) << "column " << x;
}

TEST_F(RecordingTest, WithoutAPathEachStartMakesTheNextNumberedFileWithoutReplacingOne) {
    const fs::path before = fs::current_path();
    // Numbered files are made in the current directory, so the test moves into its temporary one,
    // and moves back before the checks that could fail.
    fs::current_path(directory.path());
    write_bytes("prog-001.gif", "not ours");
    ::testing::internal::CaptureStderr();
    {
        Recording recording(screen, {"prog", "", 1, false});
        // Each round starts at its second, changes the picture half a second later and stops after
        // one second: two frames and 100 hundredths. The line drawn is longer in the second round,
        // 0 to 3 instead of 0 to 1, so it is a change there too.
        for (const auto seconds : {1s, 3s}) {
            recording.ask(true);
            recording.clock(seconds);
            fill(0, 0, static_cast<int>(seconds.count()), 0, 1);
            recording.clock(seconds + 500ms);
            recording.ask(false);
            recording.clock(seconds + 1s);
        }
        // A clock call while the recording is off must not begin another file; prog-004.gif is
        // checked for below.
        recording.clock(6s);
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    fs::current_path(before);
    EXPECT_EQ(file_bytes(directory / "prog-001.gif"), "not ours");
    for (const char* name : {"prog-002.gif", "prog-003.gif"}) {
        const auto shown = decode_image(directory / name);
        EXPECT_EQ(shown.size(), 2u) << name;
        EXPECT_NE(said.find("prog: recording to " + (directory / name).string() + "\n"), std::string::npos) << said;
        EXPECT_NE(said.find("prog: recording saved as " + (directory / name).string() + "\n"), std::string::npos) << said;
        EXPECT_EQ(total_delay(read_gif_blocks(directory / name)), 100) << name;
    }
    EXPECT_FALSE(fs::exists(directory / "prog-004.gif"));
}

TEST_F(RecordingTest, AProgramEndingWhileItRecordsLeavesOneFileAndSaysSoOnce) {
    const fs::path before = fs::current_path();
    fs::current_path(directory.path());
    ::testing::internal::CaptureStderr();
    {
        Recording recording(screen, {"prog", "", 1, false});
        recording.ask(true);
        recording.clock(1s);
        fill(0, 0, 9, 9, 1);
        recording.clock(2s);
        recording.finish(3s);  // the program's end; the destructor comes after, the recording still asked for
        fill(0, 0, 639, 199, 0);
        // Duration::max() means there is no next mark to wake for. The picture was changed just
        // before, so a recording still going on would have had something to take.
        EXPECT_EQ(recording.clock(4s), Duration::max());
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    fs::current_path(before);
    const std::string name = (directory / "prog-001.gif").string();
    EXPECT_EQ(said, "prog: recording to " + name + "\nprog: recording saved as " + name + "\n");
    EXPECT_EQ(decode_image(directory / "prog-001.gif").size(), 2u);
    EXPECT_FALSE(fs::exists(directory / "prog-002.gif"));
}

TEST_F(RecordingTest, AWriteThatFailsStopsTheRecordingWithAMessageAndLeavesAPlayableFile) {
    constexpr rlim_t limit = 4000;
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    // Writing past the size limit raises SIGXFSZ, which by default ends the process. With the
    // signal ignored the write fails with an error instead, and the recording can report it.
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = before;
    // Only the soft limit is lowered; the hard one stays, so the old value can be put back without
    // special rights.
    limited.rlim_cur = limit;
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    {
        Recording recording(screen, settings());
        for (int frame = 0; frame < 200; ++frame) {  // a changing band of stripes, far beyond the limit
            // The stripes are 1 to 7 pixels apart and go to a new row each frame, so all 200
            // frames differ from the one before.
            for (int x = 0; x < 640; x += 1 + frame % 7) fill(x, frame % 200, x, frame % 200, 1);
            recording.clock(Duration(frame * 50ms));
        }
        recording.ask(true);  // a recording to one path stays stopped
        recording.clock(20s);
        recording.finish(30s);
    }
    // The limit holds for the whole process, so it is lifted before anything else is checked.
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &before), 0);
    std::signal(SIGXFSZ, old_handler);
    const std::string said = ::testing::internal::GetCapturedStderr();
    // The whole of stderr is compared, so the ask, clock and finish calls after the failure must
    // add no second message.
    EXPECT_EQ(said, "prog: recording stopped: cannot write " + (directory / "out.gif").string() + ": File too large\n");
    EXPECT_LE(fs::file_size(directory / "out.gif"), limit);
    const StoredGif gif = blocks();
    EXPECT_TRUE(gif.ends_with_trailer) << "cut back to its last whole frame and closed";
    EXPECT_GE(gif.frames.size(), 2u);
    EXPECT_EQ(frames().size(), gif.frames.size()) << "Pillow plays every frame that was written";
}

TEST_F(RecordingTest, APathThatCannotBeWrittenIsSaidAtOnceAndNothingElseHappens) {
    ::testing::internal::CaptureStderr();
    {
        Recording recording(screen, {"prog", (directory / "no such directory" / "out.gif").string(), 1, true});
        recording.clock(0s);
        fill(0, 0, 5, 5, 1);
        EXPECT_EQ(recording.clock(1s), Duration::max()) << "no recording going on";
        recording.finish(2s);
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "prog: cannot write the recording " + (directory / "no such directory" / "out.gif").string() +
                  ": No such file or directory\n");
}

TEST_F(RecordingTest, ARecordingNeverStartedLeavesNoFile) {
    // A file from an earlier run stands at the path, to show that it is not left behind to pass
    // for the new recording.
    write_bytes(directory / "out.gif", "an old recording");
    ::testing::internal::CaptureStderr();
    {
        Recording recording(screen, settings(1, false));
        recording.clock(1s);
        recording.finish(2s);
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "prog: nothing was recorded, so there is no " + (directory / "out.gif").string() + "\n");
    EXPECT_FALSE(fs::exists(directory / "out.gif"));
}

}  // namespace
}  // namespace quillwork::testing
