#!/usr/bin/python3
"""make bench: runs Quillwork's benchmarks and their peers in one run and prints one table of
each case, Quillwork's figure, the peer's figure, the ratio and the target.

    bench/compare.py BUILD_DIR [--site SITE_FOLDER] [--markdown FILE]   (--site: the built site's figures too)
"""
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


REPETITIONS = 5


def google_benchmarks(build):
    """Each case's median over REPETITIONS runs, the runs of all cases interleaved at random, so
    that the two sides of a row meet the same mix of the machine's load."""
    out = subprocess.run([f"{build}/bench/quillwork_bench", "--benchmark_format=json", "--benchmark_min_time=0.4",
                          f"--benchmark_repetitions={REPETITIONS}", "--benchmark_enable_random_interleaving=true",
                          "--benchmark_report_aggregates_only=true"],
                         check=True, capture_output=True, text=True).stdout
    found = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") != "median":
            continue
        name = b["run_name"]
        # Per-slope rows keep their class ("BM_draw_line_sloped/x-major 0.3"); others lose
        # their arguments ("BM_whirl640_headless/2000000/..." is BM_whirl640_headless).
        found[name if "_sloped/" in name else name.split("/")[0]] = b
    return found


def peer_figures(build, fixtures):
    subprocess.run([f"{build}/bench/quillwork_bench", "--write-fixtures", fixtures], check=True, capture_output=True)
    out = subprocess.run(["/usr/bin/python3", f"{HERE}/pillow_peer.py", fixtures],
                         check=True, capture_output=True, text=True).stdout
    return json.loads(out)


def interactive_figures(build):
    out = subprocess.run(["/usr/bin/python3", f"{HERE}/interactive.py", build],
                         capture_output=True, text=True)
    if out.returncode != 0:
        return {"error": out.stderr.strip().splitlines()[-1] if out.stderr.strip() else "failed"}
    return json.loads(out.stdout)


def web_figures(site):
    if not site:
        return {}
    out = subprocess.run(["/usr/bin/python3", f"{HERE}/web_figures.py", site], capture_output=True, text=True)
    if out.returncode != 0:
        return {"error": out.stderr.strip().splitlines()[-1] if out.stderr.strip() else "failed"}
    return json.loads(out.stdout)


SLOPE_CLASSES = ["x-major 0.05", "x-major 0.3", "x-major 0.7", "y-major 1/0.05", "y-major 1/0.3", "y-major 1/0.7"]


def slow_terminal_figures(build):
    out = subprocess.run(["/usr/bin/python3", f"{HERE}/slow_terminal.py", build], capture_output=True, text=True)
    if out.returncode != 0:
        return {"error": out.stderr.strip().splitlines()[-1] if out.stderr.strip() else "failed"}
    return json.loads(out.stdout)


