// What a pointer did, as every back-end that has one reports it: the button or the finger went
// down, moved while down, or came up.
#pragma once

namespace quillwork {

enum class PointerChange { press, drag, release };

}  // namespace quillwork
