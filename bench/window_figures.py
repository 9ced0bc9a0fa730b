#!/usr/bin/python3
"""The window's own figures under Xvfb, as docs/display.md gives them: start-up (start to the
window shown), memory (resident, peak) and threads of an idle program, the share of a core an
idle tilepad and an animating whirl640 take, whirl640's frames a second, and how long each
program lives on after Q or a close of its window. With --load N, N busy loops share the
program's cores (--cores, 2 by default, as on CI), the way a loaded machine is.

    bench/window_figures.py BUILD_DIR [--load N] [--cores C] [--runs R]
"""
import argparse
import ctypes
import os
import signal
import subprocess
import sys
import tempfile
import time

X11 = ctypes.CDLL("libX11.so.6")
X11.XOpenDisplay.restype = ctypes.c_void_p
X11.XOpenDisplay.argtypes = [ctypes.c_char_p]
X11.XDefaultRootWindow.restype = ctypes.c_ulong
X11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
X11.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
                           ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)), ctypes.POINTER(ctypes.c_uint)]
X11.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
X11.XInternAtom.restype = ctypes.c_ulong
X11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
X11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
X11.XFlush.argtypes = [ctypes.c_void_p]
X11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]


class Desktop:
    def __init__(self):
        read, write = os.pipe()
        self.server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
                                       pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        self.name = ":" + os.read(read, 16).decode().strip()
        self.connection = X11.XOpenDisplay(self.name.encode())

    def window(self, title):
        root, parent, count = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_uint()
        children = ctypes.POINTER(ctypes.c_ulong)()
        X11.XSync(self.connection, 0)
        X11.XQueryTree(self.connection, X11.XDefaultRootWindow(self.connection), ctypes.byref(root), ctypes.byref(parent),
                       ctypes.byref(children), ctypes.byref(count))
        for i in range(count.value):
            name = ctypes.c_char_p()
            if X11.XFetchName(self.connection, children[i], ctypes.byref(name)) and \
                    (name.value == title.encode() or name.value.startswith(title.encode() + b":")):
                return children[i]
        return None

    def close(self, window):
        event = ClientMessage(type=33, window=window, format=32,
                              message_type=X11.XInternAtom(self.connection, b"WM_PROTOCOLS", 0))
        event.data[0] = X11.XInternAtom(self.connection, b"WM_DELETE_WINDOW", 0)
        X11.XSendEvent(self.connection, window, 0, 0, ctypes.byref(event))
        X11.XFlush(self.connection)

    def key(self, window, name):
        env = dict(os.environ, DISPLAY=self.name)
        subprocess.run(["xdotool", "windowfocus", "--sync", str(window), "key", name], env=env, capture_output=True, timeout=10)

    def end(self):
        self.server.terminate()
        self.server.wait()


def status_field(pid, name):
    for line in open(f"/proc/{pid}/status"):
        if line.startswith(name + ":"):
            return int(line.split()[1])
    return None


def cpu_seconds(pid):
    fields = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def wait_gone(child, limit=10):
    start = time.monotonic()
    while child.poll() is None and time.monotonic() - start < limit:
        time.sleep(0.001)
    return time.monotonic() - start


class Run:
    """One program in a window of its own: started, looked at, ended."""

    def __init__(self, args, desktop, program, settings=None):
        self.desktop, self.title = desktop, program
        self.directory = tempfile.TemporaryDirectory()
        env = dict(os.environ, DISPLAY=desktop.name, QUILLWORK_DISPLAY="window", SDL_AUDIODRIVER="dummy",
                   XDG_STATE_HOME=self.directory.name, **(settings or {}))
        started = time.monotonic()
        self.child = subprocess.Popen([f"{args.build}/{program}"], cwd=self.directory.name, env=env,
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                      preexec_fn=lambda: os.sched_setaffinity(0, args.cpus))
        self.window = None
        while self.window is None and time.monotonic() - started < 20:
            self.window = desktop.window(self.title)
            time.sleep(0.001)
        self.start_up = time.monotonic() - started

    def end_by(self, way):
        window = self.desktop.window(self.title) or self.window
        if way == "q":
            env = dict(os.environ, DISPLAY=self.desktop.name)
            subprocess.run(["xdotool", "windowfocus", "--sync", str(window)], env=env, capture_output=True, timeout=10)
            asked = time.monotonic()
            subprocess.run(["xdotool", "key", "q"], env=env, capture_output=True, timeout=10)
        else:
            asked = time.monotonic()
            self.desktop.close(window)
        wait_gone(self.child)
        took = time.monotonic() - asked
        if self.child.poll() is None:
            self.child.send_signal(signal.SIGKILL)
            self.child.wait()
            return None
        return took


