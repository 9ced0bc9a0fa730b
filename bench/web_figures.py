#!/usr/bin/python3
"""The site's weight, what an animation costs, and how soon its pages show their first picture,
in headless Chromium, from the site as tools/web_serve.py serves it (gzip, application/wasm,
revalidated caching). Prints JSON rows for compare.py:

- the CPU share of the whole browser (every process) of the animating whirl640 page, side by
  side with a bare canvas page of the same size that puts one ImageData on its canvas each
  animation frame (the least a page that shows a moving picture costs the browser), in
  interleaved rounds, and the ratio of the two in each round;
- for each program page, over a slow link (the browser's network emulation: 1.6 Mbit/s each
  way, 150 ms latency): the bytes sent before its first picture on a first visit (a fresh
  profile, nothing cached), the time from the start of the navigation to the first picture on
  the canvas, and then, in the same browser once the service worker holds the site, the time
  of a second page.

    bench/web_figures.py SITE_FOLDER
"""
import json
import os
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "backends", "web"))
sys.path.insert(0, os.path.join(HERE, "..", "tools"))

LINK = {"offline": False, "latency": 150, "downloadThroughput": 1.6e6 / 8, "uploadThroughput": 1.6e6 / 8}
ROUNDS = 5
SECONDS = 4  # of each measurement
CANVAS = [902, 677]  # device pixels: the screen of a 1400x1000 window of the page as it was laid out

# A page that costs the browser what showing a moving picture must: its canvas of WIDTH x HEIGHT
# device pixels gets one ImageData, one pixel of it changed, each animation frame.
BARE_PAGE = """<!doctype html><meta charset="utf-8"><title>bare canvas</title>
<body style="margin:0"><canvas id="screen"></canvas><script>
const canvas = document.getElementById('screen'), ratio = devicePixelRatio || 1;
canvas.width = %d; canvas.height = %d;
canvas.style.width = canvas.width / ratio + 'px'; canvas.style.height = canvas.height / ratio + 'px';
const context = canvas.getContext('2d', { alpha: false });
const image = new ImageData(canvas.width, canvas.height);
window.frames_drawn = 0;
function frame() {
  image.data[(window.frames_drawn %% image.data.length) & ~3] ^= 0xFF;
  context.putImageData(image, 0, 0);
  ++window.frames_drawn;
  requestAnimationFrame(frame);
}
requestAnimationFrame(frame);
</script>"""

# What a first visit fetched before its first picture: the page and every file that had come
# in full by then, as sent (headers and the compressed body).
BYTES_BEFORE_FIRST_PICTURE = """
const shown = Module.page.firstPicture;
const entries = performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'));
return entries.filter(e => e.responseEnd <= shown).reduce((sum, e) => sum + e.transferSize, 0);"""


def site_files(site):
    for folder, _, names in os.walk(site):
        for name in names:
            yield os.path.join(folder, name)


def first_picture(chromium, page):
    chromium.driver.get(chromium.site.url + page)
    chromium.wait_until(lambda: chromium.script("return window.Module && Module.page.firstPicture"), "the first picture of " + page, 60)
    return chromium.script("return Module.page.firstPicture") / 1000


def cpu_share(chromium, frames):
    """The browser's CPU time a second over SECONDS, and the frames drawn a second."""
    drawn, used, started = chromium.script(frames), chromium.cpu_seconds(), time.monotonic()
    time.sleep(SECONDS)
    seconds = time.monotonic() - started
    return (chromium.cpu_seconds() - used) / seconds, (chromium.script(frames) - drawn) / seconds


def canvas_size(chromium):
    return chromium.script("const c = document.getElementById('screen'); return [c.width, c.height]")


