#!/usr/bin/python3
"""A program page as a first visitor meets it, in headless Chromium: a click that gives the
screen the keys does nothing else; the first view of a 1280 x 800 desktop holds the screen, the
page's controls and the key hint, and a failure's sentence stands where the screen was; on a
phone (Chromium's mobile emulation, both ways round) the line's input lies right under the
screen and within what is seen above a keyboard, the screen keeps its size as the page scrolls,
and the pen's state is beside the on-screen keys; every control is 44 CSS pixels each way; the
Install button comes with the browser's offer. Every box is the page's own (getBoundingClientRect).

A device's keyboard cannot be brought up in headless Chromium, so it is simulated two ways, as
browsers make room for one: the layout viewport made shorter by the keyboard's height (the page
resized, as a keyboard that resizes the content does), and the visual viewport alone made
smaller than the layout viewport (Chromium's page scale, which zooms rather than covers: only
its height is the keyboard's case, and only the height is judged).

Usage: visitor_test.py SITE_DIRECTORY NATIVE_PROGRAM_DIRECTORY
Exit status 77 (a skip) when Chromium, ChromeDriver or Selenium is not installed."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import web_test  # noqa: E402 (first: a skip without Selenium)
import browser  # noqa: E402
import phone  # noqa: E402
from scripted_machine import run, tokens  # noqa: E402

SITE, PROGRAMS = web_test.folders(2)
DESKTOP = (1280, 800)
PROGRAM_PAGES = ("tilepad", "tileview", "wordtint", "whirl320", "whirl640", "credits")

BOX = "const box = e => { const r = e.getBoundingClientRect(); return {left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height}; };"
# Every control a visitor can reach on the page, as shown now.
CONTROLS = BOX + """return Array.from(document.querySelectorAll('a[href], button, input, select, textarea'))
  .filter(e => e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden')
  .map(e => Object.assign(box(e), {name: e.id || e.className || e.textContent.trim()}));"""


class Server(browser.QuietHandler):
    """The site, its .wasm missing while a test says so."""
    wasm_missing = False

    def send_head(self):
        if Server.wasm_missing and self.path.split("?")[0].endswith(".wasm"):
            self.send_error(404)
            return None
        return super().send_head()


class VisitorTest(web_test.SiteCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.site.server.RequestHandlerClass = lambda *a, **k: Server(*a, directory=SITE, **k)

    def setUp(self):
        Server.wasm_missing = False
        self.desktop()
        self.driver.get(self.site.url + "index.html")
        self.browser.clear_storage()
        self.browser.script("localStorage.clear()")
        self.browser.console_errors()

    def desktop(self):
        self.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": False})
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                    {"width": DESKTOP[0], "height": DESKTOP[1], "deviceScaleFactor": 1, "mobile": False})

    def open(self, page):
        self.browser.open(page)
        self.browser.wait_until(lambda: self.browser.script("return Module.page.frames > 0"), "the first picture of " + page)

    def box(self, element_id):
        return self.browser.script(BOX + "return box(document.getElementById(arguments[0]))", element_id)

    def settled(self):
        """Waits for two of the browser's frames: what the page does on a resize or a scroll is done."""
        self.driver.execute_async_script("requestAnimationFrame(() => requestAnimationFrame(arguments[0]))")

    def click(self, x, y):
        """The mouse's main button pressed and let go at (x, y) of the view, in CSS pixels."""
        for kind in ("mousePressed", "mouseReleased"):
            self.driver.execute_cdp_cmd("Input.dispatchMouseEvent",
                                        {"type": kind, "x": x, "y": y, "button": "left", "clickCount": 1})

    def tap(self, x, y):
        """A finger put down and lifted at (x, y) of the view."""
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def screen_point(self, x, y):
        """Where screen pixel (x, y) of the 640 x 200 screen is shown: the middle of tilepad's tile there."""
        shown = self.box("screen")
        return shown["left"] + (x + 2) * shown["width"] / 640, shown["top"] + (y + 2) * shown["height"] / 200

    def test_a_click_or_a_tap_that_gives_the_screen_the_keys_does_nothing_else(self):
        native = run(PROGRAMS, "tilepad", "{wait 1}")
        arrows = "{right}" * 5
        walked = run(PROGRAMS, "tilepad", arrows + "{wait 1}")
        for device, press in (("a desktop's mouse", self.click), ("a phone's finger", self.tap)):
            with self.subTest(device):
                if press == self.tap:
                    phone.emulate(self.driver)
                self.open("tilepad.html")
                self.browser.wait_until(lambda: self.browser.script(
                    "return document.getElementById('screen').style.touchAction === 'none'"), "tilepad's pointer grid")
                self.browser.wait_until(lambda: self.browser.canvas() == native.screen, "tilepad's first screen")
                self.assertIn("gives it the keys", self.driver.find_element(browser.By.ID, "state").text)
                # The visitor was elsewhere on the page; a press five tiles right of the cursor (the
                # pen is on: were it the program's, it would walk there and draw) gives the screen the keys.
                self.browser.script("document.getElementById('sound').focus()")
                press(*self.screen_point(180, 100))
                self.browser.wait_until(lambda: self.browser.script("return document.activeElement.id") == "screen",
                                        "the screen to have the keys")
                turns = self.browser.script("return Module.page.turns")
                self.browser.wait_until(lambda: self.browser.script("return Module.page.turns") > turns + 3, "the machine's loop to go on")
                self.assertEqual(self.browser.script("return Module.page.pointerChanges.length"), 0, "nothing for the machine")
                self.assertEqual(self.browser.key_script(), "")
                self.assertEqual(self.browser.canvas(), native.screen, "the picture as it was")
                # Now that it has the keys, the same press walks the cursor and draws, as ever.
                press(*self.screen_point(180, 100))
                self.browser.wait_until(lambda: tokens(self.browser.key_script()) == tokens(arrows) or None, "the walk's arrows")
                self.browser.wait_until(lambda: self.browser.canvas() == walked.screen, "the walk drawn")
        self.assertEqual(self.browser.console_errors(), [])

    def first_view(self):
        """The page's first view, once it fits: the bottoms of the screen, each control, the
        program's keys and the key hint (with its margin), and the room the screen could have."""
        return self.browser.script(BOX + """
            const keys = document.getElementById('page-keys'), monitor = document.getElementById('monitor');
            const shown = e => e.getClientRects().length > 0;
            const parts = [document.getElementById('screen'), ...document.querySelectorAll('#controls > *'), ...document.querySelectorAll('main > .keys')];
            return {view: [innerWidth, innerHeight], scrolled: scrollY,
                    bottoms: parts.filter(shown).map(e => [e.id || e.className, box(e).bottom]),
                    hintEnd: box(keys).bottom + parseFloat(getComputedStyle(keys).marginBottom),
                    screen: box(document.getElementById('screen')), monitor: box(monitor)};""")

    def test_the_first_view_of_a_desktop_holds_the_screen_the_controls_and_the_key_hint(self):
        for program in PROGRAM_PAGES:
            with self.subTest(program):
                self.open(program + ".html")

                def fits():
                    view = self.first_view()
                    inside = all(bottom <= DESKTOP[1] for _, bottom in view["bottoms"])
                    # The largest screen that leaves the room: the hint ends at the view's bottom,
                    # or the screen spans the page's width.
                    largest = view["hintEnd"] >= DESKTOP[1] - 2 or view["screen"]["width"] >= view["monitor"]["width"] - 2
                    return view if inside and largest and view["hintEnd"] <= DESKTOP[1] + 0.5 else None
                view = self.browser.wait_until(fits, "%s's first view to fit %dx%d: %s" % ((program,) + DESKTOP + (self.first_view(),)))
                self.assertEqual((view["view"], view["scrolled"]), (list(DESKTOP), 0))
                self.assertGreaterEqual(view["screen"]["width"], 640, "the screen at a size to see")
                print("%s at %dx%d: the screen %.0fx%.0f, the key hint's end at %.0f" % (
                    (program,) + DESKTOP + (view["screen"]["width"], view["screen"]["height"], view["hintEnd"])))
        self.assertEqual(self.browser.console_errors(), [])

    def test_a_failure_tells_its_sentence_where_the_screen_was(self):
        self.open("tilepad.html")
        self.settled()
        screen = self.box("screen")
        Server.wasm_missing = True
        self.driver.execute_cdp_cmd("Network.enable", {})
        self.driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
        self.driver.execute_cdp_cmd("Network.setBypassServiceWorker", {"bypass": True})
        try:
            self.driver.get(self.site.url + "tilepad.html")
            failure = self.browser.wait_until(lambda: self.browser.script(
                BOX + "const f = document.getElementById('failure'); return f && Object.assign(box(f), {text: f.textContent});"),
                "the failure's sentence")
        finally:
            self.driver.execute_cdp_cmd("Network.disable", {})
        self.assertIn("is not on the server", failure["text"])
        self.assertIn("make web-serve", failure["text"])
        for edge in ("left", "top", "width", "height"):
            self.assertAlmostEqual(failure[edge], screen[edge], delta=1, msg="the sentence in the screen's place: " + edge)
        self.assertLessEqual(failure["bottom"], DESKTOP[1])
        self.assertFalse(self.browser.script(
            "return document.getElementById('screen').getClientRects().length"), "no black screen beside it")
        # The page's controls stay within the view as well.
        for control in self.browser.script(CONTROLS):
            if control["name"] in ("full-screen", "sound", "run-again"):
                self.assertLessEqual(control["bottom"], DESKTOP[1], control["name"])

    def assert_controls_are_thumb_sized(self, where):
        controls = self.browser.script(CONTROLS)
        self.assertTrue(controls)
        for control in controls:
            self.assertGreaterEqual(min(control["width"], control["height"]), 44, "%s: %s" % (where, control))
        return {control["name"] for control in controls}

    def test_every_control_is_44_css_pixels_each_way_and_install_comes_with_the_browsers_offer(self):
        added = self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source":
            "window.installOffers = 0; addEventListener('beforeinstallprompt', () => ++installOffers);"
            "document.addEventListener('DOMContentLoaded', () => { window.installHiddenAtFirst = document.getElementById('install').hidden; });"})
        try:
            self.open("tilepad.html")
            # A file in the storage, so that the files panel has its controls.
            noun = os.path.join(self.browser.folder, "NOUNS")
            with open(noun, "wb") as data:
                data.write(b"LIGHTHOUSE\r\n")
            self.driver.find_element(browser.By.ID, "upload").send_keys(noun)
            self.browser.wait_until(lambda: "NOUNS" in self.driver.find_element(browser.By.ID, "file-list").text, "the file in the panel")
            # The browser offers to install the site once the page has named its manifest.
            self.browser.wait_until(lambda: self.browser.script("return installOffers") > 0, "the browser's offer to install")
            self.assertTrue(self.browser.script("return installHiddenAtFirst"), "no Install button before the offer")
            self.browser.wait_until(lambda: self.browser.script("return !document.getElementById('install').hidden"), "the Install button")
            names = self.assert_controls_are_thumb_sized("a desktop")
            self.assertTrue({"full-screen", "sound", "touch-toggle", "install", "upload", "key-script"} <= names, names)
            self.browser.type(["q"])  # the end: Run again
            self.browser.wait_until(self.browser.ended, "tilepad's end")
            self.assertIn("run-again", self.assert_controls_are_thumb_sized("the end"))
            phone.emulate(self.driver)
            self.open("tilepad.html")
            self.browser.wait_until(lambda: "NOUNS" in self.driver.find_element(browser.By.ID, "file-list").text, "the file in the panel")
            names = self.assert_controls_are_thumb_sized("a phone")
            self.assertIn("touch-key", " ".join(names))
        finally:
            self.driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument", {"identifier": added["identifier"]})
        self.assertEqual(self.browser.console_errors(), [])

    def line_input_read(self):
        """tilepad's S, tapped: the line's input under the screen, with the focus."""
        for button in self.driver.find_elements(browser.By.CSS_SELECTOR, "#touch-keys button"):
            if button.text == "S":
                phone.tap(self.driver, button)
        self.browser.wait_until(lambda: self.browser.script(
            "return !document.getElementById('line-entry').hidden && document.activeElement.id === 'line-input'"),
            "the line's input: %s" % self.browser.script("return [Module.page.keyScript, document.activeElement.id, visualViewport.scale]"))
        self.settled()

    def seen(self):
        """The visual viewport (top, bottom) in the layout viewport's terms, the line's input and the screen."""
        return self.browser.script(BOX + """
            const v = visualViewport;
            const entry = document.getElementById('line-entry');
            return {seen: [v.offsetTop, v.offsetTop + v.height], entry: box(entry),
                    place: box(entry).top - new DOMMatrix(getComputedStyle(entry).transform).m42,
                    screen: box(document.getElementById('screen')), keys: box(document.getElementById('touch-keys')),
                    canvas: [document.getElementById('screen').width, document.getElementById('screen').height]};""")

    def assert_entry_in_sight(self, what):
        def in_sight():
            shown = self.seen()
            top, bottom = shown["seen"]
            return shown if top <= shown["entry"]["top"] and shown["entry"]["bottom"] <= bottom + 0.5 else None
        return self.browser.wait_until(in_sight, "the line's input within what is seen, %s: %s" % (what, self.seen()))

    def test_on_a_phone_the_line_input_is_under_the_screen_and_above_the_keyboard_both_ways_round(self):
        # (the view, a keyboard's height on it, a page scale that leaves less than the input's place in sight)
        for size, keyboard, scale in ((phone.PORTRAIT, 330, 2), (phone.LANDSCAPE, 200, 1.5)):
            with self.subTest(size):
                phone.emulate(self.driver, size)
                self.open("tilepad.html")
                self.line_input_read()
                shown = self.seen()
                self.assertEqual(self.browser.script("return scrollY"), 0, "the keys where they were")
                # Its place is right under the screen (in portrait the on-screen keys under it).
                self.assertGreaterEqual(shown["place"], shown["screen"]["bottom"] - 0.5)
                self.assertLessEqual(shown["place"], shown["screen"]["bottom"] + 8.5, "right under the screen (the gap between them)")
                if size == phone.PORTRAIT:
                    self.assertGreaterEqual(shown["keys"]["top"], shown["entry"]["bottom"], "the on-screen keys under it")
                self.assert_entry_in_sight("no keyboard")
                # The keyboard takes the bottom of the view, which the page is resized to leave.
                self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                    "width": size[0], "height": size[1] - keyboard, "deviceScaleFactor": 3, "mobile": True,
                    "screenWidth": size[0], "screenHeight": size[1]})
                self.browser.wait_until(lambda: self.browser.script("return innerHeight") == size[1] - keyboard, "the shorter view")
                self.settled()
                resized = self.assert_entry_in_sight("the view shortened by a keyboard")
                self.assertEqual((resized["screen"]["width"], resized["screen"]["height"], resized["canvas"]),
                                 (shown["screen"]["width"], shown["screen"]["height"], shown["canvas"]), "the screen keeps its size")
                # The keyboard over the page: only the visual viewport shrinks.
                phone.emulate(self.driver, size)
                self.browser.wait_until(lambda: self.browser.script("return innerHeight") == size[1], "the whole view again")
                self.driver.execute_cdp_cmd("Emulation.setPageScaleFactor", {"pageScaleFactor": scale})
                self.browser.wait_until(lambda: self.browser.script("return visualViewport.height") < size[1] - 1, "a smaller visual viewport")
                self.settled()
                covered = self.assert_entry_in_sight("a smaller visual viewport")
                self.assertLess(covered["seen"][1], shown["entry"]["bottom"], "the input's own place out of sight")
                self.driver.execute_cdp_cmd("Emulation.setPageScaleFactor", {"pageScaleFactor": 1})
                # What is typed there still reaches the program.
                phone.type_text(self.driver, "T1")
                phone.enter(self.driver)
                self.browser.wait_until(lambda: tokens(self.browser.key_script()) == tokens("ST1{enter}") or None, "the line typed")
        self.assertEqual(self.browser.console_errors(), [])

    def test_a_phone_on_its_side_gives_the_screen_the_height_and_keeps_its_size_as_the_page_scrolls(self):
        phone.emulate(self.driver, phone.LANDSCAPE)
        self.open("tilepad.html")
        self.settled()
        header = self.browser.script("return document.querySelector('header').getBoundingClientRect().height")
        first = self.seen()
        self.assertEqual(header, 0, "the header folded away")
        self.assertLessEqual(first["screen"]["top"], 10)
        self.assertGreaterEqual(first["screen"]["height"], phone.LANDSCAPE[1] - 20, "the screen takes the height")
        self.assertGreaterEqual(first["keys"]["left"], first["screen"]["right"], "the keys beside it")
        bottom = self.browser.script("return document.documentElement.scrollHeight - innerHeight")
        self.assertGreater(bottom, 100, "a page to scroll")
        # Scrolled, and at each place the view's height changing as a phone's address bar does
        # when it slides away and back.
        for place in (120, bottom, 40, 0):
            for height in (phone.LANDSCAPE[1] - 50, phone.LANDSCAPE[1]):
                self.browser.script("scrollTo(0, arguments[0])", place)
                self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                    "width": phone.LANDSCAPE[0], "height": height, "deviceScaleFactor": 3, "mobile": True,
                    "screenWidth": phone.LANDSCAPE[0], "screenHeight": phone.LANDSCAPE[1]})
                self.browser.wait_until(lambda: self.browser.script("return innerHeight") == height, "the view %d high" % height)
                self.settled()
                now = self.seen()
                self.assertEqual((now["screen"]["width"], now["screen"]["height"], now["canvas"]),
                                 (first["screen"]["width"], first["screen"]["height"], first["canvas"]),
                                 "the screen's size, scrolled to %d, the view %d high" % (place, height))
        self.assertEqual(self.browser.console_errors(), [])

    def test_the_pens_state_stands_beside_the_on_screen_keys(self):
        phone.emulate(self.driver)
        self.open("tilepad.html")
        pen = lambda: self.browser.script(  # noqa: E731
            BOX + "const p = document.getElementById('pen'); return !p.hidden && Object.assign(box(p), {text: p.textContent});")
        shown = self.browser.wait_until(lambda: (pen() or {}).get("text", "").startswith("Pen: on") and pen(), "the pen on")
        keys, screen = self.box("touch-keys"), self.box("screen")
        self.assertGreaterEqual(shown["top"], keys["bottom"] - 0.5, "right under the keys")
        self.assertLessEqual(shown["top"], keys["bottom"] + 8)
        self.assertGreaterEqual(keys["top"], screen["bottom"] - 0.5)
        self.assertLessEqual(shown["bottom"], phone.PORTRAIT[1], "in the first view")
        for button in self.driver.find_elements(browser.By.CSS_SELECTOR, "#touch-keys button"):
            if button.text == "Space":
                phone.tap(self.driver, button)
        self.browser.wait_until(lambda: (pen() or {}).get("text", "").startswith("Pen: off"), "the pen off")
        # The program's screen is its own: the scripted machine's for the same key.
        native = run(PROGRAMS, "tilepad", "{space}{wait 1}")
        self.browser.wait_until(lambda: self.browser.canvas() == native.screen, "the screen as the scripted machine's")
        self.browser.type(["q"])
        self.browser.wait_until(lambda: self.browser.ended() and not pen(), "no pen once the drawing is gone")
        self.assertEqual(self.browser.console_errors(), [])


if __name__ == "__main__":
    web_test.run(SITE)
