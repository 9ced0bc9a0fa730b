#!/usr/bin/python3
"""The site served as a web server should serve it (make web-serve, and the site's load
benchmark): each file compressed once in gzip's format (by zopfli, or gzip -9 without it) and
sent so to a browser that takes gzip,
with the MIME type the browser wants (application/wasm for the module, so that it compiles as
it downloads), and with an ETag that the browser revalidates, so that a new build is seen at
once while an unchanged file costs one short answer.

    tools/web_serve.py SITE_FOLDER [--port N]     (127.0.0.1; port 0, the default: a free one)
"""
import argparse
import email.utils
import gzip
import hashlib
import http.server
import os
import posixpath
import shutil
import subprocess
import sys
import threading
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".wasm": "application/wasm",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
    ".json": "application/json",
}
# Pictures are compressed already.
COMPRESSED_ALREADY = {".png"}


ZOPFLI = shutil.which("zopfli")


def packed_form(path, data):
    """`data`, the file at `path`, as sent: in gzip's format, by zopfli where it is installed (its
    output is some 5 % smaller than gzip -9's, and any browser reads it), else by gzip -9."""
    if ZOPFLI:
        made = subprocess.run([ZOPFLI, "-c", path], capture_output=True).stdout
        try:
            if gzip.decompress(made) == data:  # the file the same as when it was read
                return made
        except (OSError, EOFError):
            pass
    return gzip.compress(data, 9, mtime=0)


class Files:
    """The site's files as they are sent, made again when a file changes."""

    def __init__(self, folder):
        self.folder = os.path.realpath(folder)
        self.made = {}
        self.lock = threading.Lock()

    def get(self, path):
        """(bytes, gzip bytes or None, ETag, mtime) of the file at the URL path, or None."""
        relative = posixpath.normpath(urllib.parse.unquote(path)).lstrip("/")
        if relative in ("", "."):
            relative = "index.html"
        full = os.path.realpath(os.path.join(self.folder, relative))
        if not full.startswith(self.folder + os.sep) or not os.path.isfile(full):
            return None
        stamp = os.stat(full).st_mtime_ns
        with self.lock:
            known = self.made.get(full)
            if known and known[0] == stamp:
                return known[1]
        with open(full, "rb") as source:
            data = source.read()
        packed = None
        if os.path.splitext(full)[1] not in COMPRESSED_ALREADY:
            packed = packed_form(full, data)
            if len(packed) >= len(data):
                packed = None
        entry = (data, packed, '"%s"' % hashlib.sha256(data).hexdigest()[:20], stamp / 1e9, os.path.splitext(full)[1])
        with self.lock:
            self.made[full] = (stamp, entry)
        return entry


class Handler(http.server.BaseHTTPRequestHandler):
    files = None  # set by serve()
    protocol_version = "HTTP/1.1"

    def do_HEAD(self):
        self.answer(body=False)

    def do_GET(self):
        self.answer(body=True)

    def answer(self, body):
        entry = self.files.get(urllib.parse.urlsplit(self.path).path)
        if entry is None:
            self.send_error(404, "No such file on the site")
            return
        data, packed, etag, mtime, extension = entry
        takes_gzip = "gzip" in self.headers.get("Accept-Encoding", "")
        sent = packed if packed is not None and takes_gzip else data
        if sent is packed:
            etag = etag[:-1] + '-gzip"'  # each encoding of the file a tag of its own
        if self.headers.get("If-None-Match") == etag:
            self.send_response(304)
            self.send_header("ETag", etag)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(extension, "application/octet-stream"))
        self.send_header("Content-Length", str(len(sent)))
        if sent is packed:
            self.send_header("Content-Encoding", "gzip")
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("ETag", etag)
        self.send_header("Last-Modified", email.utils.formatdate(mtime, usegmt=True))
        self.send_header("Cache-Control", "no-cache")  # kept, but asked again: the names stay from build to build
        self.end_headers()
        if body:
            self.wfile.write(sent)

    def log_message(self, *arguments):
        pass


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        if not isinstance(sys.exc_info()[1], ConnectionError):  # a browser that went away mid-answer
            super().handle_error(request, client_address)


def serve(folder, port=0):
    """A started server of `folder` on 127.0.0.1 (a thread of its own); its URL is server.url."""
    files = Files(folder)
    for place, _, names in os.walk(files.folder):  # each file made ready to send before the first visitor comes
        for name in names:
            files.get("/" + os.path.relpath(os.path.join(place, name), files.folder))
    handler = type("SiteHandler", (Handler,), {"files": files})
    server = Server(("127.0.0.1", port), handler)
    server.url = "http://127.0.0.1:%d/" % server.server_address[1]
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def main():
    arguments = argparse.ArgumentParser(description="Serves the built site on 127.0.0.1.")
    arguments.add_argument("folder")
    arguments.add_argument("--port", type=int, default=0)
    options = arguments.parse_args()
    if not os.path.isfile(os.path.join(options.folder, "index.html")):
        raise SystemExit("%s holds no site: run make web first" % options.folder)
    server = serve(options.folder, options.port)
    print("The site is on %s (Ctrl+C stops it)" % server.url, flush=True)
    try:
        threading.Event().wait()
    except KeyboardInterrupt:
        server.shutdown()


if __name__ == "__main__":
    main()
