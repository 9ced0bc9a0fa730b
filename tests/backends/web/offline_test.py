#!/usr/bin/python3
"""The site without a network, in headless Chromium: after one visit of the index, with the
browser's network emulation offline and the server gone, every page of the site opens, its
program starts and draws, and tilepad saves to the browser's storage; a new build of the site
(another version of its service worker) replaces the cached files and the old cache; the
browser finds the site installable as an app.

Usage: offline_test.py SITE_DIRECTORY
Exit status 77 (a skip) when Chromium, ChromeDriver or Selenium is not installed."""
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
sys.path.insert(0, HERE)

import web_test  # noqa: E402 (first: a skip without Selenium)
import browser  # noqa: E402
from scripted_machine import tokens  # noqa: E402

(SITE,) = web_test.folders(1)


def program_pages(site):
    return sorted(name for name in os.listdir(site) if name.endswith(".html") and name != "index.html")


def cached_files(worker):
    with open(worker, encoding="utf-8") as text:
        return re.search(r"^const files = \[(.*)\];$", text.read(), re.M).group(1).replace("'", "").split(", ")


class OfflineTest(unittest.TestCase):
    def setUp(self):
        # A copy of the site of its own, which a test may change and whose server it may stop.
        self.folder = tempfile.mkdtemp(prefix="quillwork-site-")
        self.addCleanup(shutil.rmtree, self.folder, ignore_errors=True)  # a set-up that fails leaves none
        self.copy = os.path.join(self.folder, "site")
        shutil.copytree(SITE, self.copy)
        self.site = browser.Site(self.copy)
        self.browser = browser.Browser(self.site)
        self.serving = True

    def tearDown(self):
        self.browser.quit()
        if self.serving:
            self.site.stop()

    def visit_until_cached(self):
        """The index once, until its service worker holds the site and controls the page."""
        self.browser.driver.get(self.site.url + "index.html")
        self.browser.wait_until(lambda: self.browser.script("return navigator.serviceWorker.controller !== null"),
                                "the service worker to take the page")

    def caches(self):
        """The names of the caches of the site's origin."""
        return self.browser.driver.execute_async_script("caches.keys().then(arguments[0])")

    def cut_the_network(self):
        self.browser.driver.execute_cdp_cmd("Network.enable", {})
        self.browser.driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
            "offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        self.site.stop()
        self.serving = False

    def test_every_page_starts_and_tilepad_saves_with_no_network(self):
        self.visit_until_cached()
        self.cut_the_network()
        for page in ["index.html"] + program_pages(self.copy):
            with self.subTest(page=page):
                if page == "index.html":
                    self.browser.driver.get(self.site.url)  # the site's folder is its index
                    self.assertEqual(self.browser.script("return document.body.className"), "index")
                    continue
                self.browser.open(page, "?QUILLWORK_SPEED=1")  # a page's address with its settings
                self.browser.wait_until(lambda: self.browser.script("return Module.page.frames > 0"),
                                        "the first picture of " + page)
        self.browser.open("tilepad.html")
        script = "{right}{space}{right}soffline{enter}"
        self.browser.type(tokens(script))
        self.browser.wait_until(lambda: self.browser.script("return Module.storage.stored.has('offline')"),
                                "the picture saved offline in the storage")
        self.browser.driver.refresh()
        self.browser.open("tileview.html")
        self.assertIn("offline", [f["name"] for f in self.browser.script("return Module.storage.list()")])
        self.assertEqual(self.browser.console_errors(), [])

    def test_a_new_build_replaces_the_cache(self):
        self.visit_until_cached()
        old_caches = self.caches()
        self.assertEqual(len(old_caches), 1)

        # The next build: a changed style sheet, and the service worker written for it.
        with open(os.path.join(self.copy, "site.css"), "a", encoding="utf-8") as style:
            style.write("body { --next-build: 1; }\n")
        worker = os.path.join(self.copy, "service-worker.js")
        subprocess.run(["cmake", "-DSITE=" + self.copy, "-DTEMPLATE=" + os.path.join(SOURCE, "web", "service-worker.js"),
                        "-DOUT=" + worker, "-DFILES=" + ",".join(cached_files(worker)),
                        "-P", os.path.join(SOURCE, "web", "make_service_worker.cmake")], check=True)

        self.browser.driver.get(self.site.url + "index.html")  # the visit that finds the new worker
        self.browser.wait_until(lambda: (lambda now: len(now) == 1 and now != old_caches)(self.caches()),
                                "the new cache in place of the old")
        self.browser.wait_until(lambda: self.browser.driver.execute_async_script(
            "navigator.serviceWorker.ready.then(r => arguments[0](r.active.state === 'activated'))"), "the new worker to take over")
        self.cut_the_network()
        self.visit_until_cached()
        served = self.browser.driver.execute_async_script(
            "fetch('site.css').then(response => response.text()).then(arguments[0])")
        self.assertIn("--next-build", served)

    def test_the_site_is_installable(self):
        self.visit_until_cached()
        manifest = self.browser.driver.execute_cdp_cmd("Page.getAppManifest", {})
        self.assertEqual(manifest["url"], self.site.url + "manifest.webmanifest")
        self.assertEqual(manifest["errors"], [])
        self.assertEqual(self.browser.driver.execute_cdp_cmd("Page.getInstallabilityErrors", {})["installabilityErrors"], [])
        facts = json.loads(manifest["data"])
        self.assertEqual(facts["display"], "standalone")
        for icon in facts["icons"]:
            with open(os.path.join(self.copy, icon["src"]), "rb") as picture:
                header = picture.read(24)
            self.assertEqual(header[:8], b"\x89PNG\r\n\x1a\n", icon["src"])
            self.assertEqual("%dx%d" % struct.unpack(">II", header[16:24]), icon["sizes"], icon["src"])


if __name__ == "__main__":
    web_test.run(SITE)
