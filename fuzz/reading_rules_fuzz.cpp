// Fuzzes read_item and end_of_data over any file, read as a picture file is: three words,
// then records of three numbers until the end of the data. The only errors allowed are 62
// (the data ended inside a record) and 7 (an item past the machine's 32 767 bytes).
#include <cmath>

#include "fuzz_machine.h"
#include "quillwork/files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quillwork;
    fuzz::FuzzMachine fuzz_machine;
    const std::string path = fuzz::file_with(data, size);
    try {
        open_text_file(path, FileMode::input, 1);
        for (int word = 0; word < 3; ++word) fuzz::require(read_item_text(1).size() <= 32767);
        while (!end_of_data(1))
            for (int field = 0; field < 3; ++field) fuzz::require(std::isfinite(read_item_number(1)));
        close_file(1);
    } catch (const FatalError& error) {
        fuzz::require(error.number == 62 || error.number == 7);
    }
    return 0;
}
