// Polling the key buffer: one key text per call, empty at once when nothing is waiting.
#include "quillwork/keyboard.h"

#include "machine.h"

namespace quillwork {

std::string read_key() { return machine().poll_key(); }

std::string extended_key(int scan_code) {
    return std::string(1, '\0') + static_cast<char>(scan_code);
}

}  // namespace quillwork
