// Fuzzes the picture viewer over any file: tileview's own run_viewer on a fresh machine, with
// the file's name typed at its prompt and one key for its closing wait. The viewer ends
// normally, or with error 62 (the data ended where a field should begin) or 7 (a field past
// 32 767 bytes), and no other error.
// The viewer's source is compiled into this target with its main renamed, since run_viewer
// is private to it.
#include "fuzz_machine.h"
#include "quillwork/files.h"
#include "quillwork/keyboard.h"
#include "quillwork/program.h"
#include "quillwork/screen.h"

#define main tileview_main
#include "viewer.cpp"
#undef main

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quillwork;
    const std::string path = fuzz::file_with(data, size);
    std::vector<ScriptStep> script = fuzz::typed_line(path);
    script.push_back({ScriptStep::Kind::keys, {"x"}, 0, {}});
    fuzz::FuzzMachine fuzz_machine(std::move(script));
    try {
        run_viewer();
        fuzz::require(false);  // run_viewer returns only by ending the program
    } catch (const ProgramEnd& end) {
        fuzz::require(end.status == 0);
    } catch (const FatalError& error) {
        fuzz::require(error.number == 62 || error.number == 7);
    }
    return 0;
}
