#!/usr/bin/python3
"""The Pillow side of the benchmarks: the same lines and the same fills as Quillwork's, timed
here and printed as JSON. Reads lines.txt and maze.pgm from the fixture directory."""
import json
import statistics
import sys
import time

from PIL import Image, ImageDraw


def median_rate(work, units, repeats):
    """The median of `repeats` timed runs of `work`, as units per second (the statistic
    compare.py takes of Quillwork's side too)."""
    times = []
    for _ in range(repeats):
        start = time.perf_counter()
        work()
        times.append(time.perf_counter() - start)
    return units / statistics.median(times)


def main(fixtures):
    lines = [tuple(map(int, row.split())) for row in open(f"{fixtures}/lines.txt")]
    plane = Image.new("P", (640, 200), 0)
    pen = ImageDraw.Draw(plane)

    def draw_lines():
        for x1, y1, x2, y2 in lines:
            pen.line((x1, y1, x2, y2), fill=1)

    maze = Image.open(f"{fixtures}/maze.pgm").convert("L")
    blank = Image.new("L", (320, 200), 0)

    def fills(image, start, count):
        # Colours 1 and 2 by turns, so every fill repaints the whole region.
        def run():
            for turn in range(count):
                ImageDraw.floodfill(image, start, 1 + turn % 2, border=3)
        return run

    print(json.dumps({
        "lines_per_second": median_rate(draw_lines, len(lines), 5),
        "full_screen_fills_per_second": median_rate(fills(blank, (160, 100), 4), 4, 5),
        "maze_fills_per_second": median_rate(fills(maze, (1, 1), 4), 4, 5),
    }))


if __name__ == "__main__":
    main(sys.argv[1])
