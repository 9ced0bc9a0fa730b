// Whole programs in the scripted machine: whirl640's passes a second, and tilepad loading a
// picture of all 4 128 tiles. Each case subtracts the time of a run that does no such work.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "quillwork/numbers.h"

namespace quillwork::bench {
namespace {

namespace fs = std::filesystem;

// Seconds of one headless run of `program` in `directory` with this key script.
double run_seconds(const std::string& program, const fs::path& directory, const std::string& script) {
    std::ofstream(directory / "keys.txt") << script;
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        if (::chdir(directory.c_str()) != 0) ::_exit(127);
        const int quiet = ::open("/dev/null", O_RDWR);
        ::dup2(quiet, 0);
        ::dup2(quiet, 1);
        ::setenv("QUILLWORK_DISPLAY", "headless", 1);
        ::setenv("QUILLWORK_KEYS", "keys.txt", 1);
        ::unsetenv("QUILLWORK_SCREEN");
        ::unsetenv("QUILLWORK_TONES");
        const std::string path = std::string(QUILLWORK_PROGRAM_DIR) + "/" + program;
        ::execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return taken.count();
}

fs::path scratch_directory() {
    fs::path directory = fs::temp_directory_path() / ("quillwork-bench-" + std::to_string(::getpid()));
    fs::create_directories(directory);
    return directory;
}

void BM_whirl640_headless(benchmark::State& state) {
    const fs::path directory = scratch_directory();
    const long long passes = state.range(0);
    // After the title key each pass polls once: the wait gives `passes` passes, then q ends it.
    const std::string animate = "x{wait " + std::to_string(passes) + "}q";
    for (auto _ : state) {
        const double full = run_seconds("whirl640", directory, animate);
        const double start_only = run_seconds("whirl640", directory, "xq");
        if (full < 0 || start_only < 0) {
            state.SkipWithError("whirl640 did not end with status 0");
            break;
        }
        state.SetIterationTime(full - start_only);
    }
    state.counters["passes_per_second"] = benchmark::Counter(static_cast<double>(passes), benchmark::Counter::kIsIterationInvariantRate);
    fs::remove_all(directory);
}
BENCHMARK(BM_whirl640_headless)->Arg(2'000'000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// A picture file of every reachable tile, two-digit tools, in the editor's column order.
void write_full_picture(const fs::path& path) {
    std::string file = "FULL,GRID,PICTURE,";
    for (int column = 1; column <= 86; ++column)
        for (int row = 1; row <= 48; ++row)
            file += number_text(static_cast<float>(10 + (column + row) % 12)) + "," + number_text(4.0f * column) + "," +
                    number_text(4.0f * row) + ",";
    std::ofstream(path, std::ios::binary) << file;
}

// One run loads the picture `loads` times over, so that the loading outweighs the noise of
// starting a process.
void BM_tilepad_load_full_picture(benchmark::State& state) {
    const fs::path directory = scratch_directory();
    write_full_picture(directory / "full.txt");
    constexpr int loads = 50;
    std::string script;
    for (int i = 0; i < loads; ++i) script += "lfull.txt{enter}";
    for (auto _ : state) {
        const double full = run_seconds("tilepad", directory, script + "q");
        const double start_only = run_seconds("tilepad", directory, "q");
        if (full < 0 || start_only < 0) {
            state.SkipWithError("tilepad did not end with status 0");
            break;
        }
        state.SetIterationTime(full - start_only);
    }
    state.counters["tiles_per_second"] = benchmark::Counter(4128.0 * loads, benchmark::Counter::kIsIterationInvariantRate);
    fs::remove_all(directory);
}
BENCHMARK(BM_tilepad_load_full_picture)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quillwork::bench
