// A scripted machine with no pacing for the benchmarks, made current while it lives.
#pragma once

#include <memory>

#include "headless/headless_backend.h"
#include "machine.h"

namespace quillwork::bench {

class BenchMachine {
public:
    explicit BenchMachine(int mode);
    Screen& screen() { return machine_.screen; }

private:
    Machine machine_;
    MachineScope scope_;
};

}  // namespace quillwork::bench
