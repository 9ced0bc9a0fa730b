// A GIF recording's cost per frame, side by side with its peer: the frames of whirl640's
// animation (nine new lines each 1/60 s, as the scripted machine records them) through the
// recording, which stores the changed rectangle, and the same frames stored whole by giflib.
// Both write to a file in the temporary directory; bytes_per_frame is what each frame adds.
// Each runs the same 1 800 frames (30 s of the animation), as the frames grow with the lines.
#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <filesystem>
#include <fstream>

#include "raster_ops.h"
#include "shared/recording.h"

namespace quillwork::bench {
namespace {

namespace fs = std::filesystem;

constexpr int lines_per_frame = 9;  // whirl640's passes in 1/60 s of the emulated clock
constexpr int frames_measured = 1800;

// whirl640's bouncing line: two end points moving by one pixel a pass, turning at the edges;
// white and black lines by turns.
class Whirl {
public:
    void next_frame(Screen& screen) {
        for (int i = 0; i < lines_per_frame; ++i) {
            step(x1_, dx1_, 640);
            step(y1_, dy1_, 200);
            step(x2_, dx2_, 640);
            step(y2_, dy2_, 200);
            colour_ ^= 1;
            raster_line(screen, x1_, y1_, x2_, y2_, colour_);
        }
    }

private:
    static void step(int& at, int& by, int limit) {
        at += by;
        if (at <= 0 || at >= limit) by = -by;
    }
    int x1_ = 300, y1_ = 50, x2_ = 310, y2_ = 60, dx1_ = -1, dy1_ = 1, dx2_ = 1, dy2_ = -1;
    std::uint8_t colour_ = 0;
};

fs::path bench_file(const char* name) { return fs::temp_directory_path() / (name + std::to_string(::getpid()) + ".gif"); }

void report(benchmark::State& state, const fs::path& file) {
    state.counters["frames_per_second"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["bytes_per_frame"] = static_cast<double>(fs::file_size(file)) / static_cast<double>(state.iterations());
    fs::remove(file);
}

void record_whirl640_frames(benchmark::State& state, int scale) {
    const fs::path file = bench_file("quillwork-bench-recording-");
    {
        Screen screen;
        screen.mode = 2;
        Whirl whirl;
        Recording recording(screen, {"bench", file.string(), scale, true});
        std::chrono::nanoseconds now{0};
        recording.clock(now);
        for (auto _ : state) {
            whirl.next_frame(screen);
            now += std::chrono::nanoseconds(16'666'667);
            recording.clock(now);
        }
    }
    report(state, file);
}

void BM_recording_whirl640_frame(benchmark::State& state) { record_whirl640_frames(state, 1); }
BENCHMARK(BM_recording_whirl640_frame)->Iterations(frames_measured)->Unit(benchmark::kMicrosecond);

void BM_recording_whirl640_frame_at_scale_2(benchmark::State& state) { record_whirl640_frames(state, 2); }
BENCHMARK(BM_recording_whirl640_frame_at_scale_2)->Iterations(frames_measured)->Unit(benchmark::kMicrosecond);

int write_to_file(GifFileType* gif, const GifByteType* bytes, int length) {
    static_cast<std::ofstream*>(gif->UserData)->write(reinterpret_cast<const char*>(bytes), length);
    return length;
}

void BM_giflib_whole_whirl640_frame(benchmark::State& state) {
    const fs::path file = bench_file("quillwork-bench-whole-");
    {
        std::ofstream out(file, std::ios::binary);
        int error = 0;
        GifFileType* gif = EGifOpen(&out, write_to_file, &error);
        GifColorType colours[2] = {{0, 0, 0}, {255, 255, 255}};
        ColorMapObject* map = GifMakeMapObject(2, colours);
        EGifSetGifVersion(gif, true);
        EGifPutScreenDesc(gif, 640, 200, 8, 0, map);
        GifFreeMapObject(map);
        Screen screen;
        screen.mode = 2;
        Whirl whirl;
        for (auto _ : state) {
            whirl.next_frame(screen);
            const GraphicsControlBlock control{DISPOSE_DO_NOT, false, 2, NO_TRANSPARENT_COLOR};
            GifByteType extension[4];
            EGifGCBToExtension(&control, extension);
            EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, sizeof extension, extension);
            EGifPutImageDesc(gif, 0, 0, 640, 200, false, nullptr);
            std::uint8_t line[640];
            for (int y = 0; y < 200; ++y) {
                std::copy_n(screen.row(y), 640, line);
                EGifPutLine(gif, line, 640);
            }
        }
        EGifCloseFile(gif, &error);
    }
    report(state, file);
}
BENCHMARK(BM_giflib_whole_whirl640_frame)->Iterations(frames_measured)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quillwork::bench
