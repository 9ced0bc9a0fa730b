"""Headless Chromium on the built site, for the browser tests: a web server on 127.0.0.1 (a free
port), a fresh browser profile and home, a program page and its state (canvas, key script,
tones), key presses from key script tokens, downloads and the browser's CPU time."""
import base64
import functools
import http.server
import os
import shutil
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"

NAMED_KEYS = {
    "{enter}": Keys.ENTER, "{tab}": Keys.TAB, "{bs}": Keys.BACKSPACE, "{esc}": Keys.ESCAPE, "{space}": " ",
    "{up}": Keys.ARROW_UP, "{down}": Keys.ARROW_DOWN, "{left}": Keys.ARROW_LEFT, "{right}": Keys.ARROW_RIGHT,
    "{home}": Keys.HOME, "{end}": Keys.END, "{pgup}": Keys.PAGE_UP, "{pgdn}": Keys.PAGE_DOWN,
    "{ins}": Keys.INSERT, "{del}": Keys.DELETE, "{lbrace}": "{",
    **{"{f%d}" % n: getattr(Keys, "F%d" % n) for n in range(1, 13)},  # F11, F12: the page's and the browser's
}


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *arguments):
        pass


class Site:
    """The site's folder served on 127.0.0.1 at a free port, until stop()."""

    def __init__(self, folder):
        handler = functools.partial(QuietHandler, directory=folder)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = "http://127.0.0.1:%d/" % self.server.server_address[1]
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def stop(self):
        self.server.shutdown()
        self.server.server_close()


class Browser:
    """One headless Chromium in a folder of its own, removed when it quits: its profile, a folder
    for its downloads, and a home and a runtime folder for what Chromium and the libraries it
    loads keep beside the profile (crash reports, the sound server's and settings' files)."""

    def __init__(self, site):
        self.site = site
        self.folder = tempfile.mkdtemp(prefix="quillwork-chromium-")
        self.profile, self.downloads, home, runtime = (os.path.join(self.folder, name)
                                                       for name in ("profile", "downloads", "home", "runtime"))
        for folder in (self.profile, self.downloads, home, runtime):
            os.mkdir(folder, 0o700)
        environment = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                           XDG_CACHE_HOME=os.path.join(home, ".cache"), XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                           XDG_STATE_HOME=os.path.join(home, ".local", "state"), XDG_RUNTIME_DIR=runtime)
        options = Options()
        options.binary_location = CHROMIUM
        for argument in ["--headless", "--disable-gpu", "--disable-background-networking", "--disable-component-update",
                         "--disable-sync", "--no-first-run", "--user-data-dir=" + self.profile, "--window-size=1400,1000"]:
            options.add_argument(argument)
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            options.add_argument("--no-sandbox")  # Chromium refuses to start as root without it
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        self.service = Service(CHROMEDRIVER, env=environment)
        try:
            self.driver = webdriver.Chrome(service=self.service, options=options)
        except BaseException:
            shutil.rmtree(self.folder, ignore_errors=True)
            raise
        self.driver.execute_cdp_cmd("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": self.downloads})

    def quit(self):
        self.driver.quit()
        shutil.rmtree(self.folder, ignore_errors=True)

    def open(self, page, query=""):
        self.driver.get(self.site.url + page + query)
        self.wait_until(lambda: self.script("return !!(window.Module && Module.calledRun)"), "the program to start")

    def script(self, code, *arguments):
        return self.driver.execute_script(code, *arguments)

    def wait_until(self, condition, what, timeout=60):
        """Checks `condition` until it gives something true, which it returns; a test that fails
        after `timeout` seconds: far longer than a state takes to come on a loaded machine."""
        give_up = time.monotonic() + timeout
        while True:
            value = condition()
            if value:
                return value
            if time.monotonic() > give_up:
                raise AssertionError("waited %d s for %s" % (timeout, what))
            time.sleep(0.05)

    def clear_storage(self):
        """Empties the storage of the site's origin: every database (a page of the site must be open)."""
        self.driver.execute_async_script(
            "const done = arguments[0];"
            "const deleted = d => new Promise(gone => { const request = indexedDB.deleteDatabase(d.name);"
            "  request.onsuccess = request.onerror = request.onblocked = () => gone(); });"
            "indexedDB.databases().then(all => Promise.all(all.map(deleted))).then(() => done());")

    def type(self, keys):
        """Presses the keys of key script tokens on the canvas, one action each."""
        canvas = self.driver.find_element(By.ID, "screen")
        actions = ActionChains(self.driver)
        for token in keys:
            if token.startswith("{code "):  # Ctrl+letter
                letter = chr(ord("a") + int(token[6:-1]) - 1)
                actions.key_down(Keys.CONTROL).send_keys(letter).key_up(Keys.CONTROL)
            else:
                actions.send_keys(NAMED_KEYS.get(token, token))
        if keys:
            actions.perform()
        return canvas

    def key_script(self):
        return self.script("return Module.page.keyScript")

    def tones(self):
        """The tones the page played, as (Hz, clock ticks of 1/18.2 s)."""
        return [(f, round(seconds * 18.2)) for f, seconds in self.script("return Module.page.tones")]

    def ended(self):
        return self.script("return Module.page.ended")

    def canvas(self):
        """(width, height, rows of RGB bytes) of the screen as the machine presented it, one pixel a
        screen pixel (the page's plane, before its scaling onto the visible canvas), read with getImageData."""
        width, height, data = self.script(
            "const c = Module.page.plane; const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;"
            "let s = ''; for (let i = 0; i < d.length; i += 8192) s += String.fromCharCode.apply(null, d.subarray(i, i + 8192));"
            "return [c.width, c.height, btoa(s)];")
        rgba = base64.b64decode(data)
        rgb = bytearray(width * height * 3)
        for channel in range(3):
            rgb[channel::3] = rgba[channel::4]
        return width, height, [bytes(rgb[y * width * 3:(y + 1) * width * 3]) for y in range(height)]

    def console_errors(self):
        return [entry for entry in self.driver.get_log("browser") if entry["level"] == "SEVERE"]

    def downloaded(self, name):
        path = os.path.join(self.downloads, name)
        self.wait_until(lambda: os.path.exists(path) and not os.path.exists(path + ".crdownload"), "the download of " + name)
        with open(path, "rb") as data:
            return data.read()

    def cpu_seconds(self):
        """CPU time used so far by every process of this browser (the driver's descendants)."""
        children = {}
        for entry in os.listdir("/proc"):
            if entry.isdigit():
                try:
                    with open("/proc/%s/stat" % entry) as stat:
                        fields = stat.read().rsplit(")", 1)[1].split()
                    children.setdefault(int(fields[1]), []).append((int(entry), int(fields[11]) + int(fields[12])))
                except OSError:
                    pass
        ticks, waiting = 0, [self.service.process.pid]
        while waiting:
            for pid, used in children.get(waiting.pop(), []):
                ticks += used
                waiting.append(pid)
        return ticks / os.sysconf("SC_CLK_TCK")