def rows(ours, peers, interactive, web, slow_terminal):
    def rate(name, counter):
        return ours[name][counter] if name in ours and counter in ours[name] else None

    def per_pixel(pixels_per_second):
        return 1e9 / pixels_per_second if pixels_per_second else None

    lines, sdl = rate("BM_draw_line", "lines_per_second"), rate("BM_sdl_software_draw_line", "lines_per_second")
    pixels = rate("BM_draw_line", "pixels_per_second")
    memset_pixels = rate("BM_memset_line_pixels", "pixels_per_second")
    full, memset_screen = rate("BM_fill_area_full_screen", "fills_per_second"), rate("BM_memset_screen", "fills_per_second")
    maze = rate("BM_fill_area_maze", "fills_per_second")
    yield ("draw_line, lines/s", lines, "SDL2 software renderer", sdl, "ratio >= 2.5")
    yield ("draw_line, lines/s", lines, "Pillow ImageDraw.line", peers["lines_per_second"], "ratio >= 10")
    yield ("draw_line, ns a drawn pixel", per_pixel(pixels), "memset of as many bytes", per_pixel(memset_pixels), "<= 0.8")
    for slope in SLOPE_CLASSES:
        yield (f"draw_line {slope}, pixels/s", rate(f"BM_draw_line_sloped/{slope}", "pixels_per_second"),
               "SDL2 software renderer", rate(f"BM_sdl_draw_line_sloped/{slope}", "pixels_per_second"), "ratio >= 1")
    yield ("fill_area full 320x200, fills/s", full, "memset of the plane", memset_screen, "ratio >= 0.125")
    yield ("fill_area full 320x200, fills/s", full, "Pillow floodfill", peers["full_screen_fills_per_second"], "ratio >= 500")
    yield ("fill_area maze, fills/s", maze, "Pillow floodfill", peers["maze_fills_per_second"], "")
    yield ("write_text 80x25 mode 2, chars/s", rate("BM_write_text_full_screen", "characters_per_second"), "", None, "")
    yield ("whirl640 headless, passes/s", rate("BM_whirl640_headless", "passes_per_second"),
           "SDL2 software renderer, lines/s", sdl, ">= 5e6")
    yield ("tilepad loading a 4128-tile picture, tiles/s", rate("BM_tilepad_load_full_picture", "tiles_per_second"), "", None, "")
    yield ("recording whirl640's frames, frames/s", rate("BM_recording_whirl640_frame", "frames_per_second"),
           "giflib storing each frame whole", rate("BM_giflib_whole_whirl640_frame", "frames_per_second"), "")
    yield ("recording whirl640's frames at scale 2, frames/s", rate("BM_recording_whirl640_frame_at_scale_2", "frames_per_second"), "", None, "")
    for name, figure, target in interactive.get("rows", []):
        yield (name, figure, "", None, target)
    if "error" in interactive:
        yield ("interactive under Xvfb: " + interactive["error"], None, "", None, "")
    for row in web.get("rows", []):  # (case, figure, target), or side by side: (case, figure, peer, peer's figure, target)
        yield row if len(row) == 5 else (row[0], row[1], "", None, row[2])
    if "error" in web:
        yield ("the site in headless Chromium: " + web["error"], None, "", None, "")
    for name, figure, peer, theirs, target in slow_terminal.get("rows", []):
        yield (name, figure, peer, theirs, target)
    if "error" in slow_terminal:
        yield ("the terminal on a slow link: " + slow_terminal["error"], None, "", None, "")


def met(target, mine, ratio):
    """Whether a target such as "ratio >= 2", ">= 1e9", "<= 0.8" or "< 0.02" holds; "" for none."""
    words = target.split()
    if not words:
        return ""
    value = ratio if words[0] == "ratio" else mine
    if words[0] == "ratio":
        words = words[1:]
    if value is None:
        return "not measured"
    operator, bound = words[0], float(words[1])
    holds = {">=": value >= bound, "<=": value <= bound, "<": value < bound}[operator]
    return "yes" if holds else "no"


def number(value):
    if value is None:
        return "-"
    if value < 1:
        return f"{value:.3g}"
    if value >= 1e9:
        return f"{value / 1e9:.3g}G"
    if value >= 1e6:
        return f"{value / 1e6:.3g}M"
    if value >= 1e3:
        return f"{value / 1e3:.3g}k"
    return f"{value:.3g}"


def main():
    build = os.path.abspath(sys.argv[1])
    markdown = sys.argv[sys.argv.index("--markdown") + 1] if "--markdown" in sys.argv else None
    load_before = os.getloadavg()
    with tempfile.TemporaryDirectory() as fixtures:
        peers = peer_figures(build, fixtures)
        ours = google_benchmarks(build)
    interactive = interactive_figures(build)
    web = web_figures(os.path.abspath(sys.argv[sys.argv.index("--site") + 1]) if "--site" in sys.argv else None)
    slow_terminal = slow_terminal_figures(build)
    load_after = os.getloadavg()
    table = [("case", "Quillwork", "peer", "peer's figure", "ratio", "target", "met")]
    for case, mine, peer, theirs, target in rows(ours, peers, interactive, web, slow_terminal):
        ratio = mine / theirs if mine and theirs else None
        table.append((case, number(mine), peer, number(theirs), f"{ratio:.3g}" if ratio else "-", target,
                      met(target, mine, ratio)))
    widths = [max(len(row[i]) for row in table) for i in range(len(table[0]))]
    # Others' work on the machine slows both sides of a row alike, but not always evenly.
    load = (f"Load average (1, 5, 15 min) on {os.cpu_count()} cores: {' '.join(f'{x:.1f}' for x in load_before)} "
            f"at the start, {' '.join(f'{x:.1f}' for x in load_after)} at the end.")
    for row in table:
        print("  ".join(cell.ljust(width) for cell, width in zip(row, widths)))
    print(load)
    if markdown:
        with open(markdown, "w") as out:
            out.write("| " + " | ".join(table[0]) + " |\n|" + "---|" * len(table[0]) + "\n")
            for row in table[1:]:
                out.write("| " + " | ".join(row) + " |\n")
            out.write("\n" + load + "\n")


if __name__ == "__main__":
    main()
