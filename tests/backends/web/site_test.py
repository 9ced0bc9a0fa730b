#!/usr/bin/python3
"""The suite in a web browser: the built site in headless Chromium against the native programs
in the scripted machine. Each program's keys, typed on its page, give the canvas that the
scripted machine's dump of the same key script shows, pixel for pixel, and the same tones;
tilepad's picture survives a reload and downloads byte for byte as the native save; the page
logs no error; an idle page costs little CPU.

Usage: site_test.py SITE_DIRECTORY NATIVE_PROGRAM_DIRECTORY
Exit status 77 (a skip) when Chromium, ChromeDriver or Selenium is not installed."""
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import web_test  # noqa: E402 (first: a skip without Selenium)
import browser  # noqa: E402
from scripted_machine import differences, run, tokens  # noqa: E402

SITE, PROGRAMS = web_test.folders(2)

# tilepad: steps with the pen on and off, both colours, three tools, and keys that do nothing
# in the editor (so only the page's key script shows that they came through).
DRAWING = ("{right}{right}{down}{space}{right}{right}{right}{down}{down}+{left}{left}{tab}{up}{tab}"
           "+{right}{right}{esc}{f1}{home}{pgdn}{del}{ins}{end}{pgup}{f10}{code 1}{down}-{down}{space}{up}")
NOUNS = "n{enter}1{enter}LIGHTHOUSE{enter}2{enter}HARBOUR{enter}3{enter}"
SHOW_TO_ITS_END = "{wait 100000}"  # the show's polls find no key; the question after skips the rest


def with_cursor(screen, row, column, mode):
    """The screen with line input's cursor lit at (row, column): the cell's two bottom lines."""
    width, height, rows = screen
    ink = {0: b"\xaa\xaa\xaa", 1: b"\xff\xff\xff", 2: b"\xff\xff\xff"}[mode]
    cell = 8
    rows = list(rows)
    for line in (6, 7):
        y = (row - 1) * 8 + line
        start = (column - 1) * cell * 3
        rows[y] = rows[y][:start] + ink * cell + rows[y][start + cell * 3:]
    return width, height, rows


def cursor_of(run_result):
    """The text cursor (row, column) and mode from the run's {shot cursor.txt}."""
    lines = run_result.file("cursor.txt").decode("utf-8").split("\n")
    mode = int(lines[0].split()[1])
    row, column = (int(n) for n in lines[2].split()[1:3])
    return row, column, mode


