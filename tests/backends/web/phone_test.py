#!/usr/bin/python3
"""The site on a phone: headless Chromium as one (390 x 844, three device pixels to one, touch,
no keyboard), each program driven by its on-screen keys and the device's keyboard alone, against
the native programs in the scripted machine of the same keys; the screen's size and sharpness.

Usage: phone_test.py SITE_DIRECTORY NATIVE_PROGRAM_DIRECTORY
Exit status 77 (a skip) when Chromium, ChromeDriver or Selenium is not installed."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import web_test  # noqa: E402 (first: a skip without Selenium)
import browser  # noqa: E402
import phone  # noqa: E402
from scripted_machine import differences, run, tokens  # noqa: E402

SITE, PROGRAMS = web_test.folders(2)


class PhoneTest(web_test.SiteCase):
    def setUp(self):
        phone.emulate(self.driver)
        self.driver.get(self.site.url + "index.html")
        self.browser.clear_storage()
        self.browser.script("localStorage.clear()")
        self.browser.console_errors()

    def tearDown(self):
        self.assertEqual(self.browser.console_errors(), [])

    def key(self, label):
        """The on-screen key of that label."""
        for button in self.driver.find_elements(browser.By.CSS_SELECTOR, "#touch-keys button"):
            if button.text == label:
                return button
        self.fail("no on-screen key " + label)

    def taken(self, count):
        """Waits until the program has taken `count` keys in all; its key tokens."""
        return self.browser.wait_until(lambda: len(tokens(self.browser.key_script())) >= count and tokens(self.browser.key_script()),
                                       "the program to take %d keys" % count)

    def tap_keys(self, *labels):
        before = len(tokens(self.browser.key_script()))
        for label in labels:
            phone.tap(self.driver, self.key(label))
        return self.taken(before + len(labels))

    def type_line(self, text, *, after_backspace="", on_screen_enter=False):
        """Types a line on the device's keyboard, which the page brings up for the line read."""
        self.browser.wait_until(lambda: self.browser.script(
            "const i = document.getElementById('line-input');"
            "return !document.getElementById('line-entry').hidden && document.activeElement === i && i.value === ''"),
            "the line's input")
        before = len(tokens(self.browser.key_script()))
        phone.type_text(self.driver, text)
        count = len(text)
        if after_backspace:
            phone.backspace(self.driver)
            phone.type_text(self.driver, after_backspace)
            count += 1 + len(after_backspace)
        if on_screen_enter:
            self.taken(before + count)
            phone.tap(self.driver, self.key("Enter"))
        else:
            phone.enter(self.driver)
        return self.taken(before + count + 1)

    def assert_same_as_the_scripted_machine(self, program, files=None):
        """The page's own key script of the run, replayed natively, ends as the page did."""
        self.browser.wait_until(self.browser.ended, "the end of " + program)
        replay = run(PROGRAMS, program, self.browser.key_script(), files)
        self.assertEqual(replay.status, 0, replay.stderr)
        self.assertEqual(differences(self.browser.canvas(), replay.screen), "")
        return replay

    def test_tilepad_draws_with_the_on_screen_keys_saves_and_loads_and_tileview_shows_it(self):
        self.browser.open("tilepad.html")
        self.assertEqual(self.tap_keys("→", "→", "Space", "→", "Tab", "+", "↓"), tokens("{right}{right}{space}{right}{tab}+{down}"))
        # A held arrow repeats as a held key does.
        before = tokens(self.browser.key_script()).count("{down}")
        phone.touch_down(self.driver, self.key("↓"))
        self.browser.wait_until(lambda: tokens(self.browser.key_script()).count("{down}") >= before + 4, "the arrow to repeat")
        phone.touch_up(self.driver)
        self.tap_keys("−", "Tab", "←", "S")
        self.type_line("T", after_backspace="T1")
        self.browser.wait_until(lambda: self.browser.script(
            "return document.getElementById('line-entry').hidden && document.activeElement.id === 'screen'"),
            "the line's input to go once the line is read")
        self.tap_keys("C", "L")
        self.type_line("T1")
        self.tap_keys("Q")
        script = self.browser.key_script()
        self.assertEqual(tokens(script)[-12:], tokens("ST{bs}T1{enter}CLT1{enter}Q"))
        replay = self.assert_same_as_the_scripted_machine("tilepad")
        self.browser.wait_until(lambda: self.browser.script("return Module.storage.stored.has('T1')"), "T1 in the storage")
        saved = bytes(self.browser.script("return Array.from(Module.storage.read('T1'))"))
        self.assertEqual(saved, replay.file("T1"))

        self.browser.open("tileview.html")
        self.type_line("T1")
        self.tap_keys("Any key")
        self.assert_same_as_the_scripted_machine("tileview", {"T1": saved})

    def test_wordtint_takes_two_nouns_from_the_device_keyboard(self):
        self.browser.open("wordtint.html")
        self.tap_keys("N", "Enter")  # OPEN FILE(Y/N)?
        self.type_line("1")
        self.type_line("LIGHTHOUZ", after_backspace="SE")
        self.type_line("2", on_screen_enter=True)  # the next line's input starts empty all the same
        self.type_line("HARBOUR")
        self.type_line("3")
        self.type_line("n")  # SAVE(Y/N)? after the show
        self.assertEqual(tokens(self.browser.key_script()),
                         tokens("N{enter}1{enter}LIGHTHOUZ{bs}SE{enter}2{enter}HARBOUR{enter}3{enter}n{enter}"))
        self.assert_same_as_the_scripted_machine("wordtint")

    def test_whirl640_starts_and_takes_s_and_q(self):
        self.browser.open("whirl640.html")
        self.tap_keys("Any key")
        frames = self.browser.script("return Module.page.frames")
        self.browser.wait_until(lambda: self.browser.script("return Module.page.frames") > frames + 20, "lines drawn")
        self.tap_keys("S")
        frames = self.browser.script("return Module.page.frames")
        self.browser.wait_until(lambda: self.browser.script("return Module.page.frames") > frames + 20, "new lines drawn")
        self.tap_keys("Q")
        replay = self.assert_same_as_the_scripted_machine("whirl640")
        self.assertEqual(self.browser.tones(), replay.tones)

    def layout(self):
        return self.browser.script(
            "const box = e => { const r = e.getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]; };"
            "const s = document.getElementById('screen');"
            "return {screen: box(s), canvas: [s.width, s.height], page: innerWidth, ratio: devicePixelRatio,"
            " keys: Array.from(document.querySelectorAll('#touch-keys button')).map(box)};")

    def test_the_screen_spans_a_phone_and_the_keys_fit_a_thumb(self):
        self.browser.open("tilepad.html")
        shown = self.layout()
        left, top, right, bottom = shown["screen"]
        self.assertEqual((shown["ratio"], left, right), (3, 0, 390), "the screen spans the width")
        width, height = shown["canvas"]
        self.assertEqual((width, height), (1170, 877), "the largest 4:3 of whole device pixels, one canvas pixel each")
        self.assertEqual(len(shown["keys"]), 14)
        for key_left, key_top, key_right, key_bottom in shown["keys"]:
            self.assertGreaterEqual(min(key_right - key_left, key_bottom - key_top), 44)
            self.assertGreaterEqual(key_top, bottom, "below the screen in portrait")
        phone.emulate(self.driver, phone.LANDSCAPE)
        self.browser.wait_until(lambda: self.layout()["page"] == 844, "the turn to landscape")
        shown = self.layout()
        for key_left, _, _, key_bottom in shown["keys"]:
            self.assertGreaterEqual(key_left, shown["screen"][2], "beside the screen in landscape")

    def test_the_scaled_screen_is_sharp(self):
        """Every device pixel that lies wholly within one screen pixel shows that pixel's colour
        exactly (only the edges between two are blended), at a phone's size and at a desktop's."""
        self.browser.open("tilepad.html")
        self.tap_keys("→", "Space", "↓", "↓", "→")
        for size in (phone.PORTRAIT, None):
            if size is None:
                phone.stop_emulating(self.driver)
                self.driver.set_window_size(1400, 1000)
                self.browser.wait_until(lambda: self.layout()["ratio"] == 1, "the desktop's screen")
            wrong, inside = self.browser.script("""
                const shown = document.getElementById('screen'), plane = Module.page.plane;
                const s = shown.getContext('2d').getImageData(0, 0, shown.width, shown.height).data;
                const p = plane.getContext('2d').getImageData(0, 0, plane.width, plane.height).data;
                const within = (i, from, to) => { const a = i * from / to, b = (i + 1) * from / to;
                  return Math.floor(a) === Math.ceil(b) - 1 ? Math.floor(a) : -1; };
                let wrong = 0, inside = 0;
                for (let y = 0; y < shown.height; ++y) {
                  const py = within(y, plane.height, shown.height);
                  if (py < 0) continue;
                  for (let x = 0; x < shown.width; ++x) {
                    const px = within(x, plane.width, shown.width);
                    if (px < 0) continue;
                    ++inside;
                    const a = (y * shown.width + x) * 4, b = (py * plane.width + px) * 4;
                    if (s[a] !== p[b] || s[a + 1] !== p[b + 1] || s[a + 2] !== p[b + 2]) ++wrong;
                  }
                }
                return [wrong, inside];""")
            self.assertGreater(inside, 100000)
            self.assertEqual(wrong, 0)


if __name__ == "__main__":
    web_test.run(SITE)