def size_the_window(chromium):
    """The window made the size at which the page's screen is CANVAS device pixels (the page
    gives its screen what room is left beside its other parts); the size it came to."""
    for _ in range(8):
        size = canvas_size(chromium)
        if size == CANVAS:
            break
        window = chromium.driver.get_window_size()
        chromium.driver.set_window_size(window["width"] + CANVAS[0] - size[0], window["height"] + CANVAS[1] - size[1])
        chromium.wait_until(lambda: canvas_size(chromium) != size, "the screen laid out again")
    return canvas_size(chromium)


def animation_rows(browser, server):
    """whirl640 animating against the bare canvas page of its canvas's size, in interleaved rounds."""
    chromium = browser.Browser(server)
    try:
        whirl, bare, ratios = [], [], []
        size = None
        for _ in range(ROUNDS):
            chromium.open("whirl640.html")
            chromium.type(["x"])  # past its title: the lines move
            chromium.wait_until(lambda: chromium.script("return Module.page.frames") > 30, "whirl640 animating")
            size = size_the_window(chromium)
            share, _ = cpu_share(chromium, "return Module.page.frames")
            whirl.append(share)
            chromium.driver.get("data:text/html;charset=utf-8," + BARE_PAGE % tuple(size))
            chromium.wait_until(lambda: chromium.script("return window.frames_drawn") > 30, "the bare page drawing")
            share, _ = cpu_share(chromium, "return window.frames_drawn")
            bare.append(share)
            ratios.append(whirl[-1] / bare[-1])
    finally:
        chromium.quit()
    case = "whirl640 animating, %dx%d device px: CPU of the whole browser, cores, median of %d interleaved rounds" % (size[0], size[1], ROUNDS)
    return [(case, statistics.median(whirl), "a bare canvas page, one ImageData a frame", statistics.median(bare), "ratio <= 1.1"),
            ("whirl640 animating / the bare canvas page, CPU, each round's ratio: median (rounds %s)"
             % " ".join("%.2f" % r for r in ratios), statistics.median(ratios), "<= 1.1")]


def main():
    site = os.path.abspath(sys.argv[1])
    if not os.path.isfile(os.path.join(site, "index.html")):
        raise SystemExit("no site in %s: make web builds it" % site)
    import browser  # Selenium, from tests/backends/web
    import web_serve

    files = list(site_files(site))
    total = sum(os.path.getsize(f) for f in files)
    packed = 0
    for path in files:
        with open(path, "rb") as data:
            raw = data.read()
        packed += len(raw) if path.endswith(".png") else min(len(raw), len(web_serve.packed_form(path, raw)))
    rows = [("the whole site, bytes", total, "< 1.5e6"), ("the whole site as served (tools/web_serve.py), bytes", packed, ""),
            ("the programs' module quillwork.wasm, bytes", os.path.getsize(os.path.join(site, "quillwork.wasm")), "")]

    server = web_serve.serve(site)
    pages = sorted(name for name in os.listdir(site) if name.endswith(".html") and name != "index.html")
    try:
        rows += animation_rows(browser, server)
        for number, page in enumerate(pages):
            chromium = browser.Browser(server)
            try:
                chromium.driver.execute_cdp_cmd("Network.enable", {})
                chromium.driver.execute_cdp_cmd("Network.emulateNetworkConditions", LINK)
                rows.append(("%s first visit, s to the first picture at 1.6 Mbit/s, 150 ms" % page,
                             first_picture(chromium, page), "<= 1.0"))
                rows.append(("%s first visit, bytes sent before the first picture" % page,
                             chromium.script(BYTES_BEFORE_FIRST_PICTURE), "<= 110e3"))
                chromium.wait_until(lambda: chromium.script("return navigator.serviceWorker.controller !== null"),
                                    "the service worker to hold the site", 60)
                second = pages[(number + 1) % len(pages)]
                rows.append(("%s after %s, s to the first picture" % (second, page), first_picture(chromium, second), "<= 0.2"))
            finally:
                chromium.quit()
    finally:
        server.shutdown()
    print(json.dumps({"rows": rows}))


if __name__ == "__main__":
    main()
