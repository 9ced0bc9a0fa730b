// The benchmark program: Google Benchmark's own options, and --write-fixtures DIR to write
// the lines and the maze that the peers outside this program draw.
#include <benchmark/benchmark.h>

#include <cstring>
#include <iostream>

#include "fixtures.h"

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--write-fixtures") == 0) {
        quillwork::bench::write_fixtures(argv[2]);
        std::cout << "pixels " << quillwork::bench::visible_pixels(quillwork::bench::random_lines()) << '\n';
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
