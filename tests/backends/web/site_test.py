#!/usr/bin/python3
"""The suite in a web browser: the built site in headless Chromium against the native programs
in the scripted machine. The pages' main cases (page_cases.py, which Firefox runs too), and what
only Chromium is asked here: keys stay with the canvas, the screen's size follows the window,
full screen and the mute button; an idle page costs little CPU.

Usage: site_test.py SITE_DIRECTORY NATIVE_PROGRAM_DIRECTORY
Exit status 77 (a skip) when Chromium, ChromeDriver or Selenium is not installed."""
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import web_test  # noqa: E402 (first: a skip without Selenium)
import browser  # noqa: E402
from page_cases import MainCases  # noqa: E402

SITE, PROGRAMS = web_test.folders(2)

class SiteTest(MainCases, web_test.SiteCase):
    """The main cases (page_cases.py), and the rest of each program's page in Chromium."""
    programs = PROGRAMS

    def test_keys_stay_with_the_canvas_and_the_page_keeps_its_shape_and_sound_setting(self):
        self.browser.open("tilepad.html")
        self.type_and_check("{tab}{down}{pgdn}{space}")
        self.assertEqual(self.browser.script("return document.activeElement.id"), "screen")
        self.assertEqual(self.browser.script("return window.scrollY"), 0)
        sound = self.browser.driver.find_element(browser.By.ID, "sound")
        sound.click()
        self.assertEqual((sound.text, self.browser.script("return Module.page.speaker.volume.gain.value")), ("Sound: off", 0))
        self.browser.driver.refresh()
        self.browser.open("tilepad.html")
        sound = self.browser.driver.find_element(browser.By.ID, "sound")
        self.assertEqual(sound.text, "Sound: off", "muting lasts")
        sound.click()
        self.assertEqual(sound.text, "Sound: on")
        full = self.browser.driver.find_element(browser.By.ID, "full-screen")
        full.click()
        # The canvas takes the keys back once the page hears of the full screen, a moment after the
        # browser says it is full screen.
        self.browser.wait_until(lambda: self.browser.script(
            "return document.fullscreenElement && document.activeElement.id === 'screen'"), "full screen, the canvas with the keys")
        self.browser.type(["{f11}"])
        self.browser.wait_until(lambda: self.browser.script("return document.fullscreenElement === null"), "F11 to leave it")
        widths = []
        for width, height in ((1400, 1000), (700, 600), (2000, 1400)):
            inner = "return [innerWidth, innerHeight]"
            before, resized = self.browser.script(inner), self.browser.driver.get_window_size() != {"width": width, "height": height}
            self.browser.driver.set_window_size(width, height)
            if resized:  # the page learns of the new size a while later; until then the old layout fits the old one
                self.browser.wait_until(lambda: self.browser.script(inner) != before, "the page resized to %dx%d" % (width, height))

            def laid_out():  # the largest 4:3 that fits: the page's width, or the first view's height
                # less what stands above the screen and the controls and key hints below it, but 240 CSS pixels high
                # at least; one canvas pixel a device pixel
                shown_width, shown_height, across, down, canvas = self.browser.script(
                    "const s = document.getElementById('screen'), r = s.getBoundingClientRect(), d = devicePixelRatio;"
                    "const m = document.getElementById('monitor').getBoundingClientRect(), hint = document.getElementById('page-keys');"
                    "const below = hint.getBoundingClientRect().bottom + parseFloat(getComputedStyle(hint).marginBottom) - m.bottom;"
                    "return [r.width * d, r.height * d, document.getElementById('monitor').clientWidth * d,"
                    " Math.max(240, document.documentElement.clientHeight - m.top - scrollY - below) * d, [s.width, s.height]];")
                four_by_three = abs(shown_width * 3 - shown_height * 4) <= 4
                largest = shown_width <= across and shown_height <= down and (shown_width > across - 2 or shown_height > down - 2)
                return shown_width if four_by_three and largest and canvas == [round(shown_width), round(shown_height)] else None

            widths.append(self.browser.wait_until(laid_out, "the screen laid out at %dx%d" % (width, height)))
        self.assertTrue(widths[1] < widths[0] < widths[2], "the screen follows the page: %s" % widths)
        self.browser.driver.set_window_size(1400, 1000)

    def test_idle_page_uses_little_cpu(self):
        """Measures the whole browser's CPU time over five seconds (printed; docs/web.md has the
        figures): the site's index (no program) for comparison, tilepad waiting for a key, and
        whirl640 drawing its lines."""
        figures = {}
        count = "return window.Module ? [Module.page.frames, Module.page.turns] : [0, 0]"
        for page, keys, what in (("index.html", "", "the index page, no program"),
                                 ("tilepad.html", "{esc}", "tilepad waiting for a key"),  # a key the editor ignores
                                 ("whirl640.html", "x", "whirl640 animating")):
            if page == "index.html":
                self.browser.driver.get(self.site.url + page)
            else:
                # Measured from where the program stays: its key taken (tilepad's loop polls, its
                # screen drawn; whirl640 animates), and a few turns of the machine's loop after it,
                # so that a frame held back until it was due has been presented.
                self.browser.open(page)
                self.type_and_check(keys)
                turns = self.browser.script(count)[1]
                self.browser.wait_until(lambda: self.browser.script(count)[1] > turns + 3, "the machine's loop to go on")
            before, used, started = self.browser.script(count), self.browser.cpu_seconds(), time.monotonic()
            time.sleep(5)
            seconds = time.monotonic() - started
            share = (self.browser.cpu_seconds() - used) / seconds
            after = self.browser.script(count)
            figures[page] = ((after[0] - before[0]) / seconds, (after[1] - before[1]) / seconds)
            print("%s: %.1f %% of a core for the whole browser; %.0f frames and %.0f turns of the loop a second"
                  % ((what, 100 * share) + figures[page]))
        # What keeps an idle page cheap, and holds however busy the machine is: no frame drawn,
        # and the machine's loop waking only at its long idle stretches (50 ms), not every frame.
        frames, turns = figures["tilepad.html"]
        self.assertEqual(frames, 0, "an idle tilepad page draws nothing")
        self.assertLessEqual(turns, 25, "an idle tilepad page sleeps in 50 ms stretches")


if __name__ == "__main__":
    web_test.run(SITE)
