"""The program pages' main cases, the same in every browser (self.browser: a page_state.PageState
of Chromium or Firefox): each page's first picture is the scripted machine's; each program's
keys, typed on its page, all reach it and give the canvas the scripted machine's dump of the
same key script shows, pixel for pixel, and the same tones (whirl's and wordtint's show as the
scripted machine's run of the page's own key script); a tilepad picture survives a reload and
downloads as the native save; tileview shows an uploaded picture; credits runs again; the error
report; Pause holds the machine until the next key. A test class takes these mixins beside
unittest.TestCase and names the native programs' folder as `programs`."""
import os

from page_state import Keys
from scripted_machine import differences, run, tokens

# tilepad: steps with the pen on and off, both colours, three tools, and keys that do nothing
# in the editor (so only the page's key script shows that they came through).
DRAWING = ("{right}{right}{down}{space}{right}{right}{right}{down}{down}+{left}{left}{tab}{up}{tab}"
           "+{right}{right}{esc}{f1}{home}{pgdn}{del}{ins}{end}{pgup}{f10}{code 1}{down}-{down}{space}{up}")

# Each page's first picture: where the program first waits for a key with an empty key script
# (at a line input, whose cursor blinks, or not), or its end (credits runs through on its own).
NOUNS = "n{enter}1{enter}LIGHTHOUSE{enter}2{enter}HARBOUR{enter}3{enter}"
SHOW_TO_ITS_END = "{wait 100000}"  # the show's polls find no key; the question after skips the rest

FIRST_PICTURES = [("tilepad", "keys"), ("tileview", "line"), ("wordtint", "line"), ("whirl320", "keys"),
                  ("whirl640", "keys"), ("credits", "end")]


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


class PageChecks:
    """What the cases compare a page with: the scripted machine's runs, and the keys the page took."""
    programs = None  # the native programs' folder

    def native(self, program, script, files=None):
        return run(self.programs, program, script, files)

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


