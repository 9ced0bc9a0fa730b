"""Headless Firefox ESR on the built site, for the browser tests, driven over WebDriver BiDi
(Firefox's own remote protocol, bidi.py): a fresh profile and home in a folder of its own, a
program page and its state (page_state.py), key presses and clicks as the input of a person,
the page's console errors and its downloads. Nothing else is fetched: no driver program, the
browser is Debian's firefox-esr."""
import os
import re
import shutil
import signal
import subprocess
import tempfile

import bidi
from page_state import PATIENCE, PageState, chords

FIREFOX = "/usr/bin/firefox-esr"

LISTENING = re.compile(r"WebDriver BiDi listening on (ws://\S+)")


class BrowserFailed(Exception):
    """Firefox did not start, or a script in the page threw."""


class Firefox(PageState):
    """One headless Firefox in a folder of its own, removed when it quits: its profile, a folder
    for its downloads, its log, and a home, a runtime and a temporary folder for what Firefox
    and the libraries it loads keep beside the profile (caches, sockets; the crash reporter is off)."""

    # With no sound device or server, Firefox keeps an AudioContext suspended (its resume() never
    # ends), where headless Chromium plays into an output of its own.
    sounds_without_a_device = False

    def __init__(self, site):
        self.site = site
        self.folder = tempfile.mkdtemp(prefix="quillwork-firefox-")
        self.profile, self.downloads, home, runtime, temporary = (
            os.path.join(self.folder, name) for name in ("profile", "downloads", "home", "runtime", "tmp"))
        for folder in (self.profile, self.downloads, home, runtime, temporary):
            os.mkdir(folder, 0o700)
        # Downloads go to the folder without a question. In the profile rather than by BiDi's
        # browser.setDownloadBehavior, which Firefox has from version 149, after Debian 12's ESR 140.
        with open(os.path.join(self.profile, "user.js"), "w", encoding="utf-8") as settings:
            for name, value in (("browser.download.folderList", "2"), ("browser.download.dir", '"%s"' % self.downloads),
                                ("browser.download.useDownloadDir", "true"),
                                ("browser.download.always_ask_before_handling_new_types", "false"),
                                ("browser.download.start_downloads_in_tmp_dir", "false")):
                settings.write("user_pref(%s, %s);\n" % ('"%s"' % name, value))
        environment = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                           XDG_CACHE_HOME=os.path.join(home, ".cache"), XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                           XDG_STATE_HOME=os.path.join(home, ".local", "state"), XDG_RUNTIME_DIR=runtime, TMPDIR=temporary,
                           MOZ_CRASHREPORTER_DISABLE="1")
        self.log_path = os.path.join(self.folder, "firefox.log")
        self.bidi = self.process = None
        try:
            with open(self.log_path, "wb") as log:
                # Port 0: Firefox takes a free port and names it in its log.
                self.process = subprocess.Popen(
                    [FIREFOX, "--headless", "--no-remote", "--profile", self.profile, "--remote-debugging-port=0",
                     "--window-size=1400,1000", "about:blank"],
                    env=environment, stdin=subprocess.DEVNULL, stdout=log, stderr=log, start_new_session=True)
            url = self.wait_until(self.listening, "Firefox's WebDriver BiDi server")
            self.bidi = bidi.Connection(url + "/session", PATIENCE)
            # The remote agent sets its recommended preferences in the fresh profile: no updates,
            # reports or remote settings, so the browser asks nothing of the network on its own.
            self.bidi.command("session.new", {"capabilities": {}})
            self.context = self.bidi.command("browsingContext.getTree", {})["contexts"][0]["context"]
            self.bidi.command("session.subscribe", {"events": ["log.entryAdded"]})
            try:
                self.bidi.command("session.subscribe", {"events": ["browsingContext.downloadEnd"]})
                self.tells_downloads = True
            except bidi.BiDiError:  # Firefox 140 has no download events
                self.tells_downloads = False
            self.seen = 0  # the events that console_errors() has looked at
        except BaseException:
            self.quit()
            raise

    def listening(self):
        """The BiDi server's address once Firefox's log names it."""
        with open(self.log_path, encoding="utf-8", errors="replace") as log:
            found = LISTENING.search(log.read())
        if not found and self.process.poll() is not None:
            raise BrowserFailed("Firefox ended with status %d before its BiDi server listened: %s"
                                % (self.process.returncode, self.log_text()))
        return found and found.group(1)

    def log_text(self):
        with open(self.log_path, encoding="utf-8", errors="replace") as log:
            return log.read()[-3000:]

    def quit(self):
        """Closes the browser, waits for it to end (its whole process group, at worst), removes its folder."""
        try:
            if self.bidi:
                try:
                    self.bidi.command("browser.close", {})
                except bidi.BiDiError:
                    pass  # the connection closes as the browser does
                self.bidi.close()
            elif self.process and self.process.poll() is None:
                self.process.terminate()  # started, but no session to close it with
            if self.process and self.process.poll() is None:
                try:
                    self.process.wait(PATIENCE)
                except subprocess.TimeoutExpired:
                    os.killpg(self.process.pid, signal.SIGKILL)
                    self.process.wait()
        finally:
            shutil.rmtree(self.folder, ignore_errors=True)

    def script(self, code, *arguments):
        answer = self.bidi.command("script.callFunction", {
            "functionDeclaration": "function () {\n" + code + "\n}", "arguments": [bidi.serialize(a) for a in arguments],
            "target": {"context": self.context}, "awaitPromise": True, "resultOwnership": "none"})
        if answer["type"] == "exception":
            raise BrowserFailed("the page's script threw %s" % answer["exceptionDetails"]["text"])
        return bidi.deserialize(answer["result"])

    def go(self, url):
        self.bidi.command("browsingContext.navigate", {"context": self.context, "url": url, "wait": "complete"})

    def reload(self):
        self.bidi.command("browsingContext.reload", {"context": self.context, "wait": "complete"})

    def perform(self, source):
        self.bidi.command("input.performActions", {"context": self.context, "actions": [source]})

    def keys(self, held):
        """The keyboard's actions for each list of keys held together: all down, then up, the last first."""
        actions = []
        for chord in held:
            actions += [{"type": "keyDown", "value": key} for key in chord]
            actions += [{"type": "keyUp", "value": key} for key in reversed(chord)]
        if actions:
            self.perform({"type": "key", "id": "keyboard", "actions": actions})

    def press(self, *keys):
        """Presses keys (characters, or WebDriver's key codes) where the focus is, one after another."""
        self.keys([character] for key in keys for character in key)

    def type(self, keys):
        """Presses the keys of key script tokens, one after another."""
        self.keys(chords(keys))

    def click(self, selector):
        """A mouse's click in the middle of the element, scrolled into view first."""
        element = self.script("const e = document.querySelector(arguments[0]); e.scrollIntoView({block: 'center'}); return e;",
                              selector)
        self.perform({"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"}, "actions": [
            {"type": "pointerMove", "x": 0, "y": 0, "origin": {"type": "element", "element": element}},
            {"type": "pointerDown", "button": 0}, {"type": "pointerUp", "button": 0}]})

    def set_files(self, selector, path):
        """Chooses the file at `path` in the file input."""
        element = self.script("return document.querySelector(arguments[0])", selector)
        self.bidi.command("input.setFiles", {"context": self.context, "element": element, "files": [path]})

    def console_errors(self):
        """The errors the page's console logged since the last call (its messages)."""
        events, self.seen = self.bidi.events[self.seen:], len(self.bidi.events)
        return [params.get("text") for method, params in events if method == "log.entryAdded" and params.get("level") == "error"]

    def downloaded(self, name):
        """The contents of the download `name` (not empty), once Firefox says it is complete; a
        Firefox without download events has it complete once its part file has become the file
        (the file is empty until then)."""
        path = os.path.join(self.downloads, name)
        if self.tells_downloads:
            self.wait_until(lambda: any(method == "browsingContext.downloadEnd" and params.get("filepath") == path
                                        and params.get("status") == "complete" for method, params in self.bidi.events),
                            "the download of " + name)
        else:
            self.wait_until(lambda: os.path.exists(path) and os.path.getsize(path) > 0 and not os.path.exists(path + ".part"),
                            "the download of " + name)
        with open(path, "rb") as data:
            return data.read()
