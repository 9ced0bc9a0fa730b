#!/usr/bin/python3
"""The pointer on tilepad's page, as a phone visitor uses it: in Chromium's mobile emulation
(390 x 844 CSS px, device pixel ratio 3, touch), a tap on the drawing walks the cursor to the tile
tapped and a finger dragged walks it along the path; the page's key script holds the arrows,
and the canvas equals the scripted machine's screen for them.

Usage: pointer_test.py SITE_DIRECTORY NATIVE_PROGRAM_DIRECTORY
Exit status 77 (a skip) when Chromium, ChromeDriver or Selenium is not installed."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import web_test  # noqa: E402 (first: a skip without Selenium)
import browser  # noqa: E402
from scripted_machine import run, tokens  # noqa: E402

SITE, PROGRAMS = web_test.folders(2)

# A point inside tilepad's tile whose cursor corner is (x, y): its middle, where the pixel
# edges meet, so a touch rounded to a whole CSS pixel still lands in the tile.
def tile_middle(x, y):
    return x + 2, y + 2


class PointerOnAPhone(web_test.SiteCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.browser.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                           {"width": 390, "height": 844, "deviceScaleFactor": 3, "mobile": True})
        cls.browser.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 1})

    def touch(self, kind, pixel=None):
        """A touch event at screen pixel (x, y) of the canvas, as it is shown now (none to lift)."""
        points = []
        if pixel is not None:
            x, y = self.browser.script(
                "const box = document.getElementById('screen').getBoundingClientRect();"
                "return [box.left + arguments[0] * box.width / 640, box.top + arguments[1] * box.height / 200];", *pixel)
            points = [{"x": x, "y": y, "id": 1}]
        self.browser.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})

    def test_a_tap_and_a_drag_on_the_drawing_walk_the_cursor_with_arrow_keys(self):
        self.browser.open("tilepad.html")
        # The machine has seen the editor's grid: the canvas no longer scrolls the page.
        self.browser.wait_until(lambda: self.browser.script(
            "return document.getElementById('screen').style.touchAction === 'none'"), "tilepad's pointer grid")
        # A tap on the model box does nothing; from the cursor at (160, 100), a tap five tiles
        # right, then a finger from there three tiles down and on two tiles down-left.
        self.touch("touchStart", (600, 170))
        self.touch("touchEnd")
        self.touch("touchStart", tile_middle(180, 100))
        self.touch("touchEnd")
        self.touch("touchStart", tile_middle(180, 100))
        self.touch("touchMove", tile_middle(180, 112))
        self.touch("touchMove", tile_middle(172, 120))
        self.touch("touchEnd")
        arrows = "{right}" * 5 + "{down}" * 3 + "{left}{down}{left}{down}"
        self.browser.wait_until(lambda: tokens(self.browser.key_script()) == tokens(arrows) or None,
                                "the arrows of the walk in the key script")

        native = run(PROGRAMS, "tilepad", arrows + "{wait 1}")
        self.assertEqual(native.status, 2, native.stderr)  # the script ran out: the editor waits on
        self.browser.wait_until(lambda: self.browser.canvas() == native.screen, "the canvas to show the walk drawn")
        replay = run(PROGRAMS, "tilepad", self.browser.key_script() + "{wait 1}")
        self.assertEqual(replay.screen, native.screen, "the page's own key script replays the session")
        self.assertEqual(self.browser.console_errors(), [])


if __name__ == "__main__":
    web_test.run(SITE)
