// Fuzzes the reader of a terminal's answers at start over any bytes a terminal may send, in
// pieces the input's first byte chooses. The sizes it believes stay within their bounds (a cell
// of 1 to 256 pixels, a sixel limit no larger than the largest picture); it keeps no more bytes
// as typed than it was given; and those bytes, decoded as keys, give at most a key a byte.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_machine.h"
#include "terminal/terminal_keys.h"
#include "terminal/terminal_probe.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quillwork;
    if (size < 3) return 0;
    const int columns = data[1], rows = data[2];  // 0: the terminal does not say
    std::string_view bytes(reinterpret_cast<const char*>(data) + 3, size - 3);
    const std::size_t piece = 1 + data[0];
    ReplyReader reader(columns, rows);
    for (std::string_view rest = bytes; !rest.empty(); rest.remove_prefix(std::min(piece, rest.size()))) {
        reader.feed(rest.substr(0, piece));
        if (reader.fence_seen()) reader.reset_fence();
    }
    const TerminalAbilities found = reader.abilities();
    if (found.cell.width != 0 || found.cell.height != 0)
        fuzz::require(found.cell.width >= 1 && found.cell.width <= 256 && found.cell.height >= 1 && found.cell.height <= 256);
    fuzz::require(found.largest_sixel.width <= largest_terminal_picture.width &&
                  found.largest_sixel.height <= largest_terminal_picture.height);
    fuzz::require(found.typed.size() <= bytes.size());
    TerminalKeyDecoder decoder;
    std::vector<std::string> keys;
    decoder.feed(found.typed, keys);
    decoder.flush(keys);
    fuzz::require(keys.size() <= found.typed.size());
    return 0;
}
