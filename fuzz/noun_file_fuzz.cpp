// Fuzzes the noun file loader of wordtint over any file: it reads to the end, or stops with
// error 62 (a line cut short) or 7 (more groups than the machine sensibly holds).
#include "fuzz_machine.h"
#include "noun_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quillwork;
    fuzz::FuzzMachine fuzz_machine;
    const std::string path = fuzz::file_with(data, size);
    try {
        wordtint::read_noun_file(path);
    } catch (const FatalError& error) {
        fuzz::require(error.number == 62 || error.number == 7);
    }
    return 0;
}
