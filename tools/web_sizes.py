#!/usr/bin/python3
"""The sizes of the built site's files as docs/web.md gives them, between its two lines
  <!-- site-sizes: made by tools/web_sizes.py from the site's build; edit the source, not this table -->
  <!-- end of site-sizes -->
so that what the page says the site weighs is what the build makes. Bytes as built, and in
brackets as tools/web_serve.py sends them (compressed by zopfli; pictures as they are).

Usage: tools/web_sizes.py SITE_FOLDER            writes the table into docs/web.md (make web-sizes)
       tools/web_sizes.py --check SITE_FOLDER    compares it (the tests run this): exit status 1
                                                 with the difference when the table is not the build's
The check allows each figure to be off by 3 % (or a kilobyte, for the small ones): a change of a
few bytes in the code leaves the page's sizes true, and a change that does make the site heavier
or lighter shows.
"""
import difflib
import os
import re
import sys

import web_serve  # beside this file

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
DOC = os.path.join(ROOT, "docs", "web.md")
START = "<!-- site-sizes: made by tools/web_sizes.py from the site's build; edit the source, not this table -->"
END = "<!-- end of site-sizes -->"

# The rows: what a row names, and which of the site's files (paths under it) it sums.
GROUPS = [
    ("`quillwork.wasm`, the six programs' one module", lambda path: path == "quillwork.wasm"),
    ("`quillwork.js`, its runtime", lambda path: path == "quillwork.js"),
    ("the pages' own scripts (`page.js`, `site.js`)",
     lambda path: "/" not in path and path.endswith(".js") and path not in ("quillwork.js", "service-worker.js")),
    ("`service-worker.js`", lambda path: path == "service-worker.js"),
    ("the pages, their style, `manifest.webmanifest`",
     lambda path: "/" not in path and path.endswith((".html", ".css", ".webmanifest"))),
    ("the icons (`icons/`)", lambda path: path.startswith("icons/")),
    ("the index's screenshots (`screenshots/`)", lambda path: path.startswith("screenshots/")),
]


def sent_size(path, data):
    return len(data) if path.endswith(".png") else min(len(data), len(web_serve.packed_form(path, data)))


def table(site):
    sizes = {}
    for folder, _, names in os.walk(site):
        for name in names:
            full = os.path.join(folder, name)
            with open(full, "rb") as data:
                raw = data.read()
            path = os.path.relpath(full, site).replace(os.sep, "/")
            sizes[path] = (len(raw), sent_size(full, raw))
    lines = ["| files | bytes (as sent) |", "|---|---|"]
    counted = set()
    for what, belongs in GROUPS:
        paths = [path for path in sizes if belongs(path)]
        if not paths:
            raise SystemExit("web_sizes.py: the site in %s has no file for the row %s" % (site, what))
        counted.update(paths)
        lines.append("| %s | %s (%s) |" % (what, grouped(sum(sizes[p][0] for p in paths)), grouped(sum(sizes[p][1] for p in paths))))
    left = sorted(set(sizes) - counted)
    if left:
        raise SystemExit("web_sizes.py: no row of the table counts %s" % ", ".join(left))
    lines.append("| the whole site, %d files | %s (%s) |" % (len(sizes), grouped(sum(s[0] for s in sizes.values())),
                                                          grouped(sum(s[1] for s in sizes.values()))))
    return "\n".join(lines) + "\n"


def close_enough(old, new):
    """The same rows, each figure within 3 % or 1 024 bytes of the build's."""
    old_lines, new_lines = old.splitlines(), new.splitlines()
    if len(old_lines) != len(new_lines):
        return False
    figures = re.compile(r"\d{1,3}(?: \d{3})*")
    for old_line, new_line in zip(old_lines, new_lines):
        if figures.sub("#", old_line) != figures.sub("#", new_line):
            return False
        for was, now in zip(figures.findall(old_line), figures.findall(new_line)):
            was, now = int(was.replace(" ", "")), int(now.replace(" ", ""))
            if abs(was - now) > max(1024, 0.03 * now):
                return False
    return True


def grouped(number):
    """12 345 678: thin groups of three, as the docs write numbers."""
    return "{:,}".format(number).replace(",", " ")


def main():
    arguments = sys.argv[1:]
    check = arguments[:1] == ["--check"]
    if check:
        arguments = arguments[1:]
    if len(arguments) != 1:
        raise SystemExit(__doc__)
    site = arguments[0]
    if not os.path.isfile(os.path.join(site, "index.html")):
        raise SystemExit("web_sizes.py: %s holds no site: run make web first" % site)
    with open(DOC, encoding="utf-8") as doc:
        text = doc.read()
    if text.count(START + "\n") != 1 or text.count(END + "\n") != 1:
        raise SystemExit("web_sizes.py: docs/web.md has no place for the table (its two lines, once each)")
    before, rest = text.split(START + "\n")
    old, after = rest.split(END + "\n")
    new = table(site)
    if check:
        if not close_enough(old, new):
            sys.stdout.writelines(difflib.unified_diff(old.splitlines(True), new.splitlines(True), "docs/web.md", "the build"))
            print("docs/web.md's sizes are not the build's: make web-sizes writes them again")
            sys.exit(1)
        return
    with open(DOC, "w", encoding="utf-8") as doc:
        doc.write(before + START + "\n" + new + END + "\n" + after)


if __name__ == "__main__":
    main()