class SiteTest(web_test.SiteCase):
    def setUp(self):
        self.browser.driver.get(self.site.url + "index.html")
        self.browser.clear_storage()
        self.browser.console_errors()  # forget what came before

    def tearDown(self):
        self.assertEqual(self.browser.console_errors(), [])

    def native(self, program, script, files=None):
        return run(PROGRAMS, program, script, files)

    def assert_canvas_becomes(self, *expected, what):
        """Waits until the canvas equals one of `expected` screens, pixel for pixel."""
        last = [""]

        def matches():
            shown = self.browser.canvas()
            found = [differences(shown, screen) for screen in expected]
            last[0] = min(found, key=len)
            return "" in found

        try:
            self.browser.wait_until(matches, what)
        except AssertionError as error:
            self.fail("%s: %s" % (error, last[0]))

    def at_prompt(self, program, script, files=None):
        """The native screen where `script` leaves the program waiting for typing, both with the
        cursor dark and lit."""
        native = self.native(program, script + "{shot cursor.txt}", files)
        self.assertEqual(native.status, 2, native.stderr)
        return native.screen, with_cursor(native.screen, *cursor_of(native))

    def type_and_check(self, script):
        """Types the tokens of `script` and checks that the page took every one of them."""
        sent = tokens(script)
        before = len(tokens(self.browser.key_script()))
        self.browser.type(sent)
        self.browser.wait_until(lambda: tokens(self.browser.key_script())[before:] == sent or None,
                                "the program to take " + script)

    def test_tilepad_prompt_matches_the_scripted_machine(self):
        self.browser.open("tilepad.html")
        script = DRAWING + "shousx{bs}e"
        self.type_and_check(script)
        self.assert_canvas_becomes(*self.at_prompt("tilepad", script), what="the save prompt")

    def test_tilepad_picture_survives_a_reload_and_downloads_as_the_native_save(self):
        saved = self.native("tilepad", DRAWING + "shouse{enter}q")
        self.assertEqual(saved.status, 0, saved.stderr)
        self.browser.open("tilepad.html")
        self.type_and_check(DRAWING + "shouse{enter}")
        self.browser.wait_until(lambda: self.browser.script(
            "return Module.storage.stored.has('house')"
            " && document.querySelector('#file-list a.download') !== null"), "the picture in the storage")
        self.browser.driver.find_element(browser.By.CSS_SELECTOR, "#file-list a.download").click()
        self.assertEqual(self.browser.downloaded("house"), saved.file("house"))

        self.browser.driver.refresh()
        self.browser.open("tilepad.html")
        self.type_and_check("lhouse{enter}s")
        self.assert_canvas_becomes(*self.at_prompt("tilepad", "lhouse{enter}s", {"house": saved.file("house")}),
                                   what="the loaded picture")

    def test_tileview_shows_an_uploaded_picture_and_ends_on_any_key(self):
        picture = self.native("tilepad", DRAWING + "shouse{enter}q").file("house")
        self.browser.open("tileview.html")
        path = os.path.join(self.browser.downloads, "house")
        with open(path, "wb") as upload:
            upload.write(picture)
        self.browser.driver.find_element(browser.By.ID, "upload").send_keys(path)
        self.browser.wait_until(lambda: self.browser.script(
            "return Module.storage.list().some(f => f.name === 'house')"), "the uploaded picture")
        self.browser.driver.find_element(browser.By.ID, "screen").click()  # the keys go to the canvas again
        script = "house{enter}{f5}"  # F5 is the program's key here, not the browser's reload
        self.type_and_check(script)
        self.browser.wait_until(self.browser.ended, "the end of tileview")
        native = self.native("tileview", script, {"house": picture})
        self.assertEqual(native.status, 0, native.stderr)
        self.assertEqual(differences(self.browser.canvas(), native.screen), "")

    def test_wordtint_show_and_tones_match_the_scripted_machine(self):
        self.browser.open("wordtint.html")
        self.type_and_check(NOUNS)
        self.assert_canvas_becomes(*self.at_prompt("wordtint", NOUNS + SHOW_TO_ITS_END), what="the end of the show")
        self.type_and_check("n{enter}")
        self.browser.wait_until(self.browser.ended, "the end of wordtint")
        native = self.native("wordtint", NOUNS + SHOW_TO_ITS_END + "n{enter}")
        self.assertEqual(native.status, 0, native.stderr)
        self.assertEqual(differences(self.browser.canvas(), native.screen), "")
        self.assertGreater(len(native.tones), 20)
        self.assertEqual(self.browser.tones(), native.tones)
        # The first key started WebAudio, which sounded every tone but the silent ones.
        self.assertEqual(self.browser.script("return [Module.page.speaker.audio.state, Module.page.speaker.heard]"),
                         ["running", len([f for f, _ in native.tones if f >= 37])])
        # The page's own key script, with the polls the show made, replays the same run.
        replay = self.native("wordtint", self.browser.key_script())
        self.assertEqual((replay.status, replay.tones), (0, native.tones), replay.stderr)
        self.assertEqual(differences(replay.screen, native.screen), "")

    def check_whirl(self, program):
        self.browser.open(program + ".html")
        title = self.native(program, "")
        self.assert_canvas_becomes(title.screen, what="the title")
        self.type_and_check("x")
        frames = self.browser.script("return Module.page.frames")
        self.browser.wait_until(lambda: self.browser.script("return Module.page.frames") > frames + 20, "lines drawn")
        self.type_and_check("q")
        self.browser.wait_until(self.browser.ended, "the end of " + program)
        # The picture depends on how often the program polled: the page's key script says.
        replay = self.native(program, self.browser.key_script())
        self.assertEqual(replay.status, 0, replay.stderr)
        self.assertEqual(differences(self.browser.canvas(), replay.screen), "")
        self.assertEqual(self.browser.tones(), replay.tones)

    def test_whirl320_matches_the_scripted_machine_of_its_key_script(self):
        self.check_whirl("whirl320")

    def test_whirl640_matches_the_scripted_machine_of_its_key_script(self):
        self.check_whirl("whirl640")

    def test_credits_banner_stays_and_runs_again(self):
        native = self.native("credits", "")
        self.assertEqual(native.status, 0, native.stderr)
        self.browser.open("credits.html")
        for run_number in range(2):
            if run_number:
                self.browser.driver.find_element(browser.By.ID, "run-again").click()
                self.browser.open("credits.html")
            self.browser.wait_until(self.browser.ended, "the end of credits")
            self.assertEqual(differences(self.browser.canvas(), native.screen), "")
            self.assertTrue(self.browser.driver.find_element(browser.By.ID, "run-again").is_displayed())

    def test_fatal_error_shows_the_report(self):
        self.browser.open("tileview.html")
        self.type_and_check("nosuch{enter}")
        native = self.native("tileview", "nosuch{enter}")
        self.assertEqual(native.status, 1)
        self.assert_canvas_becomes(native.screen, what="the error report")
        # Keys typed in the report's first half second are thrown away: press until one counts,
        # each on the canvas, since the page's Run again takes the focus at the end (a space
        # there would start the program anew).
        canvas = self.browser.driver.find_element(browser.By.ID, "screen")

        def pressed_to_the_end():
            canvas.send_keys(" ")
            return self.browser.ended()

        self.browser.wait_until(pressed_to_the_end, "a key to end the report")
        self.assertEqual(tokens(self.browser.key_script()), tokens("nosuch{enter}{space}"))
        self.assertEqual(differences(self.browser.canvas(), native.screen), "")
        self.assertIn("Error 53 occurred in tileview", self.browser.driver.find_element(browser.By.ID, "messages").text)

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
