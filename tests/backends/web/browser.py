"""Headless Chromium on the built site, for the browser tests: a web server on 127.0.0.1 (a free
port), a fresh browser profile and home, a program page and its state (page_state.py), key
presses from key script tokens, clicks, downloads and the browser's CPU time."""
import os
import shutil
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys  # noqa: F401 (the tests take them from here)

from page_state import PageState, chords
from site_server import QuietHandler, Site  # noqa: F401 (the tests take them from here)

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"


class Browser(PageState):
    """One headless Chromium in a folder of its own, removed when it quits: its profile, a folder
    for its downloads, and a home and a runtime folder for what Chromium and the libraries it
    loads keep beside the profile (crash reports, the sound server's and settings' files)."""

    sounds_without_a_device = True  # headless, WebAudio plays into an output of Chromium's own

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

    def script(self, code, *arguments):
        return self.driver.execute_script(code, *arguments)

    def go(self, url):
        self.driver.get(url)

    def reload(self):
        self.driver.refresh()

    def press(self, *keys):
        """Presses keys (characters, or Selenium's Keys, the WebDriver key codes) where the focus is."""
        ActionChains(self.driver).send_keys(*keys).perform()

    def click(self, selector):
        self.driver.find_element(By.CSS_SELECTOR, selector).click()

    def set_files(self, selector, path):
        """Chooses the file at `path` in the file input."""
        self.driver.find_element(By.CSS_SELECTOR, selector).send_keys(path)

    def type(self, keys):
        """Presses the keys of key script tokens on the canvas, one action each."""
        canvas = self.driver.find_element(By.ID, "screen")
        actions = ActionChains(self.driver)
        for chord in chords(keys):
            for modifier in chord[:-1]:
                actions.key_down(modifier)
            actions.send_keys(chord[-1])
            for modifier in reversed(chord[:-1]):
                actions.key_up(modifier)
        if keys:
            actions.perform()
        return canvas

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