def median(values):
    values = sorted(v for v in values if v is not None)
    return values[len(values) // 2] if values else None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--load", type=int, default=0)
    parser.add_argument("--cores", type=int, default=2)
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    args.build = os.path.abspath(args.build)
    args.cpus = sorted(os.sched_getaffinity(0))[-args.cores:]
    loops = [subprocess.Popen(["sh", "-c", "while :; do :; done"], preexec_fn=lambda: os.sched_setaffinity(0, args.cpus))
             for _ in range(args.load)]
    desktop = Desktop()
    rows = []
    try:
        for program, start_key, ways in [("tilepad", None, ["q", "close"]), ("tileview", None, ["close"]),
                                         ("whirl320", "x", ["q", "close"]), ("whirl640", "x", ["q", "close"]),
                                         ("credits", None, ["close"])]:
            starts, memory, peak, threads, exits = [], [], [], [], {way: [] for way in ways}
            for way in ways * args.runs:
                run = Run(args, desktop, program)
                starts.append(run.start_up)
                if start_key:
                    desktop.key(run.window, start_key)
                time.sleep(1.5)  # credits has written its banner and waits for a key by then
                memory.append(status_field(run.child.pid, "VmRSS"))
                peak.append(status_field(run.child.pid, "VmHWM"))
                threads.append(status_field(run.child.pid, "Threads"))
                exits[way].append(run.end_by(way))
            rows.append([program, f"{median(starts) * 1000:.0f} ms", f"{median(memory) / 1024:.0f} MB",
                         f"{median(peak) / 1024:.0f} MB", str(median(threads))] +
                        [f"{median(exits[w]) * 1000:.0f} ms" if w in exits and median(exits[w]) is not None else "" for w in ["q", "close"]])

        idle = Run(args, desktop, "tilepad")
        time.sleep(1.5)
        before, started = cpu_seconds(idle.child.pid), time.monotonic()
        time.sleep(5)
        idle_share = (cpu_seconds(idle.child.pid) - before) / (time.monotonic() - started)
        idle.end_by("close")

        with tempfile.TemporaryDirectory() as stats_folder:
            stats = os.path.join(stats_folder, "stats.txt")
            busy = Run(args, desktop, "whirl640", settings={"QUILLWORK_STATS": stats})
            desktop.key(busy.window, "x")
            time.sleep(1)
            before, started = cpu_seconds(busy.child.pid), time.monotonic()
            time.sleep(5)
            busy_share = (cpu_seconds(busy.child.pid) - before) / (time.monotonic() - started)
            busy.end_by("close")
            with open(stats) as lines:
                figures = dict(line.split() for line in lines)
    finally:
        desktop.end()
        for loop in loops:
            loop.kill()
            loop.wait()

    load = f"{args.load} busy loops on {args.cores} cores" if args.load else f"{args.cores} cores, no added load"
    print(f"Under Xvfb (1920×1080), {load}, the median of {args.runs} runs:\n")
    print("| program | start-up | resident | peak | threads | gone after Q | gone after a close |")
    print("|---|---|---|---|---|---|---|")
    for row in rows:
        print("| " + " | ".join(row) + " |")
    print(f"\ntilepad idle: {idle_share * 100:.1f} % of a core; whirl640 animating: {busy_share * 100:.0f} % of a core, "
          f"{float(figures['frames_per_second']):.0f} frames a second over its whole run")


if __name__ == "__main__":
    sys.exit(main())
