#!/usr/bin/python3
"""The program pages' main cases (page_cases.py) in headless Firefox ESR, driven over WebDriver
BiDi (firefox.py): each page's first picture, the keys, a save that survives a reload and
downloads as the native save, and Pause, against the native programs in the scripted machine.

Usage: firefox_test.py SITE_DIRECTORY NATIVE_PROGRAM_DIRECTORY
Exit status 77 (a skip) when firefox-esr or python3-websockets is not installed."""
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

try:
    import firefox  # noqa: E402 (python3-websockets)
except ImportError as error:
    print("SKIP: the Firefox tests need python3-websockets (%s): tools/install-deps test installs it" % error)
    sys.exit(77)
from page_cases import MainCases, PauseCase  # noqa: E402
from site_server import Site  # noqa: E402

SITE, PROGRAMS = (os.path.abspath(a) for a in sys.argv[1:3])
del sys.argv[1:3]  # unittest sees only its own arguments


class FirefoxTest(MainCases, PauseCase, unittest.TestCase):
    """One server of the site and one Firefox for every case."""
    programs = PROGRAMS

    @classmethod
    def setUpClass(cls):
        cls.site = Site(SITE)
        try:
            cls.browser = firefox.Firefox(cls.site)
        except BaseException:
            cls.site.stop()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        cls.site.stop()


if __name__ == "__main__":
    if not os.access(firefox.FIREFOX, os.X_OK):
        print("SKIP: the Firefox tests need firefox-esr: tools/install-deps test installs it")
        sys.exit(77)
    if not os.path.exists(os.path.join(SITE, "index.html")):
        print("The site is not built in %s: run make web first" % SITE)
        sys.exit(1)
    unittest.main(verbosity=2)
