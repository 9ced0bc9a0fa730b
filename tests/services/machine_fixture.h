// A fresh scripted machine for each test of the services, made current for the test's body.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string_view>

#include "headless/headless_backend.h"
#include "machine.h"

namespace quillwork::testing {

class MachineTest : public ::testing::Test {
protected:
    MachineTest() { start(""); }

    // A new machine whose keyboard is driven by this key script.
    void start(std::string_view key_script, MachineSettings settings = {});

    Machine& m() { return *machine_; }
    Screen& screen() { return machine_->screen; }

private:
    std::unique_ptr<MachineScope> scope_;
    std::unique_ptr<Machine> machine_;
};

// The number of the service error that `action` raises, or 0 when it raises none.
int error_of(const std::function<void()>& action);

}  // namespace quillwork::testing
