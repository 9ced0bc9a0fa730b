#!/usr/bin/python3
"""Pictures and runs shared as links, in headless Chromium against the native programs in the
scripted machine: a picture drawn and saved in tilepad, shared, opens in another browser's
tileview page as the scripted machine shows it, and "Edit a copy" keeps it there while the first
browser's files stay as they were; a wordtint run shared as a link replays to the scripted
machine's screens at every key, its final screen and its tones, holds still while paused, and
ends sooner at x4; links that cannot be read show their sentence, run nothing and save nothing;
the files panel shows each picture as tilepng draws it, and a delete can be undone.

Usage: links_test.py SITE_DIRECTORY NATIVE_PROGRAM_DIRECTORY WRITE_HOSTILE_LINKS
Exit status 77 (a skip) when Chromium, ChromeDriver or Selenium is not installed."""
import base64
import io
import os
import subprocess
import sys
import tempfile
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import web_test  # noqa: E402 (first: a skip without Selenium)
import browser  # noqa: E402
from scripted_machine import TOKEN, differences, read_png, run, tokens  # noqa: E402

SITE, PROGRAMS, HOSTILE_LINKS = web_test.folders(3)

DRAWING = "{right}{space}{right}{right}{down}{tab}{down}{left}{left}+{up}{right}"
NOUNS = "n{enter}1{enter}LIGHTHOUSE{enter}2{enter}HARBOUR{enter}3{enter}"


def click(chromium, selector):
    chromium.driver.find_element(browser.By.CSS_SELECTOR, selector).click()


def storage_files(chromium):
    """{name: bytes} of what the page's folder of saved files holds."""
    return {f["name"]: bytes(chromium.script("return Array.from(Module.storage.read(arguments[0]))", f["name"]))
            for f in chromium.script("return Module.storage.list()")}


def stored_names(chromium):
    """The names the browser's storage itself holds (its database, not the page's folder)."""
    return sorted(chromium.driver.execute_async_script("""
        const done = arguments[0];
        const opening = indexedDB.open(Module.storage.databaseName);
        opening.onsuccess = () => {
          const keys = opening.result.transaction('files').objectStore('files').getAllKeys();
          keys.onsuccess = () => { opening.result.close(); done(keys.result); };
        };"""))


def canvas_rgba_rows(chromium, selector):
    """(width, height, rows of RGB bytes) of a canvas of the page, as Browser.canvas reads the screen."""
    width, height, data = chromium.script(
        "const c = document.querySelector(arguments[0]); const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;"
        "let s = ''; for (let i = 0; i < d.length; i += 8192) s += String.fromCharCode.apply(null, d.subarray(i, i + 8192));"
        "return [c.width, c.height, btoa(s)];", selector)
    rgba = base64.b64decode(data)
    rgb = bytearray(width * height * 3)
    for channel in range(3):
        rgb[channel::3] = rgba[channel::4]
    return width, height, [bytes(rgb[y * width * 3:(y + 1) * width * 3]) for y in range(height)]


def tilepng_image(picture):
    """tilepng's image of a picture file, as (width, height, rows)."""
    with tempfile.TemporaryDirectory(prefix="quillwork-links-") as folder:
        source, image = os.path.join(folder, "picture"), os.path.join(folder, "picture.png")
        with open(source, "wb") as out:
            out.write(picture)
        subprocess.run([os.path.join(PROGRAMS, "tilepng"), source, "-o", image], check=True, timeout=60)
        with open(image, "rb") as png:
            return read_png(png.read())


def last_frame_of_gif(data):
    """(width, height, rows of RGB bytes) of a GIF's last frame as a viewer shows it, by Pillow."""
    from PIL import Image, ImageSequence
    with Image.open(io.BytesIO(data)) as image:
        frames = [frame.convert("RGB") for frame in ImageSequence.Iterator(image)]
    last = frames[-1]
    rgb = last.tobytes()
    return last.width, last.height, [rgb[y * last.width * 3:(y + 1) * last.width * 3] for y in range(last.height)]


def with_shot_before_each_key(script):
    """The script with a {shot N.png} before each of its keys, as the replay keeps its screens."""
    out, count = [], 0
    for token in TOKEN.findall(script.replace("\n", "").replace("\r", "")):
        if not token.startswith("{wait "):
            out.append("{shot %d.png}" % count)
            count += 1
        out.append(token)
    return "".join(out), count


