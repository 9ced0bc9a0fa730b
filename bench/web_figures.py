#!/usr/bin/python3
"""The site's weight and how soon its pages show their first picture, in headless Chromium over
a slow link (the browser's network emulation: 1.6 Mbit/s each way, 150 ms latency), from the
site as tools/web_serve.py serves it (gzip, application/wasm, revalidated caching). For each
program page: a first visit with a fresh profile (nothing cached), and then, in the same
browser once the service worker holds the site, a second page. The time is from the start of
the navigation to the first picture on the canvas. Prints JSON rows for compare.py.

    bench/web_figures.py SITE_FOLDER
"""
import gzip
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "backends", "web"))
sys.path.insert(0, os.path.join(HERE, "..", "tools"))

LINK = {"offline": False, "latency": 150, "downloadThroughput": 1.6e6 / 8, "uploadThroughput": 1.6e6 / 8}


def site_files(site):
    for folder, _, names in os.walk(site):
        for name in names:
            yield os.path.join(folder, name)


def first_picture(chromium, page):
    chromium.driver.get(chromium.site.url + page)
    chromium.wait_until(lambda: chromium.script("return window.Module && Module.page.firstPicture"), "the first picture of " + page, 60)
    return chromium.script("return Module.page.firstPicture") / 1000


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
        packed += len(raw) if path.endswith(".png") else min(len(raw), len(gzip.compress(raw, 9)))
    rows = [("the whole site, bytes", total, "< 1.5e6"), ("the whole site as served (gzip -9), bytes", packed, ""),
            ("the programs' module quillwork.wasm, bytes", os.path.getsize(os.path.join(site, "quillwork.wasm")), "")]

    server = web_serve.serve(site)
    pages = sorted(name for name in os.listdir(site) if name.endswith(".html") and name != "index.html")
    try:
        for number, page in enumerate(pages):
            chromium = browser.Browser(server)
            try:
                chromium.driver.execute_cdp_cmd("Network.enable", {})
                chromium.driver.execute_cdp_cmd("Network.emulateNetworkConditions", LINK)
                rows.append(("%s first visit, s to the first picture at 1.6 Mbit/s, 150 ms" % page,
                             first_picture(chromium, page), "<= 1.5"))
                chromium.wait_until(lambda: chromium.script("return navigator.serviceWorker.controller !== null"),
                                    "the service worker to hold the site", 60)
                second = pages[(number + 1) % len(pages)]
                rows.append(("%s after %s, s to the first picture" % (second, page), first_picture(chromium, second), "<= 0.3"))
            finally:
                chromium.quit()
    finally:
        server.shutdown()
    print(json.dumps({"rows": rows}))


if __name__ == "__main__":
    main()
