#!/usr/bin/python3
"""tools/web_serve.py, the site's server: each file as it is or gzip-compressed as the browser
asks, with its MIME type; an unchanged file revalidated with a 304; a changed one sent anew; the
folder's index; nothing from outside the folder."""
import gzip
import os
import shutil
import sys
import tempfile
import unittest
import urllib.error
import urllib.request

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import web_serve  # noqa: E402

MODULE = bytes(range(256)) * 64  # compresses well


class WebServeTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="quillwork-served-")
        for name, data in (("index.html", b"<!doctype html><title>the index</title>" * 20), ("quillwork.wasm", MODULE),
                           ("icons/x.png", b"\x89PNG not really" * 40), ("site.css", b"body { margin: 0; }\n" * 20)):
            os.makedirs(os.path.dirname(os.path.join(cls.folder, name)), exist_ok=True)
            with open(os.path.join(cls.folder, name), "wb") as out:
                out.write(data)
        cls.server = web_serve.serve(cls.folder)

    @classmethod
    def tearDownClass(cls):
        cls.server.shutdown()
        shutil.rmtree(cls.folder)

    def get(self, path, **headers):
        try:
            with urllib.request.urlopen(urllib.request.Request(self.server.url + path, headers=headers)) as answer:
                return answer.status, answer.headers, answer.read()
        except urllib.error.HTTPError as error:
            return error.code, error.headers, error.read()

    def test_each_file_with_its_type_plain_or_compressed(self):
        cases = [("quillwork.wasm", "application/wasm", True),
                 ("site.css", "text/css; charset=utf-8", True),
                 ("", "text/html; charset=utf-8", True),  # the folder's index
                 ("icons/x.png", "image/png", False)]      # a picture is sent as it is
        for path, kind, compressed in cases:
            with self.subTest(path=path):
                with open(os.path.join(self.folder, path or "index.html"), "rb") as source:
                    expected = source.read()
                status, headers, plain = self.get(path)
                self.assertEqual((status, headers["Content-Type"], headers.get("Content-Encoding")), (200, kind, None))
                self.assertEqual(plain, expected)
                status, headers, body = self.get(path, **{"Accept-Encoding": "gzip, deflate"})
                self.assertEqual(headers.get("Content-Encoding"), "gzip" if compressed else None)
                if compressed:
                    self.assertEqual(gzip.decompress(body), expected)
                    self.assertLess(len(body), len(expected))
                else:
                    self.assertEqual(body, expected)

    def test_an_unchanged_file_is_revalidated_and_a_changed_one_sent_anew(self):
        _, headers, _ = self.get("site.css", **{"Accept-Encoding": "gzip"})
        tag = headers["ETag"]
        self.assertEqual(headers["Cache-Control"], "no-cache")
        self.assertEqual(self.get("site.css", **{"Accept-Encoding": "gzip", "If-None-Match": tag})[0], 304)
        self.assertEqual(self.get("site.css", **{"If-None-Match": tag})[0], 200)  # the plain file is another
        path = os.path.join(self.folder, "site.css")
        with open(path, "ab") as style:
            style.write(b"p { color: red; }\n")
        os.utime(path, ns=(os.stat(path).st_atime_ns, os.stat(path).st_mtime_ns + 10**9))
        status, headers, body = self.get("site.css", **{"Accept-Encoding": "gzip", "If-None-Match": tag})
        self.assertEqual(status, 200)
        self.assertTrue(gzip.decompress(body).endswith(b"p { color: red; }\n"))
        self.assertNotEqual(headers["ETag"], tag)

    def test_nothing_outside_the_folder_or_missing(self):
        for path in ("missing.js", "../" + os.path.basename(self.folder) + "/site.css", "%2e%2e/etc/passwd", "icons"):
            with self.subTest(path=path):
                self.assertEqual(self.get(path)[0], 404)


if __name__ == "__main__":
    unittest.main(verbosity=2)