class LinksTest(web_test.SiteCase):
    def setUp(self):
        self.browser.driver.get(self.site.url + "index.html")
        self.browser.clear_storage()
        self.browser.console_errors()  # forget what came before
        self.others = []

    def tearDown(self):
        for other in self.others:
            other.quit()
        self.assertEqual(self.browser.console_errors(), [])

    def another_browser(self):
        """A browser with a profile of its own: none of the first one's files."""
        other = browser.Browser(self.site)
        self.others.append(other)
        return other

    def type_and_wait(self, chromium, script):
        sent = tokens(script)
        before = len(tokens(chromium.key_script()))
        chromium.type(sent)
        chromium.wait_until(lambda: tokens(chromium.key_script())[before:] == sent or None, "the program to take " + script)

    def draw_and_save(self, chromium, name):
        chromium.open("tilepad.html")
        self.type_and_wait(chromium, DRAWING + "s" + name + "{enter}")
        chromium.wait_until(lambda: chromium.script("return Module.storage.stored.has(arguments[0])", name), name + " stored")
        return storage_files(chromium)[name]

    def shared_link(self, chromium, button):
        click(chromium, button)
        return chromium.wait_until(lambda: chromium.script(
            "const f = document.querySelector('#shared-link input'); return f && !f.hidden && f.value"), "the link shown")

    def assert_screen_is(self, chromium, expected, what):
        last = [""]

        def matches():
            last[0] = differences(chromium.canvas(), expected)
            return last[0] == ""
        try:
            chromium.wait_until(matches, what)
        except AssertionError as error:
            self.fail("%s: %s" % (error, last[0]))

    def test_a_shared_picture_opens_in_another_browser_and_a_copy_is_kept_there(self):
        picture = self.draw_and_save(self.browser, "house")
        link = self.shared_link(self.browser, "#share-picture")
        self.assertTrue(link.startswith(self.site.url + "tileview.html#"), link)
        # No share sheet in headless Chromium: the link is copied, or shown to be copied.
        self.assertIn(self.browser.wait_until(lambda: self.browser.script(
            "const said = document.querySelector('#shared-link span').textContent; return said !== 'The link:' && said"),
            "what became of the link"), ["Link copied:", "Copy this link:"])
        files_before = storage_files(self.browser)

        other = self.another_browser()
        other.driver.get(link)
        other.wait_until(lambda: other.script("return !!(window.Module && Module.calledRun)"), "the viewer to start")
        # As `tileview picture`, whose argument answers the question for the name as typed.
        native = run(PROGRAMS, "tileview", "picture{enter}", {"picture": picture})
        self.assertEqual(native.status, 2, native.stderr)
        self.assert_screen_is(other, native.screen, "the shared picture")
        # Shown from the throwaway folder: nothing is among the saved files, nothing in the storage.
        self.assertEqual((storage_files(other), stored_names(other)), ({}, []))
        click(other, "#download-picture")
        self.assertEqual(differences(read_png(other.downloaded("shared.png")), tilepng_image(picture)), "")

        click(other, "#edit-copy")
        other.wait_until(lambda: other.script("return location.pathname.endsWith('/tilepad.html') && !!(window.Module && Module.calledRun)"),
                         "the editor on the copy")
        self.assertEqual(other.script("return location.search"), "?open=shared")
        self.assertEqual(storage_files(other), {"shared": picture})
        self.assertEqual(stored_names(other), ["shared"])
        # The editor loaded it as L would.
        loaded = run(PROGRAMS, "tilepad", "lshared{enter}", {"shared": picture})
        self.assertEqual(loaded.status, 2, loaded.stderr)
        self.assert_screen_is(other, loaded.screen, "the copy in the editor")
        self.assertEqual(other.script("return Module.page.keyScript"), "")
        # The first browser's files are as they were.
        self.assertEqual(storage_files(self.browser), files_before)
        self.assertEqual(stored_names(self.browser), ["house"])

    def wordtint_run(self):
        """A whole wordtint run on the page, its show and its end: its key script and its run link."""
        chromium = self.browser
        chromium.open("wordtint.html")
        self.type_and_wait(chromium, NOUNS)
        chromium.wait_until(lambda: chromium.script("return Module.page.readingLine"), "the question after the show")
        self.type_and_wait(chromium, "n{enter}")
        chromium.wait_until(chromium.ended, "the end of wordtint")
        link = self.shared_link(chromium, "#share-run")
        self.assertTrue(link.startswith(self.site.url + "wordtint.html#"), link)
        return chromium.key_script(), link

    def test_a_shared_run_replays_as_the_scripted_machine_runs_its_key_script(self):
        script, link = self.wordtint_run()

        shots_script, keys = with_shot_before_each_key(script)
        native = run(PROGRAMS, "wordtint", shots_script)
        self.assertEqual(native.status, 0, native.stderr)
        self.assertGreater(len(native.tones), 20)

        other = self.another_browser()
        parts = urllib.parse.urlsplit(link)
        other.driver.get(urllib.parse.urlunsplit(parts._replace(query="screens")))
        other.wait_until(lambda: other.script("return !!(window.Module && Module.calledRun)"), "the replay to start")
        other.wait_until(other.ended, "the replay's end", timeout=120)
        self.assertEqual(differences(other.canvas(), native.screen), "")
        self.assertEqual(other.tones(), native.tones)
        self.assertEqual(other.script("return [Module.page.replayPressed, Module.page.replayTotal]"), [keys, keys])
        for shot in range(keys):
            shown = read_png(bytes(other.script("return Array.from(Module.FS.readFile(arguments[0]))", "/replay-shots/%d.png" % shot)))
            self.assertEqual(differences(shown, native.screen_of("%d.png" % shot)), "", "the screen before key %d" % shot)
        click(other, "#replay-png")
        self.assertEqual(differences(read_png(other.downloaded("wordtint.png")), native.screen), "")
        # Its GIF, recorded as the scripted machine records (a 320-pixel plane twice across in
        # a recording begun at 640), ends on that screen.
        click(other, "#replay-gif")
        width, height, rows = last_frame_of_gif(other.downloaded("wordtint.gif"))
        self.assertEqual((width, height), (640, 200))
        if native.screen[0] == 320:
            self.assertTrue(all(row[i:i + 3] == row[i + 3:i + 6] for row in rows for i in range(0, len(row), 6)))
            width, rows = 320, [b"".join(row[i:i + 3] for i in range(0, len(row), 6)) for row in rows]
        self.assertEqual(differences((width, height, rows), native.screen), "")
        # The replay saved nothing and left the visitor's files alone.
        self.assertEqual((storage_files(other), stored_names(other)), ({}, []))

    def test_what_a_replayed_run_saves_stays_in_the_throwaway_folder(self):
        picture = self.draw_and_save(self.browser, "house")
        link = self.shared_link(self.browser, "#share-run")
        other = self.another_browser()
        other.driver.get(link)
        other.wait_until(lambda: other.script("return !!(window.Module && Module.calledRun)"), "the replay to start")
        other.wait_until(other.ended, "the replay's end", timeout=120)
        self.assertEqual(bytes(other.script("return Array.from(Module.FS.readFile('/link/house'))")), picture)
        self.assertEqual((storage_files(other), stored_names(other)), ({}, []))
        self.assertEqual(stored_names(self.browser), ["house"])

    def test_a_paused_replay_holds_its_screen_and_x4_ends_first(self):
        chromium = self.browser
        _, link = self.wordtint_run()

        # Pause: the machine stands in its turn, and the screen and the tones with it.
        chromium.driver.get(link)
        # Every key is in once the nouns are: then the show plays its tones until the question.
        chromium.wait_until(lambda: chromium.script("return Module.page.tones.length > 2 && !Module.page.ended"),
                            "the show under way")
        click(chromium, "#play")
        chromium.wait_until(lambda: chromium.script("return Module.page.paused"), "the pause")
        # The machine stops in the turn it is in: sixty of the browser's frames after that, nothing has moved.
        sixty_frames = "const done = arguments[0]; let n = 0; const f = () => (++n >= 60 ? done() : requestAnimationFrame(f)); f();"
        chromium.driver.execute_async_script(sixty_frames)
        held = (chromium.canvas(), chromium.script("return [Module.page.tones.length, Module.page.turns, Module.page.replayPressed]"))
        chromium.driver.execute_async_script(sixty_frames)
        self.assertEqual(held, (chromium.canvas(), chromium.script(
            "return [Module.page.tones.length, Module.page.turns, Module.page.replayPressed]")))
        click(chromium, "#play")
        chromium.wait_until(lambda: not chromium.script("return Module.page.paused"), "play again")

        # Two windows of the same run, both paused early in the show, the one at x1 let go first:
        # the one at x4 ends while the other has tones of the show still to play.
        def paused_early(speed):
            chromium.driver.get(self.site.url + "index.html")  # a page of its own: the link loads anew
            chromium.driver.get(link)
            chromium.wait_until(lambda: chromium.script("return Module.page.tones.length > 0"), "the show's first tone")
            click(chromium, "#play")
            chromium.wait_until(lambda: chromium.script("return Module.page.paused"), "the pause")
            click(chromium, ".speed[data-speed='%d']" % speed)
            self.assertEqual(chromium.script("return [Module.page.replaySpeed, Module.page.ended]"), [speed, False])
            return chromium.driver.current_window_handle
        slow = paused_early(1)
        chromium.driver.switch_to.new_window("window")
        fast = paused_early(4)
        chromium.driver.switch_to.window(slow)
        click(chromium, "#play")
        chromium.driver.switch_to.window(fast)
        click(chromium, "#play")
        chromium.wait_until(chromium.ended, "the x4 replay's end", timeout=120)
        whole = chromium.script("return Module.page.tones.length")
        chromium.driver.switch_to.window(slow)
        played, ended = chromium.script("return [Module.page.tones.length, Module.page.ended]")
        self.assertFalse(ended)
        self.assertLess(played, whole)
        chromium.driver.switch_to.window(fast)
        chromium.driver.close()
        chromium.driver.switch_to.window(slow)

    def test_links_that_cannot_be_read_show_their_sentence_and_do_nothing(self):
        # The table: each kind of link the codec refuses, with the sentence its own reader gives.
        table = subprocess.run([HOSTILE_LINKS], check=True, capture_output=True, text=True, timeout=60).stdout
        cases = [line.split("\t") for line in table.splitlines()]
        for case in cases:
            if case[0] == "a program this site does not have":  # the codec reads it; the page refuses it
                case[3] = "The link is for a program this site does not have: nosuch."
        self.browser.open("tilepad.html")
        for what, page, hostile, sentence in cases:
            with self.subTest(link=what):
                self.assertTrue(sentence)
                self.browser.driver.get(self.site.url + page + ".html#" + hostile)
                shown = self.browser.wait_until(lambda: self.browser.script(
                    "const p = document.getElementById('failure'); return p && p.textContent"), "the sentence")
                self.assertEqual(shown, sentence)
                # In the screen's place, and the program never started.
                self.assertEqual(self.browser.script(
                    "return [location.pathname, document.getElementById('screen').classList.contains('failed'),"
                    " document.getElementById('failure').previousElementSibling.id, Module.page.frames,"
                    " Module.page.keyScript, Module.FS.analyzePath('/link').exists]"),
                    ["/" + page + ".html", True, "screen", 0, "", False])
                self.assertEqual((storage_files(self.browser), stored_names(self.browser)), ({}, []))

    def test_the_gallery_shows_each_picture_as_tilepng_draws_it_and_a_delete_can_be_undone(self):
        chromium = self.browser
        picture = self.draw_and_save(chromium, "house")
        chromium.wait_until(lambda: chromium.script("return document.querySelector('#file-list canvas.thumbnail') !== null"),
                            "the thumbnail")
        self.assertEqual(differences(canvas_rgba_rows(chromium, "#file-list canvas.thumbnail"), tilepng_image(picture)), "")
        for label in ("Open house", "Share house", "Download house as PNG", "Delete house"):
            height = chromium.script("return document.querySelector(`#file-list button[aria-label='${arguments[0]}']`)"
                                     ".getBoundingClientRect().height", label)
            self.assertGreaterEqual(height, 44, label)
        click(chromium, "#file-list button[aria-label='Download house as PNG']")
        self.assertEqual(differences(read_png(chromium.downloaded("house.png")), tilepng_image(picture)), "")
        time_before = chromium.script("return Module.storage.list()[0].time")

        click(chromium, "#file-list button[aria-label='Delete house']")
        chromium.wait_until(lambda: stored_names(chromium) == [], "house gone from the storage")
        self.assertEqual(storage_files(chromium), {})
        self.assertEqual(chromium.script("return document.getElementById('undo-delete').hidden"), False)
        click(chromium, "#undo")
        chromium.wait_until(lambda: stored_names(chromium) == ["house"], "house back in the storage")
        self.assertEqual(storage_files(chromium), {"house": picture})
        self.assertEqual(chromium.script("return Module.storage.list()[0].time"), time_before)
        self.assertTrue(chromium.script("return document.getElementById('undo-delete').hidden"))
        chromium.wait_until(lambda: chromium.script("return document.querySelector('#file-list canvas.thumbnail') !== null"),
                            "the thumbnail again")
        # A file of another kind has no thumbnail, only its download and Delete.
        chromium.script("Module.storage.write('NOUNS.DAT', new TextEncoder().encode('\"A\",\"B\"\\r\\n'))")
        chromium.wait_until(lambda: chromium.script(
            "return document.querySelectorAll('#file-list li').length === 2"), "the noun file listed")
        self.assertEqual(chromium.script("return document.querySelectorAll('#file-list canvas.thumbnail').length"), 1)


if __name__ == "__main__":
    web_test.run(SITE)
