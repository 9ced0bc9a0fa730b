// Fuzzes the terminal's key decoder over any bytes a terminal may send. Every key it gives is
// one byte, or NUL and a scan code; it gives no more keys than bytes; the same bytes give the
// same keys however the reads cut them (whole, byte by byte, or in pieces the input's first
// byte chooses); and a flush leaves nothing waiting.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_machine.h"
#include "terminal/terminal_keys.h"

namespace {

using quillwork::TerminalKeyDecoder;

// The keys of `bytes` read in pieces of the given lengths in turn (0: all that is left), then
// the terminal going quiet.
std::vector<std::string> keys_in_pieces(std::string_view bytes, const std::vector<std::size_t>& lengths) {
    TerminalKeyDecoder decoder;
    std::vector<std::string> keys;
    for (std::size_t turn = 0; !bytes.empty(); ++turn) {
        const std::size_t length = lengths.empty() || lengths[turn % lengths.size()] == 0 ? bytes.size() : lengths[turn % lengths.size()];
        decoder.feed(bytes.substr(0, length), keys);
        bytes.remove_prefix(std::min(length, bytes.size()));
    }
    decoder.flush(keys);
    quillwork::fuzz::require(!decoder.waiting());
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quillwork;
    if (size == 0) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::vector<std::string> whole = keys_in_pieces(bytes, {});
    fuzz::require(whole.size() <= bytes.size());
    for (const std::string& key : whole) fuzz::require(key.size() == 1 || (key.size() == 2 && key[0] == '\0'));
    fuzz::require(keys_in_pieces(bytes, {1}) == whole);
    const std::vector<std::size_t> pieces = {1u + (data[0] & 7u), 1u + (data[0] >> 3 & 3u), 1u + (data[0] >> 5)};
    fuzz::require(keys_in_pieces(bytes, pieces) == whole);
    return 0;
}
