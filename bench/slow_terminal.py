#!/usr/bin/python3
"""The terminal back-end on a slow link: whirl320 animating over sixel on a pseudo-terminal whose
reader takes 125 000 bytes a second (an SSH link of 1 Mbit/s), for 5 s; then q. Measures the
bytes a second the program got through (at most the link's), the frames a second it presented
(QUILLWORK_STATS), and the time from typing q to the program's end, q typed just after a resize
has made the program paint the whole picture again (a frame of some 100 kB, seconds on the
link). Prints JSON for compare.py.

    bench/slow_terminal.py BUILD_DIR
"""
import fcntl
import json
import os
import pty
import struct
import subprocess
import sys
import tempfile
import termios
import time

LINK = 125_000  # bytes a second
SECONDS = 5
COLUMNS, ROWS, CELL_WIDTH, CELL_HEIGHT = 100, 30, 8, 16


class Link:
    """A reader of the program's output at LINK bytes a second, saving up at most BURST."""
    BURST = 4096

    def __init__(self, master):
        self.master, self.allowance, self.last = master, 0.0, time.monotonic()

    def read_until(self, until):
        """Reads until `until()` or the program's end; the bytes read."""
        got = 0
        while not until():
            now = time.monotonic()
            self.allowance = min(self.BURST, self.allowance + (now - self.last) * LINK)
            self.last = now
            if self.allowance >= 1:
                try:
                    data = os.read(self.master, int(self.allowance))
                except BlockingIOError:
                    data = b""
                except OSError:  # the program ended: the terminal is gone
                    return got
                got += len(data)
                self.allowance -= len(data)
            time.sleep(0.002)
        return got


def take_terminal():
    """In the child: a session of its own whose controlling terminal is the pty (for SIGWINCH)."""
    os.setsid()
    fcntl.ioctl(0, termios.TIOCSCTTY, 0)


def main():
    build = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory() as directory:
        stats = os.path.join(directory, "stats.txt")
        master, slave = pty.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, COLUMNS * CELL_WIDTH, ROWS * CELL_HEIGHT))
        env = {k: v for k, v in os.environ.items() if not k.startswith("QUILLWORK_")}
        env.update(TERM="xterm", QUILLWORK_DISPLAY="terminal", QUILLWORK_TERMINAL_GRAPHICS="sixel",
                   QUILLWORK_STATS=stats, SDL_AUDIODRIVER="dummy")
        env.pop("DISPLAY", None)
        child = subprocess.Popen([f"{build}/whirl320"], stdin=slave, stdout=slave, stderr=slave, cwd=directory, env=env,
                                 preexec_fn=take_terminal)
        os.close(slave)
        os.set_blocking(master, False)
        start = time.monotonic()
        link = Link(master)
        link.read_until(lambda: time.monotonic() - start > 1.0)
        os.write(master, b"x")  # the title's key: the animation starts
        link.read_until(lambda: time.monotonic() - start > 1.5)
        measured_from = time.monotonic()
        got = link.read_until(lambda: time.monotonic() - measured_from > SECONDS)
        rate = got / (time.monotonic() - measured_from)
        fcntl.ioctl(master, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS + 1, (COLUMNS + 1) * CELL_WIDTH, ROWS * CELL_HEIGHT))
        resized_at = time.monotonic()
        link.read_until(lambda: time.monotonic() - resized_at > 0.2)
        os.write(master, b"q")
        typed_at = time.monotonic()
        link.read_until(lambda: child.poll() is not None or time.monotonic() - typed_at > 20)
        ended = time.monotonic() - typed_at if child.poll() is not None else None
        if child.poll() is None:
            child.kill()
        child.wait()
        figures = {}
        try:
            for line in open(stats):
                name, value = line.split()
                figures[name] = value
        except (OSError, ValueError):
            pass
        frames_per_second = float(figures["frames_per_second"]) if "frames_per_second" in figures else None
    print(json.dumps({"link": LINK, "rows": [
        ["whirl320 over sixel at 125 kB/s, bytes/s", rate, "the link", LINK, "ratio <= 1.05"],
        ["whirl320 over sixel at 125 kB/s, frames presented/s", frames_per_second, "", None, ">= 5"],
        ["whirl320 over sixel at 125 kB/s, q to its end, s", ended, "", None, "< 0.2"],
    ]}))


if __name__ == "__main__":
    main()
