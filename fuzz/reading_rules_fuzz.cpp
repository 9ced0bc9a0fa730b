// Fuzzes read_item and end_of_file over any file, read as a picture file is: three words,
// then records of three numbers until the end of the data. The only error allowed is 62
// (the data ended inside a record); items stay within the machine's 255 bytes.
#include <cmath>

#include "fuzz_machine.h"
#include "quillwork/files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quillwork;
    fuzz::FuzzMachine fuzz_machine;
    const std::string path = fuzz::file_with(data, size);
    try {
        open_text_file(path, FileMode::input, 1);
        for (int word = 0; word < 3; ++word) fuzz::require(read_item_text(1).size() <= 255);
        while (!end_of_file(1))
            for (int field = 0; field < 3; ++field) fuzz::require(std::isfinite(read_item_number(1)));
        close_file(1);
    } catch (const FatalError& error) {
        fuzz::require(error.number == 62);
    }
    return 0;
}
