"""What a browser test reads of a program page, the same in every browser: the page's program
started, its canvas, key script, tones and end, the site's storage emptied, and the wait for a
state. A browser's class gives the few things it does its own way: script(code, *arguments) (a
function body, `arguments` its arguments, a promise it returns waited for), go(url), reload(),
type(tokens), press(*keys), click(selector), set_files(selector, path), console_errors() and
downloaded(name)."""
import base64
import time

PATIENCE = 60  # seconds, as tests/support/child_process.h: far longer than a state takes on a loaded machine


class Keys:
    """WebDriver's codes of the keys that have no character (Selenium's Keys has the same)."""
    ENTER, TAB, BACKSPACE, ESCAPE, PAUSE = "\ue007", "\ue004", "\ue003", "\ue00c", "\ue00b"
    ARROW_UP, ARROW_DOWN, ARROW_LEFT, ARROW_RIGHT = "\ue013", "\ue015", "\ue012", "\ue014"
    HOME, END, PAGE_UP, PAGE_DOWN, INSERT, DELETE = "\ue011", "\ue010", "\ue00e", "\ue00f", "\ue016", "\ue017"
    CONTROL, SHIFT, ALT = "\ue009", "\ue008", "\ue00a"
    F = {n: chr(0xE031 + n - 1) for n in range(1, 13)}  # F1 to F12


# The key script's named tokens as the keys a browser is told to press.
NAMED_KEYS = {
    "{enter}": Keys.ENTER, "{tab}": Keys.TAB, "{bs}": Keys.BACKSPACE, "{esc}": Keys.ESCAPE, "{space}": " ",
    "{up}": Keys.ARROW_UP, "{down}": Keys.ARROW_DOWN, "{left}": Keys.ARROW_LEFT, "{right}": Keys.ARROW_RIGHT,
    "{home}": Keys.HOME, "{end}": Keys.END, "{pgup}": Keys.PAGE_UP, "{pgdn}": Keys.PAGE_DOWN,
    "{ins}": Keys.INSERT, "{del}": Keys.DELETE, "{lbrace}": "{",
    **{"{f%d}" % n: Keys.F[n] for n in range(1, 13)},  # F11, F12: the page's and the browser's
}


def chords(tokens):
    """Key script tokens as the keys to hold down together for each, in order: a modifier first
    ({code N} below 27 is Ctrl and a letter), the key last."""
    for token in tokens:
        if token.startswith("{code "):
            yield [Keys.CONTROL, chr(ord("a") + int(token[6:-1]) - 1)]
        else:
            yield [NAMED_KEYS.get(token, token)]


class PageState:
    def open(self, page, query=""):
        self.go(self.site.url + page + query)
        self.wait_until(lambda: self.script("return !!(window.Module && Module.calledRun)"), "the program to start")

    def wait_until(self, condition, what, timeout=PATIENCE):
        """Checks `condition` until it gives something true, which it returns; a test that fails
        after `timeout` seconds."""
        give_up = time.monotonic() + timeout
        while True:
            value = condition()
            if value:
                return value
            if time.monotonic() > give_up:
                raise AssertionError("waited %d s for %s" % (timeout, what))
            time.sleep(0.05)

    def animation_frames(self, count):
        """Waits for the browser to draw `count` frames of its own; gives the page's frame count then."""
        return self.script(
            "let left = arguments[0];"
            "return new Promise(done => { const step = () => left-- > 0 ? requestAnimationFrame(step) : done(Module.page.frames);"
            " requestAnimationFrame(step); });", count)

    def clear_storage(self):
        """Empties the storage of the site's origin: every database (a page of the site must be open)."""
        self.script(
            "const deleted = d => new Promise(gone => { const request = indexedDB.deleteDatabase(d.name);"
            "  request.onsuccess = request.onerror = request.onblocked = () => gone(); });"
            "return indexedDB.databases().then(all => Promise.all(all.map(deleted))).then(() => true);")

    def key_script(self):
        return self.script("return Module.page.keyScript")

    def tones(self):
        """The tones the page played, as (Hz, clock ticks of 1/18.2 s)."""
        return [(f, round(seconds * 18.2)) for f, seconds in self.script("return Module.page.tones")]

    def ended(self):
        return self.script("return Module.page.ended")

    def canvas(self):
        """(width, height, rows of RGB bytes) of the screen as the machine presented it, one pixel a
        screen pixel (the page's plane, before its scaling onto the visible canvas), read with getImageData."""
        width, height, data = self.script(
            "const c = Module.page.plane; const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;"
            "let s = ''; for (let i = 0; i < d.length; i += 8192) s += String.fromCharCode.apply(null, d.subarray(i, i + 8192));"
            "return [c.width, c.height, btoa(s)];")
        rgba = base64.b64decode(data)
        rgb = bytearray(width * height * 3)
        for channel in range(3):
            rgb[channel::3] = rgba[channel::4]
        return width, height, [bytes(rgb[y * width * 3:(y + 1) * width * 3]) for y in range(height)]
