// The null back-end: a display that shows nothing, sounds nothing and has no keyboard. It is
// the starting point of a new back-end (docs/architecture.md, "a back-end"), and the display of
// the offscreen machine that tools draw on (quillwork/offscreen.h). It is in no table of
// back-ends: no setting chooses it.
#pragma once

#include <memory>

#include "backend.h"

namespace quillwork {

// The null back-end for a machine whose screen is `screen`. It keeps no time of its own, so a
// run on it takes no real time, and a program that wants a key finds none and ends at once,
// as a scripted one whose script ran out (status 2).
std::unique_ptr<Backend> make_null_backend(const Screen& screen, const DisplaySettings& settings);

}  // namespace quillwork
