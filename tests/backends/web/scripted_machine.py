"""The native programs in the scripted machine, for the browser tests to compare against: a run
of a key script in a fresh directory, its final screen as RGB pixels (from the PNG dump), its
tone log and the files it saved. Also the key script tokens the tests type."""
import os
import re
import struct
import subprocess
import tempfile
import zlib

TOKEN = re.compile(r"\{[^}]*\}|.", re.S)


def tokens(script):
    """The keys of a key script, one token each ("a", "{enter}", "{code 1}"); waits left out."""
    return [t for t in TOKEN.findall(script.replace("\n", "").replace("\r", "")) if not t.startswith("{wait ")]


def read_png(data):
    """(width, height, rows of RGB bytes) of an 8-bit palette or RGB(A) PNG, as libpng writes them."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    at, palette, compressed = 8, None, b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour_type = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour_type in (2, 3, 6), "unexpected PNG format"
        elif kind == b"PLTE":
            palette = [body[i:i + 3] for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            compressed += body
    raw = zlib.decompress(compressed)
    step = {2: 3, 3: 1, 6: 4}[colour_type]
    stride = width * step
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride if kind else 0):
            left = line[i - step] if i >= step else 0
            up, corner = previous[i], previous[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                nearest = min((abs(p - left), 0, left), (abs(p - up), 1, up), (abs(p - corner), 2, corner))[2]
                line[i] = (line[i] + nearest) & 255
        previous = line
        if colour_type == 3:
            rows.append(b"".join(palette[index] for index in line))
        else:
            rows.append(bytes(b for i, b in enumerate(line) if i % step < 3))
    return width, height, rows


def differences(shown, expected):
    """'' when equal, else what differs."""
    if shown[:2] != expected[:2]:
        return "the canvas is %dx%d, the dump %dx%d" % (shown[0], shown[1], expected[0], expected[1])
    differing = [(x, y) for y in range(shown[1]) if shown[2][y] != expected[2][y] for x in range(shown[0])
                 if shown[2][y][x * 3:x * 3 + 3] != expected[2][y][x * 3:x * 3 + 3]]
    if not differing:
        return ""
    x, y = differing[0]
    return "%d pixels differ, the first at (%d, %d): canvas %s, dump %s" % (
        len(differing), x, y, shown[2][y][x * 3:x * 3 + 3].hex(), expected[2][y][x * 3:x * 3 + 3].hex())


class Run:
    """One run of a native program in the scripted machine, with the files its directory held."""

    def __init__(self, status, screen, tones, files, stderr):
        self.status, self.screen, self.tones, self.files, self.stderr = status, screen, tones, files, stderr

    def file(self, name):
        return self.files[name]

    def screen_of(self, name):
        """(width, height, rows of RGB bytes) of the run's {shot NAME.png}."""
        return read_png(self.files[name])


def run(program_dir, program, script, files=None, settings=None):
    """Runs `program` with `script` in a fresh directory holding `files` ({name: bytes}), with
    more of the machine's `settings` ({"QUILLWORK_RECORD": "run.gif"}); the directory is gone
    afterwards, its files kept in the Run."""
    with tempfile.TemporaryDirectory(prefix="quillwork-web-") as directory:
        for name, data in (files or {}).items():
            with open(os.path.join(directory, name), "wb") as out:
                out.write(data)
        with open(os.path.join(directory, "keys.txt"), "w", encoding="utf-8") as out:
            out.write(script)
        env = {k: v for k, v in os.environ.items() if not k.startswith("QUILLWORK_")}
        env.update(QUILLWORK_DISPLAY="headless", QUILLWORK_KEYS="keys.txt", QUILLWORK_SCREEN="final.png",
                   QUILLWORK_TONES="tones.txt", **(settings or {}))
        done = subprocess.run([os.path.join(program_dir, program)], cwd=directory, env=env, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=60)
        kept = {}
        for name in os.listdir(directory):
            if os.path.isfile(os.path.join(directory, name)):
                with open(os.path.join(directory, name), "rb") as saved:
                    kept[name] = saved.read()
    screen = read_png(kept["final.png"])
    tones = [tuple(int(n) for n in line.split()) for line in kept["tones.txt"].decode("ascii").splitlines() if line.strip()]
    return Run(done.returncode, screen, tones, kept, done.stderr.decode(errors="replace"))
