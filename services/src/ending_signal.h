// The signals that end a program from outside it the usual way: SIGINT (Ctrl+C), SIGTERM and
// SIGHUP (its terminal gone). While an EndingSignalWatch lives, each is only noted by its
// handler (and a byte written to a pipe, to wake a wait); the machine sees the note at its next
// pace or keyboard read, ends the run as for any other way of ending (its final dump written,
// the back-end given back: ProgramEnding::signalled) and, once the machine is gone, the signal
// ends the program by its default action, with the status a shell reports as 128 + N. A
// second ending signal before that ends the program at once (for a program stuck where no pace
// comes), after the back-end's async-signal-safe giving back (set_signal_fallback). A signal
// ignored when the watch begins (SIGHUP under nohup) stays ignored.
#pragma once

namespace quillwork {

class EndingSignalWatch {
public:
    EndingSignalWatch();
    ~EndingSignalWatch();  // the handlers the program had before
    EndingSignalWatch(const EndingSignalWatch&) = delete;
    EndingSignalWatch& operator=(const EndingSignalWatch&) = delete;

    // After the watch: the noted signal ends the program by its default action; none noted, nothing.
    static void end_by_noted_signal();
};

}  // namespace quillwork
