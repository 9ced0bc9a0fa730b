// Drawing side by side: Quillwork's draw_line against SDL2's software renderer (the random
// lines, and lines of one slope class each) and a memset of as many bytes as the lines set
// pixels; fill_area on the full screen and on a maze; text.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "bench_machine.h"
#include "fixtures.h"
#include "headless/key_script.h"
#include "quillwork/screen.h"

namespace quillwork::bench {

BenchMachine::BenchMachine(int mode)
    : machine_([](const Screen& screen) { return std::make_unique<HeadlessBackend>(std::vector<ScriptStep>{}, screen); },
               MachineSettings{}),
      scope_(machine_) {
    set_screen_mode(static_cast<float>(mode));
}

namespace {

// Lines a second and pixels a second, the pixels those the lines set on the plane.
void report_lines(benchmark::State& state, const std::vector<Line>& lines, long long pixels) {
    state.counters["lines_per_second"] = benchmark::Counter(static_cast<double>(lines.size()), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["pixels_per_second"] = benchmark::Counter(static_cast<double>(pixels), benchmark::Counter::kIsIterationInvariantRate);
}

void draw_lines(benchmark::State& state, const std::vector<Line>& lines, long long pixels) {
    BenchMachine machine(2);
    for (auto _ : state) {
        for (const Line& line : lines)
            draw_line(static_cast<float>(line.x1), static_cast<float>(line.y1), static_cast<float>(line.x2),
                      static_cast<float>(line.y2), 1);
        benchmark::DoNotOptimize(machine.screen().pixels.data());
    }
    report_lines(state, lines, pixels);
}

void sdl_draw_lines(benchmark::State& state, const std::vector<Line>& lines, long long pixels) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 640, 200, 8, SDL_PIXELFORMAT_INDEX8);
    SDL_Color colours[2] = {{0, 0, 0, 255}, {255, 255, 255, 255}};
    SDL_SetPaletteColors(surface->format->palette, colours, 0, 2);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (renderer == nullptr) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
    for (auto _ : state) {
        for (const Line& line : lines) SDL_RenderDrawLine(renderer, line.x1, line.y1, line.x2, line.y2);
        SDL_RenderFlush(renderer);
        benchmark::DoNotOptimize(surface->pixels);
    }
    report_lines(state, lines, pixels);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

// The pixels the random lines set, counted once for every case that needs them.
long long random_line_pixels() {
    static const long long pixels = visible_pixels(random_lines());
    return pixels;
}

void BM_draw_line(benchmark::State& state) { draw_lines(state, random_lines(), random_line_pixels()); }
BENCHMARK(BM_draw_line)->Unit(benchmark::kMillisecond);

void BM_sdl_software_draw_line(benchmark::State& state) { sdl_draw_lines(state, random_lines(), random_line_pixels()); }
BENCHMARK(BM_sdl_software_draw_line)->Unit(benchmark::kMillisecond);

// One pair of rows a slope class: BM_draw_line_sloped/x-major 0.3 and BM_sdl_draw_line_sloped/...
const bool sloped_registered = [] {
    for (const SlopeClass& slope_class : slope_classes) {
        const auto bench = [&slope_class](auto draw) {
            return [&slope_class, draw](benchmark::State& state) {
                static std::array<long long, slope_classes.size()> pixels{};  // counted once a class
                long long& counted = pixels[static_cast<std::size_t>(&slope_class - slope_classes.data())];
                const std::vector<Line>& lines = sloped_lines(slope_class);
                if (counted == 0) counted = visible_pixels(lines);
                draw(state, lines, counted);
            };
        };
        const std::string name = slope_class.name;
        benchmark::RegisterBenchmark(("BM_draw_line_sloped/" + name).c_str(), bench(draw_lines))->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_sdl_draw_line_sloped/" + name).c_str(), bench(sdl_draw_lines))->Unit(benchmark::kMillisecond);
    }
    return true;
}();

// The memory limit: as many bytes set as the lines set pixels, by memset of whole planes.
void BM_memset_line_pixels(benchmark::State& state) {
    std::vector<std::uint8_t> plane(plane_width * plane_height);
    const long long pixels = random_line_pixels();
    for (auto _ : state) {
        for (long long left = pixels; left > 0; left -= static_cast<long long>(plane.size())) {
            std::memset(plane.data(), static_cast<int>(left & 1), static_cast<std::size_t>(std::min<long long>(left, static_cast<long long>(plane.size()))));
            benchmark::ClobberMemory();
        }
    }
    state.counters["pixels_per_second"] = benchmark::Counter(static_cast<double>(pixels), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_memset_line_pixels)->Unit(benchmark::kMillisecond);

// Plain colours 1 and 2 by turns, so every fill repaints the whole region.
void fill_by_turns(benchmark::State& state, float x, float y) {
    bool second = false;
    for (auto _ : state) {
        fill_area(x, y, second ? "\xAA" : "\x55");
        second = !second;
    }
    state.counters["fills_per_second"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_fill_area_full_screen(benchmark::State& state) {
    BenchMachine machine(1);
    fill_by_turns(state, 160, 100);
}
BENCHMARK(BM_fill_area_full_screen)->Unit(benchmark::kMicrosecond);

void BM_fill_area_maze(benchmark::State& state) {
    BenchMachine machine(1);
    for (int y = 0; y < 200; ++y) std::memcpy(machine.screen().row(y), maze().data() + y * 320, 320);
    fill_by_turns(state, 1, 1);
}
BENCHMARK(BM_fill_area_maze)->Unit(benchmark::kMicrosecond);

// The backdrop tile over the blank screen; the plane is blanked again before each fill.
void BM_fill_area_backdrop(benchmark::State& state) {
    BenchMachine machine(1);
    for (auto _ : state) {
        for (int y = 0; y < 200; ++y) std::memset(machine.screen().row(y), 0, 320);
        fill_area(0, 0, "\xC3\x3C\xFF\x3C");
    }
    state.counters["fills_per_second"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_fill_area_backdrop)->Unit(benchmark::kMicrosecond);

// The same plane as the full-screen fill (320 × 200 bytes), set with memset.
void BM_memset_screen(benchmark::State& state) {
    std::vector<std::uint8_t> plane(plane_width * plane_height);
    int value = 1;
    for (auto _ : state) {
        std::memset(plane.data(), value, 320 * 200);
        value ^= 3;
        benchmark::ClobberMemory();
    }
    state.counters["fills_per_second"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_memset_screen)->Unit(benchmark::kMicrosecond);

// A full 80 × 25 text screen in mode 2 (the last cell left empty: writing it would scroll).
void BM_write_text_full_screen(benchmark::State& state) {
    BenchMachine machine(2);
    const std::string row_a(80, 'A'), row_b(80, 'b');
    bool second = false;
    for (auto _ : state) {
        const std::string& row = second ? row_b : row_a;
        for (int r = 1; r <= 25; ++r) {
            move_cursor(static_cast<float>(r), 1);
            write_text(r < 25 ? std::string_view(row) : std::string_view(row).substr(0, 79), LineEnd::no);
        }
        second = !second;
    }
    state.counters["characters_per_second"] = benchmark::Counter(1999, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_write_text_full_screen)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quillwork::bench
