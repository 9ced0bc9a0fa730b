#!/usr/bin/python3
"""The interactive cost of the window back-end under Xvfb: the share of one core that an idle
tilepad and an animating whirl640 take, read from /proc/PID/stat over 5 s, and the frames a
second that whirl640 presents while it animates. The back-end writes its frame count to
QUILLWORK_STATS at exit; a second, shorter run of the same start takes out the frames of the
title and of the seconds around the measurement. Prints JSON rows for compare.py.

    bench/interactive.py BUILD_DIR
"""
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SECONDS = 5


def start_display():
    for number in range(90, 140):
        if os.path.exists(f"/tmp/.X{number}-lock"):
            continue
        server = subprocess.Popen(["Xvfb", f":{number}", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(50):
            if os.path.exists(f"/tmp/.X11-unix/X{number}"):
                return server, f":{number}"
            time.sleep(0.1)
        server.kill()
    raise SystemExit("Xvfb could not start")


def cpu_seconds(pid):
    fields = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")  # utime + stime


def key(display, name, window_name):
    env = dict(os.environ, DISPLAY=display)
    found = subprocess.run(["xdotool", "search", "--sync", "--name", window_name], env=env,
                           capture_output=True, text=True, timeout=10).stdout.split()
    if found:
        subprocess.run(["xdotool", "windowactivate", "--sync", found[0]], env=env, capture_output=True, timeout=10)
        subprocess.run(["xdotool", "key", "--window", found[0], name], env=env, capture_output=True, timeout=10)


def measure(build, display, program, start_key, stats_path, seconds=SECONDS):
    with tempfile.TemporaryDirectory() as run_directory:
        env = dict(os.environ, DISPLAY=display, QUILLWORK_DISPLAY="window", SDL_AUDIODRIVER="dummy",
                   QUILLWORK_STATS=stats_path, XDG_STATE_HOME=run_directory)  # the window's default size
        child = subprocess.Popen([f"{build}/{program}"], cwd=run_directory, env=env,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1.5)
        if start_key:
            key(display, start_key, program)
            time.sleep(0.5)
        before, started = cpu_seconds(child.pid), time.monotonic()
        time.sleep(seconds)
        share = (cpu_seconds(child.pid) - before) / (time.monotonic() - started)
        key(display, "q", program)
        try:
            child.wait(timeout=5)
        except subprocess.TimeoutExpired:
            child.send_signal(signal.SIGTERM)
            child.wait(timeout=5)
    return share


def read_stats(stats_path):
    """The back-end's figures: frames, seconds, frames_per_second."""
    figures = {}
    try:
        for line in open(stats_path):
            name, value = line.split()
            figures[name] = float(value)
    except (OSError, ValueError):
        pass
    return figures


def main():
    build = os.path.abspath(sys.argv[1])
    if shutil.which("Xvfb") is None or shutil.which("xdotool") is None:
        raise SystemExit("Xvfb or xdotool is missing")
    server, display = start_display()
    try:
        with tempfile.TemporaryDirectory() as stats:
            idle = measure(build, display, "tilepad", None, f"{stats}/tilepad.txt")
            animating = measure(build, display, "whirl640", "x", f"{stats}/long.txt")
            measure(build, display, "whirl640", "x", f"{stats}/short.txt", seconds=0)
            long_run, short_run = read_stats(f"{stats}/long.txt"), read_stats(f"{stats}/short.txt")
            fps = None
            if "frames" in long_run and "frames" in short_run:
                fps = (long_run["frames"] - short_run["frames"]) / (long_run["seconds"] - short_run["seconds"])
    finally:
        server.terminate()
        server.wait()
    print(json.dumps({"rows": [
        ["tilepad idle in a window, share of a core", idle, "< 0.02"],
        ["whirl640 animating in a window, share of a core", animating, "< 0.25"],
        ["whirl640 frames presented a second", fps, ">= 59"],
    ]}))


if __name__ == "__main__":
    main()