class MainCases(PageChecks):
    """Each case from the site's index with its storage emptied; the page logs no error."""

    def setUp(self):
        self.browser.go(self.site.url + "index.html")
        self.browser.clear_storage()
        self.browser.console_errors()  # forget what came before

    def tearDown(self):
        self.assertEqual(self.browser.console_errors(), [])

    def test_each_page_first_picture_is_the_scripted_machines(self):
        for program, waits_at in FIRST_PICTURES:
            with self.subTest(page=program):
                self.browser.open(program + ".html")
                if waits_at == "end":
                    native = self.native(program, "")
                    self.assertEqual(native.status, 0, native.stderr)
                    self.browser.wait_until(self.browser.ended, "the end of " + program)
                    self.assertEqual(differences(self.browser.canvas(), native.screen), "")
                elif waits_at == "line":
                    self.assert_canvas_becomes(*self.at_prompt(program, ""), what="the first picture of " + program)
                else:
                    native = self.native(program, "")
                    self.assertEqual(native.status, 2, native.stderr)
                    self.assert_canvas_becomes(native.screen, what="the first picture of " + program)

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
        self.browser.click("#file-list a.download")
        self.assertEqual(self.browser.downloaded("house"), saved.file("house"))

        self.browser.reload()
        self.browser.open("tilepad.html")
        self.type_and_check("lhouse{enter}s")
        self.assert_canvas_becomes(*self.at_prompt("tilepad", "lhouse{enter}s", {"house": saved.file("house")}),
                                   what="the loaded picture")

    def check_whirl(self, program):
        """The title, lines drawn after a key, and the end, as the scripted machine runs the
        page's own key script (how often the program polled sets the picture)."""
        self.browser.open(program + ".html")
        title = self.native(program, "")
        self.assert_canvas_becomes(title.screen, what="the title")
        self.type_and_check("x")
        frames = self.browser.script("return Module.page.frames")
        self.browser.wait_until(lambda: self.browser.script("return Module.page.frames") > frames + 20, "lines drawn")
        self.type_and_check("q")
        self.browser.wait_until(self.browser.ended, "the end of " + program)
        replay = self.native(program, self.browser.key_script())
        self.assertEqual(replay.status, 0, replay.stderr)
        self.assertEqual(differences(self.browser.canvas(), replay.screen), "")
        self.assertEqual(self.browser.tones(), replay.tones)

    def test_whirl320_matches_the_scripted_machine_of_its_key_script(self):
        self.check_whirl("whirl320")

    def test_whirl640_matches_the_scripted_machine_of_its_key_script(self):
        self.check_whirl("whirl640")

    def test_tileview_shows_an_uploaded_picture_and_ends_on_any_key(self):
        picture = self.native("tilepad", DRAWING + "shouse{enter}q").file("house")
        self.browser.open("tileview.html")
        path = os.path.join(self.browser.downloads, "house")
        with open(path, "wb") as upload:
            upload.write(picture)
        self.browser.set_files("#upload", path)
        self.browser.wait_until(lambda: self.browser.script(
            "return Module.storage.list().some(f => f.name === 'house')"), "the uploaded picture")
        self.browser.click("#screen")  # the keys go to the canvas again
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
        # The first key started WebAudio, which was given every tone but the silent ones (and
        # sounded them, in a browser that has an output with no sound device).
        state, heard = self.browser.script("return [Module.page.speaker.audio.state, Module.page.speaker.heard]")
        self.assertEqual(heard, len([f for f, _ in native.tones if f >= 37]))
        if self.browser.sounds_without_a_device:
            self.assertEqual(state, "running")
        # The page's own key script, with the polls the show made, replays the same run.
        replay = self.native("wordtint", self.browser.key_script())
        self.assertEqual((replay.status, replay.tones), (0, native.tones), replay.stderr)
        self.assertEqual(differences(replay.screen, native.screen), "")

    def test_credits_banner_stays_and_runs_again(self):
        native = self.native("credits", "")
        self.assertEqual(native.status, 0, native.stderr)
        self.browser.open("credits.html")
        for run_number in range(2):
            if run_number:  # Run again loads the page anew: its program starts in a new document
                self.browser.script("window.beforeRunAgain = true")
                self.browser.click("#run-again")
                self.browser.wait_until(lambda: self.browser.script(
                    "return !window.beforeRunAgain && !!(window.Module && Module.calledRun)"), "the page loaded again")
            self.browser.wait_until(self.browser.ended, "the end of credits")
            self.assertEqual(differences(self.browser.canvas(), native.screen), "")
            self.assertTrue(self.browser.script("return document.getElementById('run-again').checkVisibility()"))

    def test_fatal_error_shows_the_report(self):
        self.browser.open("tileview.html")
        self.type_and_check("nosuch{enter}")
        native = self.native("tileview", "nosuch{enter}")
        self.assertEqual(native.status, 1)
        self.assert_canvas_becomes(native.screen, what="the error report")
        # Keys typed in the report's first half second are thrown away: press until one counts,
        # each on the canvas, since the page's Run again takes the focus at the end (a space
        # there would start the program anew).

        def pressed_to_the_end():
            self.browser.script("document.getElementById('screen').focus()")
            self.browser.press(" ")
            return self.browser.ended()

        self.browser.wait_until(pressed_to_the_end, "a key to end the report")
        self.assertEqual(tokens(self.browser.key_script()), tokens("nosuch{enter}{space}"))
        self.assertEqual(differences(self.browser.canvas(), native.screen), "")
        self.assertIn("Error 53 occurred in tileview", self.browser.script("return document.getElementById('messages').innerText"))


class PauseCase(PageChecks):
    def test_pause_holds_the_picture_until_the_next_key(self):
        self.browser.open("whirl640.html")
        self.browser.press("x")
        frames = lambda: self.browser.script("return Module.page.frames")  # noqa: E731
        start = frames()
        self.browser.wait_until(lambda: frames() > start + 10, "lines drawn")
        self.browser.press(Keys.PAUSE)
        self.assertIn("Paused", self.browser.script("return document.getElementById('state').textContent"))
        # The machine stops at its next turn; then the browser draws many frames of its own.
        self.browser.wait_until(lambda: self.browser.script("return Module.page.paused"), "the pause")
        held = self.browser.animation_frames(3)
        still = self.browser.canvas()
        self.browser.animation_frames(60)
        self.assertEqual((frames(), self.browser.canvas()), (held, still))
        self.browser.press("z")  # goes on, and no further
        self.browser.wait_until(lambda: frames() > held + 10, "the lines again")
        self.browser.press("q")
        self.browser.wait_until(self.browser.ended, "the end of whirl640")
        self.assertEqual(tokens(self.browser.key_script()), ["x", "q"])
