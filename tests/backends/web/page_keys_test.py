#!/usr/bin/python3
"""The program page's own keys and its words on failure, in headless Chromium: the key chord out
of the screen to the page's buttons and back, Pause, the keys after a download, the display's
keys as their table gives them to the page; and a plain
sentence for each way the program cannot run as it should (its file missing or of the wrong
type, the page opened as a file, no sound, no WebAssembly), none in build-tool words.

Usage: page_keys_test.py SITE_DIRECTORY NATIVE_PROGRAM_DIRECTORY
Exit status 77 (a skip) when Chromium, ChromeDriver or Selenium is not installed."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import web_test  # noqa: E402 (first: a skip without Selenium)
import browser  # noqa: E402
from page_cases import PauseCase  # noqa: E402
from scripted_machine import tokens  # noqa: E402

SITE, PROGRAMS = web_test.folders(2)
Keys = browser.Keys


class Server(browser.QuietHandler):
    """The site, its .wasm files missing or of another type when a test says so."""
    wasm = "served"  # or "missing", or a MIME type

    def send_head(self):
        if self.path.split("?")[0].endswith(".wasm") and Server.wasm == "missing":
            self.send_error(404)
            return None
        return super().send_head()

    def guess_type(self, path):
        if str(path).endswith(".wasm") and Server.wasm not in ("served", "missing"):
            return Server.wasm
        return super().guess_type(path)


class PageKeysTest(PauseCase, web_test.SiteCase):
    programs = PROGRAMS

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.site.server.RequestHandlerClass = lambda *a, **k: Server(*a, directory=SITE, **k)
        cls.driver.execute_cdp_cmd("Network.enable", {})
        cls.driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})  # each test's own server answers
        cls.driver.execute_cdp_cmd("Network.setBypassServiceWorker", {"bypass": True})  # not the site's offline copy either

    def setUp(self):
        Server.wasm = "served"
        self.driver.get(self.site.url + "index.html")
        self.browser.clear_storage()

    def keys(self, *keys):
        browser.ActionChains(self.driver).send_keys(*keys).perform()

    def focused(self):
        return self.browser.script("return document.activeElement.id")

    def test_the_chord_leaves_the_screen_for_the_buttons_and_the_screen_takes_the_keys_back(self):
        self.browser.open("tilepad.html")
        self.assertIn("Ctrl+M", self.driver.find_element(browser.By.ID, "page-keys").text)
        self.keys(Keys.ARROW_RIGHT)
        self.browser.wait_until(lambda: tokens(self.browser.key_script()) == ["{right}"], "the first key")
        browser.ActionChains(self.driver).key_down(Keys.CONTROL).send_keys("m").key_up(Keys.CONTROL).perform()
        self.keys(Keys.TAB)
        self.assertEqual(self.focused(), "sound")
        reached = set()  # the page's Tab order goes on to its last control, the program takes none of it
        for _ in range(20):
            self.keys(Keys.TAB)
            if self.browser.script("return document.activeElement === document.body"):
                break
            reached.add(self.focused())
        self.assertLessEqual({"touch-toggle", "upload", "key-script"}, reached)
        self.assertNotIn("screen", reached)
        # Back to the screen the keyboard's way (a click would be a tap on tilepad's drawing).
        self.browser.script("document.getElementById('full-screen').focus()")
        browser.ActionChains(self.driver).key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(Keys.SHIFT).perform()
        self.assertEqual(self.focused(), "screen")
        self.keys(Keys.TAB, Keys.ARROW_DOWN)
        self.browser.wait_until(lambda: tokens(self.browser.key_script()) == ["{right}", "{tab}", "{down}"], "keys given back")
        # After a download the keys are the program's still.
        self.driver.find_element(browser.By.ID, "key-script").click()
        self.assertEqual(self.browser.downloaded("tilepad.keys").decode(), self.browser.key_script())
        self.assertEqual(self.focused(), "screen")

    def test_on_screen_keys_only_when_asked_for_without_touch(self):
        self.browser.open("tilepad.html")
        keys = self.driver.find_element(browser.By.ID, "touch-keys")
        toggle = self.driver.find_element(browser.By.ID, "touch-toggle")
        self.assertEqual((keys.is_displayed(), toggle.text), (False, "On-screen keys: off"))
        toggle.click()
        self.assertEqual((keys.is_displayed(), toggle.text), (True, "On-screen keys: on"))
        right = self.driver.find_element(browser.By.CSS_SELECTOR, "#touch-keys button[data-key=ArrowRight]")
        right.click()
        self.browser.script("arguments[0].focus()", right)
        self.keys(Keys.ENTER)  # on the focused key: a keyboard's press of it
        self.browser.wait_until(lambda: tokens(self.browser.key_script()) == ["{right}", "{right}"], "the on-screen key's presses")
        self.driver.refresh()
        self.browser.open("tilepad.html")
        self.assertTrue(self.driver.find_element(browser.By.ID, "touch-keys").is_displayed(), "the choice is kept")
        self.driver.find_element(browser.By.ID, "touch-toggle").click()
        self.assertFalse(self.driver.find_element(browser.By.ID, "touch-keys").is_displayed())

    def test_the_display_keys_act_as_their_table_says(self):
        """Alt+Enter and F11 are full screen, kept while paused; F9 is the program's, F12 the browser's."""
        self.browser.open("tilepad.html")
        full = lambda: self.browser.script("return document.fullscreenElement !== null")  # noqa: E731
        paused = lambda: self.browser.script("return Module.page.paused")  # noqa: E731
        browser.ActionChains(self.driver).key_down(Keys.ALT).send_keys(Keys.ENTER).key_up(Keys.ALT).perform()
        self.browser.wait_until(full, "Alt+Enter's full screen")
        self.keys(Keys.PAUSE)
        self.browser.wait_until(paused, "the pause")
        self.keys(Keys.F11)
        self.browser.wait_until(lambda: not full(), "F11 to leave full screen while paused")
        self.assertTrue(paused(), "F11 resumed the program")
        self.keys(" ")  # goes on, and no further
        self.browser.wait_until(lambda: not paused(), "the key that goes on")
        self.keys(Keys.F12, Keys.F9, Keys.ARROW_RIGHT)
        self.browser.wait_until(lambda: tokens(self.browser.key_script()) == ["{f9}", "{right}"], "F9 and the arrow alone")

    def sentence(self, page, words, *, starts):
        """Opens `page` and waits for the message holding `words`; the page says nothing of its build."""
        self.driver.get(page)
        text = lambda: self.driver.find_element(browser.By.TAG_NAME, "body").text  # noqa: E731
        self.browser.wait_until(lambda: words in text(), "the sentence with " + repr(words))
        if starts:
            self.browser.wait_until(lambda: self.browser.script("return Module.page.frames > 0"), "the program to run")
        for jargon in ("ASSERTIONS", "Aborted", "wasm streaming", "instantiate"):
            self.assertNotIn(jargon, text())
        return text()

    def test_each_failure_says_what_to_do_in_plain_words(self):
        Server.wasm = "missing"
        self.assertIn("make web-serve", self.sentence(self.site.url + "tilepad.html", "is not on the server", starts=False))
        Server.wasm = "application/octet-stream"
        self.assertIn("make web-serve", self.sentence(self.site.url + "tilepad.html", "rather than application/wasm", starts=True))
        Server.wasm = "served"
        self.assertIn("make web-serve", self.sentence("file://" + SITE + "/tilepad.html", "Opened as a file", starts=False))
        self.sentence_with_script("delete window.WebAssembly;", "runs no WebAssembly", starts=False)

    def test_a_refused_sound_leaves_the_keys_to_the_program(self):
        self.sentence_with_script("window.AudioContext = function () { throw new Error('no audio device'); };", None, starts=True)
        self.keys(Keys.ARROW_RIGHT, " ", Keys.ARROW_DOWN)
        self.browser.wait_until(lambda: tokens(self.browser.key_script()) == ["{right}", "{space}", "{down}"], "the keys")
        self.assertIn("runs silent", self.driver.find_element(browser.By.ID, "messages").text)

    def sentence_with_script(self, code, words, *, starts):
        """The page opened with `code` run first in it, as a browser lacking something would be."""
        added = self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": code})
        try:
            if words:
                self.sentence(self.site.url + "tilepad.html", words, starts=starts)
            else:
                self.browser.open("tilepad.html")
        finally:
            self.driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument", {"identifier": added["identifier"]})


if __name__ == "__main__":
    web_test.run(SITE)
